/*
 * Keeps a page's marks and steps through its hits. Only outermost marks are hits, and m_holder
 * gives each mark the index of the last hit at or before it. reset comes first. keepOnly narrows
 * and renumbers the hits, next and previous wrap around, and hitOfOccurrence finds a hit from a
 * mark's text.
 */
#include "pagehits.h"

#include <QCoreApplication>

void PageHits::reset(const QList<PageMark> &marks, const QStringList &terms)
{
    m_hits.clear();
    m_holder.clear();
    m_all = marks;
    m_terms = terms;
    m_current = -1;
    m_holder.reserve(marks.size());
    for (const PageMark &mark : marks) {
        if (mark.outermost)
            m_hits.append(mark);
        // For example, marks inner, outer, inner, outer get holders -1, 0, 0, 1.
        m_holder.append(int(m_hits.size()) - 1);
    }
}

void PageHits::keepOnly(const QList<int> &hits)
{
    QList<int> newIndex(m_hits.size(), -1);
    QList<PageMark> kept;
    for (const int hit : hits) {
        // Out-of-range and repeated indices are dropped. Kept hits take the order of the given
        // list.
        if (hit < 0 || hit >= count() || newIndex[hit] >= 0)
            continue;
        newIndex[hit] = int(kept.size());
        kept.append(m_hits[hit]);
    }
    QList<PageMark> all;
    QList<int> holder;
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        const int was = m_holder[i];
        // A mark with no hit, or whose hit was dropped, is left out.
        if (was >= 0 && newIndex[was] >= 0) {
            all.append(m_all[i]);
            holder.append(newIndex[was]);
        }
    }
    m_current = m_current >= 0 ? newIndex[m_current] : -1;
    m_hits = std::move(kept);
    m_all = std::move(all);
    m_holder = std::move(holder);
}

int PageHits::next()
{
    if (m_hits.isEmpty())
        return -1;
    // With no current hit or at the last one, it goes to the first. With 3 hits, 2 goes to 0.
    m_current = m_current < 0 || m_current + 1 >= count() ? 0 : m_current + 1;
    return m_current;
}

int PageHits::previous()
{
    if (m_hits.isEmpty())
        return -1;
    m_current = m_current <= 0 ? count() - 1 : m_current - 1;
    return m_current;
}

void PageHits::setCurrent(int hit)
{
    if (hit >= 0 && hit < count())
        m_current = hit;
}

int PageHits::hitOfOccurrence(const QString &text, int sameHit) const
{
    int found = -1;
    const int wanted = qMax(0, sameHit);
    int seen = 0;
    // Gives the hit of the sameHit-th mark with this text, counting from 0. With fewer such marks
    // it gives the last one's hit, and -1 when there are none.
    for (qsizetype i = 0; i < m_all.size(); ++i) {
        if (m_all[i].text != text)
            continue;
        found = m_holder[i];
        if (seen++ == wanted)
            break;
    }
    return found;
}

QList<QPair<QString, int>> PageHits::termCounts() const
{
    QList<QPair<QString, int>> counts;
    const auto slot = [&counts](const QString &term) -> qsizetype {
        for (qsizetype i = 0; i < counts.size(); ++i)
            if (counts[i].first == term)
                return i;
        return -1;
    };
    for (const QString &term : m_terms)
        if (!term.isEmpty() && slot(term) < 0)
            counts.append({term, 0});
    // A hit whose term index lies outside the terms is not counted. Repeated terms share one
    // count, listed where they first appear.
    for (const PageMark &hit : m_hits) {
        if (hit.term >= 0 && hit.term < m_terms.size())
            if (const qsizetype at = slot(m_terms[hit.term]); at >= 0)
                ++counts[at].second;
    }
    return counts;
}

QString PageHits::countText() const
{
    if (m_hits.isEmpty())
        return QString();
    if (m_current < 0)
        return QCoreApplication::translate("PageHits", "共 %1 處").arg(count());
    return QCoreApplication::translate("PageHits", "第 %1／%2 處").arg(m_current + 1).arg(count());
}

QString PageHits::termCountsText() const
{
    if (m_hits.isEmpty())
        return QString();
    QStringList parts;
    for (const auto &[term, n] : termCounts())
        parts.append(term + QLatin1Char(' ') + QString::number(n));
    return parts.join(QStringLiteral(u" · "));
}
