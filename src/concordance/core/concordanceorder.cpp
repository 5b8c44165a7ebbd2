#include "concordanceorder.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Whether a character counts for the order of contexts: blanks (the
// ideographic one too), punctuation and control characters do not, so that
// 「，桂枝」 sorts with 「桂枝」 and not among the commas.
bool counts(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Other_Control:
    case QChar::Other_Format:
        return false;
    default:
        return true;
    }
}

// Appends the counted characters of text, read forwards or backwards by
// characters: a surrogate pair stays a pair.
void appendCounted(QString &out, QStringView text, bool backwards)
{
    const auto append = [&out](QStringView character) {
        const char32_t c = character.size() == 2 ? QChar::surrogateToUcs4(character[0], character[1]) : character[0].unicode();
        if (counts(c))
            out.append(character);
    };
    if (backwards) {
        for (qsizetype i = text.size(); i > 0;) {
            --i;
            const bool pair = i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate();
            if (pair)
                --i;
            append(text.sliced(i, pair ? 2 : 1));
        }
        return;
    }
    for (qsizetype i = 0; i < text.size();) {
        const bool pair = i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate();
        append(text.sliced(i, pair ? 2 : 1));
        i += pair ? 2 : 1;
    }
}

// The sort keys of every line as views: into the titles themselves, or,
// for the contexts, into one text of every line's counted characters (the
// left context reversed), so that a sort allocates once and not once per
// line.
class SortKeys {
public:
    SortKeys(const Concordance &concordance, ConcordanceSort sort)
    {
        m_keys.reserve(concordance.lines.size());
        if (sort == ConcordanceSort::Title) {
            for (const Concordance::Line &line : concordance.lines)
                m_keys.push_back(QStringView(concordance.records[line.record].subject));
            return;
        }
        const bool left = sort == ConcordanceSort::LeftContext;
        qsizetype total = 0;
        for (const Concordance::Line &line : concordance.lines)
            total += left ? line.left().size() : line.hitAndRight().size();
        m_counted.reserve(total);
        std::vector<std::pair<qsizetype, qsizetype>> spans;
        spans.reserve(concordance.lines.size());
        for (const Concordance::Line &line : concordance.lines) {
            const qsizetype from = m_counted.size();
            appendCounted(m_counted, left ? line.left() : line.hitAndRight(), left);
            spans.emplace_back(from, m_counted.size() - from);
        }
        for (const auto &[from, size] : spans)
            m_keys.push_back(QStringView(m_counted).sliced(from, size));
    }

    SortKeys(const SortKeys &) = delete;
    SortKeys &operator=(const SortKeys &) = delete;

    bool less(std::uint32_t a, std::uint32_t b) const { return m_keys[a].compare(m_keys[b]) < 0; }

private:
    QString m_counted;
    std::vector<QStringView> m_keys;
};
}

std::vector<std::uint32_t> sortedLines(const Concordance &concordance, ConcordanceSort sort)
{
    std::vector<std::uint32_t> order(concordance.lines.size());
    std::iota(order.begin(), order.end(), 0u);
    if (sort == ConcordanceSort::ResultOrder)
        return order;
    const SortKeys keys(concordance, sort);
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return keys.less(a, b); });
    return order;
}

std::vector<std::uint32_t> filteredLines(const Concordance &concordance, const std::vector<std::uint32_t> &order,
                                         const QString &filter)
{
    if (filter.isEmpty())
        return order;
    std::vector<std::uint32_t> kept;
    for (const std::uint32_t i : order) {
        const Concordance::Line &line = concordance.lines[i];
        if (line.text().contains(filter, Qt::CaseInsensitive)
            || concordance.records[line.record].subject.contains(filter, Qt::CaseInsensitive))
            kept.push_back(i);
    }
    return kept;
}
