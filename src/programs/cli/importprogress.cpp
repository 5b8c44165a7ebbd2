/*
 * Draws the import's one-line progress bar on a terminal stream. show() remembers every update but
 * redraws only on a terminal, and only when the stage changes or at least 100 ms have passed since
 * the last drawing. finish() forces one last drawing of the latest update and ends the line, but
 * only if something was drawn.
 */
#include "importprogress.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>

#include <unistd.h>

namespace {
// "[####......]": share (0 to 1) of a bar 30 characters wide.
QString progressBarText(double share)
{
    const int width = 30;
    // For example, a share of 0.5 fills 15 of the 30 places. A share above 1 or below 0 is clamped
    // to a full or an empty bar.
    const int filled = std::clamp(int(share * width), 0, width);
    return QLatin1Char('[') + QString(filled, QLatin1Char('#')) + QString(width - filled, QLatin1Char('.'))
        + QLatin1Char(']');
}
}

// Redrawing with "\r" only makes sense on a terminal, so a redirected stream gets no bar at all.
ImportProgressBar::ImportProgressBar(std::FILE *out) : m_out(out), m_terminal(::isatty(::fileno(out)) == 1)
{
    m_clock.start();
}

void ImportProgressBar::show(const ImportProgress &p)
{
    // The stage is compared before m_last is overwritten. m_last keeps every update, so finish()
    // can still draw the latest one.
    const bool stageChanged = p.stage != m_last.stage;
    m_last = p;
    const qint64 now = m_clock.elapsed();
    if (!m_terminal || (!stageChanged && now - m_lastDrawMs < 100))
        return;
    m_lastDrawMs = now;
    QString line;
    switch (p.stage) {
    case ImportStage::Reading: {
        // Elapsed time is at least 1 ms, so the rate never divides by zero.
        const double seconds = std::max(0.001, double(now) / 1000.0);
        const double share = p.bytesTotal ? double(p.bytesDone) / double(p.bytesTotal) : 0.0;
        // Remaining time is elapsed × (1 − share) / share. For example, 10 s at a share of 0.25
        // gives 30 s. At 1% or less it is shown as 0.
        const double left = share > 0.01 ? seconds * (1.0 - share) / share : 0.0;
        line = QCoreApplication::translate("TamvexCli", "%1 %2/%3 files  %4 MB/s  %5 s left ")
                   .arg(progressBarText(share))
                   .arg(p.filesDone)
                   .arg(p.filesTotal)
                   .arg(double(p.bytesDone) / 1e6 / seconds, 0, 'f', 1)
                   .arg(left, 0, 'f', 0);
        break;
    }
    case ImportStage::Writing:
        line = QCoreApplication::translate("TamvexCli", "%1 %2/%3 records written ")
                   .arg(progressBarText(p.recordsTotal ? double(p.recordsDone) / p.recordsTotal : 0.0))
                   .arg(p.recordsDone)
                   .arg(p.recordsTotal);
        break;
    case ImportStage::Indexing:
        line = QCoreApplication::translate("TamvexCli", "%1 making the term index ").arg(progressBarText(1.0));
        break;
    }
    // Clear what a longer earlier line left.
    const QByteArray bytes = (QStringLiteral("\r\x1b[K") + line).toUtf8();
    // The bar is written directly, not through CliOutput, so a failure to draw it never changes
    // the exit code.
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), m_out);
    std::fflush(m_out);
    m_drawn = true;
}

void ImportProgressBar::finish()
{
    if (!m_drawn)
        return;
    // Setting -1000 passes the 100 ms check for any elapsed time, so the last update is always
    // drawn.
    m_lastDrawMs = -1000;
    show(m_last);
    // The newline keeps the final bar visible and moves later output below it.
    std::fputc('\n', m_out);
}
