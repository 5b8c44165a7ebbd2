#pragma once

#include <QString>
#include <QStringView>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Every occurrence of a query's terms in the content of its result records,
// each with the characters around it: the lines of a concordance, in result
// order and, within a record, in the order of the text.
struct Concordance {
    struct Record {
        QString subject;   // title, as the result list shows it
        QString htm;       // page path, as stored
        int resultRow = 0; // the record's row in the result list (from 1)
    };
    // One occurrence with its context: a view into its record's text (the
    // held context of every occurrence in the record, neighbours sharing
    // their characters) and a few numbers, so that a million lines cost
    // tens of megabytes and not a text each. The line shows up to width
    // characters each side of the hit (setWidth), cut from what it holds.
    class Line {
    public:
        // The most context characters a line shows each side (a character
        // outside the BMP is two units of the 16-bit sizes below).
        static constexpr int kMaxWidth = 10000;

        Line() = default;
        // held is the occurrence's held context (left, hit, right) in text
        // that outlives the line: its record's text. hitBegin and hitEnd
        // are the hit's bounds in held; the line shows width characters
        // each side, or what held has.
        Line(std::uint32_t record, std::uint32_t occurrence, QStringView held, qsizetype hitBegin, qsizetype hitEnd,
             int width);

        std::uint32_t record = 0;     // index into records
        std::uint32_t occurrence = 0; // the occurrence's place in its record's content (from 0)

        // Shows up to width characters (code points) each side of the hit,
        // no more than the line holds.
        void setWidth(int width);

        QStringView text() const { return QStringView(m_hit - m_left, m_left + m_hitSize + m_right); }
        QStringView left() const { return QStringView(m_hit - m_left, m_left); } // up to width characters before the hit
        QStringView hit() const { return QStringView(m_hit, m_hitSize); }         // the text the term matched
        QStringView hitAndRight() const { return QStringView(m_hit, m_hitSize + m_right); }
        QStringView right() const { return QStringView(m_hit + m_hitSize, m_right); } // up to width characters after it

    private:
        const QChar *m_hit = nullptr; // the hit's first unit in the record's text
        std::uint32_t m_hitSize = 0;
        std::uint32_t m_leftHeld = 0;  // units held before the hit
        std::uint32_t m_rightHeld = 0; // units held after it
        std::uint16_t m_left = 0;      // units shown before the hit
        std::uint16_t m_right = 0;     // units shown after it
    };

    int width = 12;                 // context characters the lines show on each side
    int heldWidth = 12;             // context characters held on each side: any width up to it is a re-slice
    int resultRecords = 0;          // records of the result, with or without a line
    std::size_t occurrences = 0;    // every occurrence, with or without a line (lines stop at a cap)
    std::vector<Record> records;    // the records that have lines, in result order
    // texts[i] holds the context of the lines of records[i], which point
    // into it: made once, before its lines, never changed while they live.
    std::vector<QString> texts;
    std::vector<Line> lines;
};
