#pragma once

#include "bookimport.h"

#include <QElapsedTimer>

#include <cstdio>

// The import's one-line progress bar on a terminal: files read with MB/s and
// the time left, then the records written, then the index; redrawn at most
// ten times a second, and only when the stream is a terminal.
class ImportProgressBar {
public:
    explicit ImportProgressBar(std::FILE *out);

    void show(const ImportProgress &progress);
    // Ends the line the bar was drawn on.
    void finish();

private:
    std::FILE *m_out;
    bool m_terminal;
    bool m_drawn = false;
    QElapsedTimer m_clock;
    qint64 m_lastDrawMs = -1000;
    ImportProgress m_last;
};
