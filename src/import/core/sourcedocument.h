#pragma once

#include <QList>
#include <QString>

// One line of a book's text as read from its source.
struct SourceLine {
    QString text;
    // A heading the source itself marks (HTML h1-h3, an EPUB navigation
    // title); lines of plain text are judged by the splitting rule.
    bool heading = false;
    // The first line of a new document of the book (an EPUB spine item):
    // with headings split, a section always begins here.
    bool documentStart = false;
};

// A source file read into lines, before it is cut into sections.
struct SourceDocument {
    QString bookName; // the EPUB's title, the HTML title, or empty (then the file name)
    QList<SourceLine> lines;
    QString encoding; // how the text was decoded
    qsizetype undecodable = 0;
};
