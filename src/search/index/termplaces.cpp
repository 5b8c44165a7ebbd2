#include "termplaces.h"

#include "countedcharacters.h"
#include "placecodec.h"
#include "setsequence.h"

#include <algorithm>
#include <map>

std::optional<std::u32string> placeableTerm(const LikeSyntax::Segment &term)
{
    if (term.size() < 2)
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
// all of them in list); false when the places are damaged.
bool readPlaces(const CollectionIndex::PlacedList &list, const std::vector<std::uint32_t> &records, PairPlaces &out)
{
    PlaceCodec::Cursor cursor(list.places, list.placeBytes);
    out.offsets.assign(1, 0);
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
}

std::optional<TermOccurrences> termOccurrences(const CollectionIndex &index, const std::u32string &term,
                                               const Roaring *within)
{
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
