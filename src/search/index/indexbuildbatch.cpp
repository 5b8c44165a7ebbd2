/*
 * Turns a batch's folded characters into one sorted run. Each distinct character, plus
 * TextKeys::kAlone, gets a rank in code point order. Keys are then dense numbers: rank r for a
 * character, d + a·d + b for the pair (a, b), and d + d·d for the content key, where d counts the
 * ranks. emitPairs writes (dense key, ordinal) pairs, except that pairs of two counted characters
 * and lone counted characters go into the placed list with their places. takeRun sorts both lists,
 * encodes them with a map back to TextKeys, resets the rank table and, for a record cut between
 * runs, seeds the batch with its last character.
 */
#include "indexbuildbatch.h"

#include "indexbuildrun.h"
#include "pairsort.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>

namespace {
// Decoded code points stay below 2^21 (a four-byte sequence holds 21 bits).
constexpr std::size_t kCodePoints = std::size_t(1) << 21;
}

// Matches the calloc that allocates m_rank.
void IndexBatch::Free::operator()(std::uint32_t *p) const
{
    std::free(p);
}

// Sizing: each record gives one content pair and each character at most a unigram and a bigram, so
// chars·2 + records ≤ 2·capacity pairs fit. A character gives at most one placed entry, since the
// counted-pair case needs a counted predecessor and the alone case needs none.
IndexBatch::IndexBatch(std::size_t capacity)
    : m_capacity(std::max<std::size_t>(capacity, 2)), m_chars(m_capacity), m_pairs(2 * m_capacity), m_scratch(2 * m_capacity),
      m_places(m_capacity), m_placed(m_capacity), m_placedScratch(m_capacity)
{
    // calloc leaves the pages of unused code points untouched.
    m_rank.reset(static_cast<std::uint32_t *>(std::calloc(kCodePoints, sizeof(std::uint32_t))));
    // Caught by ChunkIndexer::run and turned into a build failure.
    if (!m_rank)
        throw std::bad_alloc();
}

bool IndexBatch::openBefore(std::size_t r, std::size_t i) const
{
    // Inside the record, the answer comes from the previous character. At the record's first
    // character, a cut record uses the answer carried from the run before.
    if (i > m_records[r].start)
        return m_places[i - 1] == kUncounted;
    return m_records[r].continued ? m_carriedOpenBefore : true;
}

bool IndexBatch::alone(std::size_t r, std::size_t i, std::size_t end) const
{
    return m_places[i] != kUncounted && openBefore(r, i) && (i + 1 == end || m_places[i + 1] == kUncounted);
}

std::size_t IndexBatch::emitPairs(std::size_t &placedCount, bool continueRecord)
{
    // With d = 3, ranks 0..2 are characters, 3..11 are pairs and 12 is the content key.
    const std::uint64_t d = m_distinct.size();
    const std::uint64_t aloneRank = m_rank[TextKeys::kAlone];
    const std::uint64_t content = d + d * d;
    std::uint64_t *out = m_pairs.data();
    std::size_t n = 0;
    std::size_t placed = 0;
    // A character repeated in a record needs one pair only: the record
    // (plus one) that last had each rank.
    m_lastRecord.assign(d, 0);
    for (std::size_t r = 0; r < m_records.size(); ++r) {
        const std::uint32_t ordinal = m_records[r].ordinal;
        // A record ends where the next one starts, or at the batch's last character.
        const std::size_t end = r + 1 < m_records.size() ? m_records[r + 1].start : m_charCount;
        // The last character of a record that goes on in the next run is
        // judged there, where its next neighbour is.
        const std::size_t judgedEnd = continueRecord && r + 1 == m_records.size() ? end - 1 : end;
        // Every record in the batch gets a content pair, even one with no characters.
        out[n++] = PairSort::pair(content, ordinal);
        std::uint64_t previous = 0;
        for (std::size_t i = m_records[r].start; i < end; ++i) {
            const std::uint64_t rank = m_rank[m_chars[i]];
            if (m_lastRecord[rank] != r + 1) {
                m_lastRecord[rank] = std::uint32_t(r + 1);
                out[n++] = PairSort::pair(rank, ordinal);
            }
            if (i > m_records[r].start) {
                // A pair of counted characters is sorted with its place
                // only; its records come from there.
                const std::uint64_t dense = d + previous * d + rank;
                if (m_places[i - 1] != kUncounted && m_places[i] != kUncounted) {
                    m_placed[placed++] = PairSort::Carried{dense, (std::uint64_t(ordinal) << 32) | m_places[i - 1]};
                } else {
                    out[n++] = PairSort::pair(dense, ordinal);
                }
            }
            if (i < judgedEnd && alone(r, i, end))
                m_placed[placed++] = PairSort::Carried{d + rank * d + aloneRank, (std::uint64_t(ordinal) << 32) | m_places[i]};
            previous = rank;
        }
    }
    placedCount = placed;
    return n;
}

void IndexBatch::takeRun(std::vector<std::uint8_t> &out, std::vector<RunSkip> &skips, bool continueRecord)
{
    // The lone characters' key takes a rank like a character.
    if (m_rank[TextKeys::kAlone] == 0) {
        // Marks kAlone as seen, as addChar does, so the alone key always gets a rank even when the
        // batch has no lone character.
        m_rank[TextKeys::kAlone] = 1;
        m_distinct.push_back(TextKeys::kAlone);
    }
    std::sort(m_distinct.begin(), m_distinct.end());
    // Before this point m_rank holds only 1 as a seen mark; the real ranks are assigned here.
    for (std::size_t i = 0; i < m_distinct.size(); ++i)
        m_rank[m_distinct[i]] = std::uint32_t(i);
    std::size_t placedCount = 0;
    std::size_t count = emitPairs(placedCount, continueRecord);
    m_pairsSorted += count;
    const std::uint64_t d = m_distinct.size();
    // Only the bits the dense keys use are sorted; with d = 3 the largest key is 12, so 4 bits.
    const int keyBits = std::bit_width(d + d * d);
    const std::uint64_t *sorted = PairSort::sortUnique(m_pairs.data(), m_scratch.data(), count, keyBits);
    const IndexBuildRun::Placed placed{PairSort::sortCarried(m_placed.data(), m_placedScratch.data(), placedCount, keyBits),
                                       placedCount};
    // Turns a dense key back into its TextKeys key while encoding.
    IndexBuildRun::encode(sorted, count, placed, [&](std::uint64_t dense) {
        if (dense < d)
            return TextKeys::unigram(m_distinct[dense]);
        if (dense < d + d * d)
            return TextKeys::bigram(m_distinct[(dense - d) / d], m_distinct[(dense - d) % d]);
        return TextKeys::kContentKey;
    }, out, skips);

    const bool goesOn = continueRecord && !m_records.empty();
    // The cut record's state is read before the batch is cleared below.
    const std::uint32_t ordinal = goesOn ? m_records.back().ordinal : 0;
    const bool hasLast = goesOn && m_charCount > m_records.back().start;
    const char32_t last = hasLast ? m_chars[m_charCount - 1] : 0;
    // The record goes on at the place its last character had.
    const std::uint32_t placeNext = m_placeNext;
    // A counted last character keeps its place. Otherwise it is given the next place, so numbering
    // goes on unchanged.
    const std::uint32_t lastPlace = hasLast && m_places[m_charCount - 1] != kUncounted ? m_places[m_charCount - 1] : placeNext;
    const bool lastOpenBefore = hasLast && openBefore(m_records.size() - 1, m_charCount - 1);
    // Only the touched entries are cleared, not the whole 2^21-entry table.
    for (const char32_t c : m_distinct)
        m_rank[c] = 0;
    m_distinct.clear();
    m_records.clear();
    m_charCount = 0;
    if (goesOn) {
        startRecord(ordinal);
        m_placeNext = lastPlace;
        if (hasLast) {
            addChar(last);
            m_records.back().continued = true;
            m_carriedOpenBefore = lastOpenBefore;
        }
        // Restores the next place, so characters after the carried one keep numbering from where
        // the record stood.
        m_placeNext = placeNext;
    }
}
