#include "concordancelines.h"

#include <QStringDecoder>

#include <algorithm>
#include <span>

namespace {

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// Control characters read as blanks, so that a line stays one line.
void blankControls(QString &text)
{
    for (QChar &c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = QLatin1Char(' ');
}

// Where up to width characters before (or after) a place in UTF-8
// content begin (or end).
std::size_t contextFrom(std::string_view content, std::size_t at, int width)
{
    for (int n = 0; n < width && at > 0; ++n) {
        --at;
        while (at > 0 && isContinuation(content[at]))
            --at;
    }
    return at;
}

std::size_t contextTo(std::string_view content, std::size_t at, int width)
{
    for (int n = 0; n < width && at < content.size(); ++n) {
        ++at;
        while (at < content.size() && isContinuation(content[at]))
            ++at;
    }
    return at;
}

// The held contexts of a record's occurrences as one text: the stretches
// of content they cover, overlapping ones merged and each decoded once, so
// that neighbouring occurrences share their characters.
class HeldText {
public:
    HeldText(std::string_view content, std::span<const LikeSpanFinder::Span> spans, int width)
    {
        m_contexts.reserve(spans.size());
        m_places.reserve(spans.size() * 4);
        for (const LikeSpanFinder::Span &span : spans) {
            const std::size_t from = contextFrom(content, span.begin, width);
            const std::size_t to = contextTo(content, span.end, width);
            m_contexts.emplace_back(from, to);
            m_places.insert(m_places.end(), {from, span.begin, span.end, to});
        }
        std::sort(m_places.begin(), m_places.end());
        m_places.erase(std::unique(m_places.begin(), m_places.end()), m_places.end());
        decode(content, mergedStretches());
    }

    // The text's place of a byte place that bounds a context or a hit.
    qsizetype unitOf(std::size_t byte) const
    {
        return m_units[std::size_t(std::lower_bound(m_places.begin(), m_places.end(), byte) - m_places.begin())];
    }
    // The byte bounds of the context of the i-th occurrence.
    const std::pair<std::size_t, std::size_t> &context(std::size_t i) const { return m_contexts[i]; }
    QString take() { return std::move(m_text); }

private:
    // The contexts' stretches in content order, those that overlap or
    // touch made one.
    std::vector<std::pair<std::size_t, std::size_t>> mergedStretches() const
    {
        std::vector<std::pair<std::size_t, std::size_t>> stretches = m_contexts;
        std::sort(stretches.begin(), stretches.end());
        std::vector<std::pair<std::size_t, std::size_t>> merged;
        for (const auto &stretch : stretches) {
            if (!merged.empty() && stretch.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, stretch.second);
            else
                merged.push_back(stretch);
        }
        return merged;
    }

    void decode(std::string_view content, const std::vector<std::pair<std::size_t, std::size_t>> &stretches)
    {
        qsizetype space = 0;
        for (const auto &[from, to] : stretches)
            space += QStringDecoder(QStringDecoder::Utf8).requiredSpace(qsizetype(to - from));
        m_text = QString(space, Qt::Uninitialized);
        m_units.resize(m_places.size());
        QChar *const begin = m_text.data();
        QChar *out = begin;
        std::size_t place = 0;
        for (const auto &[from, to] : stretches) {
            // Each stretch is read as a text of its own, as its first
            // context would be read alone.
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
            std::size_t at = from;
            for (; place < m_places.size() && m_places[place] <= to; ++place) {
                out = decoder.appendToBuffer(out, QByteArrayView(content.data() + at, qsizetype(m_places[place] - at)));
                at = m_places[place];
                m_units[place] = out - begin;
            }
        }
        m_text.truncate(out - begin);
        m_text.squeeze(); // the decoder's room was for bytes, not characters
        blankControls(m_text);
    }

    QString m_text;
    std::vector<std::pair<std::size_t, std::size_t>> m_contexts; // byte bounds of each occurrence's context
    std::vector<std::size_t> m_places;                           // every bound, ascending
    std::vector<qsizetype> m_units;                              // their places in the text
};
}

void addConcordanceRecord(Concordance &concordance, const ConcordanceQuery &query, Concordance::Record record,
                          std::string_view content)
{
    ++concordance.resultRecords;
    const std::vector<LikeSpanFinder::Span> spans = query.occurrences(content);
    concordance.occurrences += spans.size();
    addConcordanceLines(concordance, std::move(record), content, spans, std::size_t(-1));
}

void addConcordanceLines(Concordance &concordance, Concordance::Record record, std::string_view content,
                         const std::vector<LikeSpanFinder::Span> &spans, std::size_t lineCap)
{
    if (spans.empty() || concordance.lines.size() >= lineCap)
        return;
    const std::span<const LikeSpanFinder::Span> kept
        = std::span(spans).first(std::min(spans.size(), lineCap - concordance.lines.size()));
    const int heldWidth = std::max(concordance.width, concordance.heldWidth);
    HeldText held(content, kept, heldWidth);
    const auto index = std::uint32_t(concordance.records.size());
    concordance.records.push_back(std::move(record));
    concordance.texts.push_back(held.take());
    // The lines point into the text where it now stays.
    const QStringView text = concordance.texts.back();
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const auto [from, to] = held.context(i);
        const qsizetype at = held.unitOf(from);
        concordance.lines.emplace_back(index, std::uint32_t(i), text.sliced(at, held.unitOf(to) - at),
                                       held.unitOf(kept[i].begin) - at, held.unitOf(kept[i].end) - at,
                                       concordance.width);
    }
}

void resliceConcordance(Concordance &concordance, int width)
{
    concordance.width = std::clamp(width, 0, concordance.heldWidth);
    for (Concordance::Line &line : concordance.lines)
        line.setWidth(concordance.width);
}
