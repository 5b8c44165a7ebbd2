#include "termplaces.h"

#include "countedcharacters.h"
#include "placecodec.h"
#include "setsequence.h"

#include <algorithm>
#include <bit>
#include <map>
#include <utility>

std::optional<std::u32string> placeableTerm(const LikeSyntax::Segment &term)
{
    if (term.empty())
        return std::nullopt;
    std::u32string folded;
    for (const LikeElement &e : term) {
        // "%", "_", "[", "]", NUL, U+FFFD and surrogates are none of them counted.
        if (e.kind != LikeElement::Kind::Literal || !countsBetween(e.ch) || !countsBetween(e.folded))
            return std::nullopt;
        folded.push_back(e.folded);
    }
    return folded;
}

std::optional<std::u32string> placeablePattern(const LikeSyntax &pattern)
{
    const LikeSyntax::Segment *inner = innerSegment(pattern);
    return inner ? placeableTerm(*inner) : std::nullopt;
}

namespace {

// The places of one pair in each record of a list of records: those of
// records[r] are values[offsets[r], offsets[r + 1]).
struct PairPlaces {
    std::vector<std::uint32_t> values;
    std::vector<std::uint32_t> offsets;
};

// Reads the places of list's records that are among records (ascending,
// all of them in list); false when the places are damaged. A few records
// of a long list are reached through its skip table, where passing over
// every record before the last would cost most of a phrase's time.
bool readPlaces(const CollectionIndex::PlacedList &list, const std::vector<std::uint32_t> &records, PairPlaces &out)
{
    out.offsets.assign(1, 0);
    const std::uint64_t listed = list.ordinals.cardinality();
    const std::size_t entries = PlaceCodec::skipEntries(listed);
    if (entries > 0 && records.size() * 16 < listed) {
        PlaceCodec::Cursor cursor(list.places, list.placeBytes);
        std::uint64_t next = 0; // the record of the list the cursor stands before
        for (const std::uint32_t record : records) {
            if (!list.ordinals.contains(record))
                return false;
            const std::uint64_t index = list.ordinals.rank(record) - 1;
            const std::uint64_t block = index / PlaceCodec::kSkipEvery;
            if (block * PlaceCodec::kSkipEvery > next) {
                if (!PlaceCodec::Cursor::at(list.skips, entries, list.places, list.placeBytes, block, cursor))
                    return false;
                next = block * PlaceCodec::kSkipEvery;
            }
            for (; next < index; ++next)
                if (!cursor.skip())
                    return false;
            if (!cursor.read(out.values))
                return false;
            ++next;
            out.offsets.push_back(std::uint32_t(out.values.size()));
        }
        return true;
    }
    PlaceCodec::Cursor cursor(list.places, list.placeBytes);
    std::size_t r = 0;
    for (auto it = list.ordinals.begin(); it != list.ordinals.end() && r < records.size(); ++it) {
        if (*it != records[r]) {
            if (!cursor.skip())
                return false;
            continue;
        }
        if (!cursor.read(out.values))
            return false;
        out.offsets.push_back(std::uint32_t(out.values.size()));
        ++r;
    }
    return r == records.size();
}

// Sorts values below 2^bits ascending, eleven bits a pass (least
// significant first, each pass stable).
void radixSort(std::vector<std::uint64_t> &values, int bits)
{
    constexpr int kDigit = 11;
    std::vector<std::uint64_t> other(values.size());
    std::vector<std::size_t> count(std::size_t(1) << kDigit);
    for (int shift = 0; shift < bits; shift += kDigit) {
        std::fill(count.begin(), count.end(), 0);
        for (const std::uint64_t v : values)
            ++count[(v >> shift) & ((1u << kDigit) - 1)];
        std::size_t at = 0;
        for (std::size_t &c : count)
            at += std::exchange(c, at);
        for (const std::uint64_t v : values)
            other[count[(v >> shift) & ((1u << kDigit) - 1)]++] = v;
        values.swap(other);
    }
}

// A placed key whose places, moved by shift, are where a character stands.
struct ShiftedKey {
    TextKeys::Key key;
    std::uint32_t shift;
};

// The placed keys that tell where c stands: the pairs that begin with it
// (one key range, its lone places included) and those that end with it,
// one after every counted character the index holds. False when the key
// table could not be read.
bool keysOfCharacter(const CollectionIndex &index, char32_t c, std::vector<ShiftedKey> &keys)
{
    std::vector<char32_t> before;
    const bool read = index.forEachKeyBetween(TextKeys::firstPair(c), TextKeys::alone(c), [&](TextKeys::Key key) {
        if (TextKeys::placed(key))
            keys.push_back(ShiftedKey{key, 0});
    }) && index.forEachKeyBetween(TextKeys::unigram(0), TextKeys::unigram(0x10FFFF), [&](TextKeys::Key key) {
        if (countsBetween(char32_t(key)))
            before.push_back(char32_t(key));
    });
    for (const char32_t b : before)
        keys.push_back(ShiftedKey{TextKeys::bigram(b, c), 1});
    return read;
}

// The occurrences of one counted character (folded): every place some key
// of keysOfCharacter tells, gathered a block of records at a time and radix
// sorted (a character with a counted neighbour on both sides is told twice).
std::optional<TermOccurrences> characterOccurrences(const CollectionIndex &index, char32_t c, const Roaring *within)
{
    std::vector<ShiftedKey> keys;
    if (!keysOfCharacter(index, c, keys))
        return std::nullopt;
    // slotOf[ordinal]: 1 + the record's rank among those asked for, 0 for the others.
    std::vector<std::uint32_t> ordinals;
    if (within)
        ordinals.assign(within->begin(), within->end());
    else
        for (std::uint32_t o = 0; o < index.recordCount(); ++o)
            ordinals.push_back(o);
    std::vector<std::uint32_t> slotOf(index.recordCount(), 0);
    for (std::size_t r = 0; r < ordinals.size(); ++r)
        if (ordinals[r] < slotOf.size())
            slotOf[ordinals[r]] = std::uint32_t(r + 1);
    // Each list's records and where its places stand, read block by block.
    struct Reading {
        std::vector<std::uint32_t> ordinals;
        std::size_t next = 0;
        PlaceCodec::Cursor cursor;
        std::uint32_t shift;
    };
    std::vector<Reading> lists;
    for (const ShiftedKey &k : keys) {
        std::optional<CollectionIndex::PlacedList> list = index.placedList(k.key);
        if (!list)
            return std::nullopt;
        if (list->ordinals.isEmpty() || (within && !list->ordinals.intersect(*within)))
            continue;
        std::vector<std::uint32_t> listed(list->ordinals.cardinality());
        list->ordinals.toUint32Array(listed.data());
        lists.push_back(Reading{std::move(listed), 0, PlaceCodec::Cursor(list->places, list->placeBytes), k.shift});
    }
    // Appends a record's places as hits, (rank in the block << 32) | place,
    // without a copy in between.
    std::uint32_t maxPlace = 0;
    bool outOfRange = false;
    struct Hits {
        std::vector<std::uint64_t> &out;
        std::uint64_t rank;
        std::uint32_t shift;
        std::uint32_t &maxPlace;
        bool &outOfRange;
        void push_back(std::uint32_t p)
        {
            const std::uint64_t at = std::uint64_t(p) + shift;
            outOfRange = outOfRange || at > UINT32_MAX;
            maxPlace = std::max(maxPlace, std::uint32_t(at));
            out.push_back(rank | std::uint32_t(at));
        }
    };
    // A block of records at a time, so that its hits are sorted in cache.
    constexpr std::size_t kBlock = 4096;
    TermOccurrences found;
    std::vector<std::uint64_t> hits;
    for (std::size_t first = 0; first < ordinals.size(); first += kBlock) {
        const std::size_t last = std::min(ordinals.size(), first + kBlock) - 1;
        hits.clear();
        maxPlace = 0;
        for (Reading &list : lists) {
            for (; list.next < list.ordinals.size() && list.ordinals[list.next] <= ordinals[last]; ++list.next) {
                const std::uint32_t ordinal = list.ordinals[list.next];
                const std::uint32_t slot = ordinal < slotOf.size() ? slotOf[ordinal] : 0;
                Hits out{hits, std::uint64_t(slot - 1 - first) << 32, list.shift, maxPlace, outOfRange};
                if (!(slot ? list.cursor.read(out) : list.cursor.skip())) {
                    index.markDamaged();
                    return std::nullopt;
                }
            }
        }
        if (outOfRange) {
            index.markDamaged();
            return std::nullopt;
        }
        // Each record's places ascending, once: the hits packed as
        // (rank << placeBits) | place and sorted by their digits.
        const int placeBits = std::bit_width(maxPlace);
        for (std::uint64_t &h : hits)
            h = ((h >> 32) << placeBits) | (h & 0xFFFFFFFFu);
        radixSort(hits, placeBits + std::bit_width(kBlock));
        const std::uint64_t placeMask = (std::uint64_t(1) << placeBits) - 1;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            if (i > 0 && hits[i] == hits[i - 1])
                continue;
            const std::uint32_t ordinal = ordinals[first + (hits[i] >> placeBits)];
            if (found.ordinals.empty() || found.ordinals.back() != ordinal) {
                found.ordinals.push_back(ordinal);
                found.ends.push_back(0);
            }
            found.starts.push_back(std::uint32_t(hits[i] & placeMask));
            found.ends.back() = std::uint32_t(found.starts.size());
        }
    }
    return found;
}
}

std::optional<TermOccurrences> termOccurrences(const CollectionIndex &index, const std::u32string &term,
                                               const Roaring *within)
{
    if (term.size() == 1)
        return characterOccurrences(index, term.front(), within);
    TermOccurrences found;
    const std::size_t pairs = term.size() - 1;
    // The pairs once each (a repeated pair, as in 不不不, is read once).
    std::map<TextKeys::Key, std::size_t> slot;
    std::vector<std::size_t> slotOf(pairs);
    for (std::size_t j = 0; j < pairs; ++j)
        slotOf[j] = slot.try_emplace(TextKeys::bigram(term[j], term[j + 1]), slot.size()).first->second;
    std::vector<CollectionIndex::PlacedList> lists(slot.size());
    std::optional<Roaring> records;
    if (within)
        records = *within;
    for (const auto &[key, s] : slot) {
        std::optional<CollectionIndex::PlacedList> list = index.placedList(key);
        if (!list)
            return std::nullopt;
        if (records)
            *records &= list->ordinals;
        else
            records = list->ordinals;
        lists[s] = std::move(*list);
        if (records->isEmpty())
            return found;
    }
    const std::vector<std::uint32_t> candidates(records->begin(), records->end());
    std::vector<PairPlaces> places(lists.size());
    for (std::size_t s = 0; s < lists.size(); ++s)
        if (!readPlaces(lists[s], candidates, places[s])) {
            index.markDamaged();
            return std::nullopt;
        }
    std::vector<std::uint32_t> starts;
    for (std::size_t r = 0; r < candidates.size(); ++r) {
        const PairPlaces &first = places[slotOf[0]];
        starts.assign(first.values.begin() + first.offsets[r], first.values.begin() + first.offsets[r + 1]);
        // The term stands at p when its j-th pair stands at p + j: the
        // places of each pair are ascending, so one pass keeps them.
        for (std::size_t j = 1; j < pairs && !starts.empty(); ++j) {
            const PairPlaces &pair = places[slotOf[j]];
            const std::uint32_t *at = pair.values.data() + pair.offsets[r];
            const std::uint32_t *end = pair.values.data() + pair.offsets[r + 1];
            std::erase_if(starts, [&](std::uint32_t p) {
                const std::uint64_t want = std::uint64_t(p) + j;
                while (at < end && *at < want)
                    ++at;
                return at == end || *at != want;
            });
        }
        // Left to right without overlap, as the matcher finds them.
        std::uint64_t free = 0;
        const std::size_t before = found.starts.size();
        for (const std::uint32_t p : starts)
            if (p >= free) {
                found.starts.push_back(p);
                free = std::uint64_t(p) + term.size();
            }
        if (found.starts.size() > before) {
            found.ordinals.push_back(candidates[r]);
            found.ends.push_back(std::uint32_t(found.starts.size()));
        }
    }
    return found;
}
