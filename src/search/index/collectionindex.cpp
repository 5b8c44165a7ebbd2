/*
 * Answers LIKE-pattern searches from a read-only index file by turning patterns into keys for
 * single characters, character pairs or "any content". Each key is found through a binary search
 * over a directory of key groups, and its posting list is decoded into a Roaring set of record
 * ordinals. Those sets are intersected or joined into candidates, with a flag saying whether the
 * set is already the exact match. The catalogue and the rank table are mapped lazily and once
 * each. Until they are, readers fall back to reading single items. A failed read or inconsistent
 * data sets m_damaged, and the call gives nullopt or empty text rather than a partial result.
 */
#include "collectionindex.h"

#include "casefolding.h"
#include "likeliterals.h"
#include "placecodec.h"
#include "setsequence.h"
#include "postingcodec.h"
#include "termplaces.h"

#include <algorithm>
#include <cstring>

namespace {
// Pairs beyond this many of a long run add little: the rarest already
// leave few candidates for the matcher.
constexpr std::size_t kPairsPerRun = 4;

bool isPlainLiteral(char32_t c)
{
    // Wildcards, brackets, NUL, U+FFFD and surrogate halves return false, so exactKey makes no key
    // from them.
    return c != U'%' && c != U'_' && c != U'[' && c != U']' && c != 0 && c != 0xFFFD && !(c >= 0xD800 && c <= 0xDFFF);
}
}

Result<std::shared_ptr<CollectionIndex>> CollectionIndex::open(const QString &path, const FileStamp &stamp)
{
    // A failure opening the file is passed on unchanged, and no index is built.
    auto reader = IndexFile::Reader::open(path, stamp);
    if (!reader.ok())
        return reader.failure();
    std::shared_ptr<CollectionIndex> index(new CollectionIndex);
    index->m_file = std::move(reader).value();
    index->m_stamp = stamp;
    index->m_records = std::size_t(index->m_file->layout().records);
    return index;
}

template <typename T>
bool CollectionIndex::readItem(std::uint64_t sectionAt, std::uint64_t i, T &value) const
{
    const char *at = m_file->bytes(sectionAt + i * sizeof(T), sizeof(T));
    if (!at) {
        m_damaged = true;
        return false;
    }
    std::memcpy(&value, at, sizeof(T));
    return true;
}

void CollectionIndex::loadCatalogue() const
{
    // call_once makes concurrent first callers map the catalogue only once. If any part is
    // missing, all three pointers stay null and readers use readItem.
    std::call_once(m_catalogueOnce, [this] {
        const IndexFile::Layout &l = m_file->layout();
        const std::uint64_t n = l.records;
        const auto *rowids = reinterpret_cast<const std::int64_t *>(m_file->bytes(l.rowidsAt, n * 8));
        // Text i spans offsets[i] to offsets[i + 1], so 2n texts need 2n + 1 bounds. For n = 3
        // that is 7 offsets for 6 texts.
        const auto *offsets = reinterpret_cast<const std::uint64_t *>(m_file->bytes(l.textOffsetsAt, (2 * n + 1) * 8));
        const auto *text = reinterpret_cast<const char16_t *>(m_file->bytes(l.textAt, l.textUnits * 2));
        if (!rowids || !offsets || !text) {
            m_damaged = true;
            return;
        }
        m_rowids = rowids;
        m_textOffsets = offsets;
        m_text = text;
    });
}

std::int64_t CollectionIndex::rowid(std::uint32_t ordinal) const
{
    if (m_rowids)
        return m_rowids[ordinal];
    // On a failed read this returns 0, with m_damaged set by readItem.
    std::int64_t value = 0;
    readItem(m_file->layout().rowidsAt, ordinal, value);
    return value;
}

// Returns an owned copy. Offsets 10 and 14 give 4 UTF-16 units starting 20 bytes into the text
// section. An inverted span or one past textUnits gives empty text and marks the index damaged.
QString CollectionIndex::textAt(std::size_t i) const
{
    const IndexFile::Layout &l = m_file->layout();
    std::uint64_t from = 0, to = 0;
    if (m_textOffsets) {
        from = m_textOffsets[i];
        to = m_textOffsets[i + 1];
    } else if (!readItem(l.textOffsetsAt, i, from) || !readItem(l.textOffsetsAt, i + 1, to)) {
        return QString();
    }
    if (from > to || to > l.textUnits) {
        m_damaged = true;
        return QString();
    }
    const char *text = m_text ? reinterpret_cast<const char *>(m_text + from) : m_file->bytes(l.textAt + from * 2, (to - from) * 2);
    if (!text) {
        m_damaged = true;
        return QString();
    }
    return QString(reinterpret_cast<const QChar *>(text), qsizetype(to - from));
}

// Unlike textAt, this wraps the mapped text without copying once the catalogue is loaded. The
// result is only valid while the file stays mapped.
QString CollectionIndex::viewAt(std::size_t i) const
{
    if (!m_text)
        return textAt(i);
    const std::uint64_t from = m_textOffsets[i], to = m_textOffsets[i + 1];
    if (from > to || to > m_file->layout().textUnits) {
        m_damaged = true;
        return QString();
    }
    return QString::fromRawData(reinterpret_cast<const QChar *>(m_text + from), qsizetype(to - from));
}

const std::uint32_t *CollectionIndex::rankOf() const
{
    // Inverts the row-id order table, where byRowid[r] is the ordinal at place r. For example, {2,
    // 0, 1} gives rank {1, 2, 0}. An entry out of range or seen twice means the table is not a
    // permutation. Then rank stays empty and nullptr is returned from then on.
    std::call_once(m_rankOnce, [this] {
        const IndexFile::Layout &l = m_file->layout();
        const auto *byRowid = reinterpret_cast<const std::uint32_t *>(m_file->bytes(l.rowidOrderAt, l.records * 4));
        if (!byRowid) {
            m_damaged = true;
            return;
        }
        std::vector<std::uint32_t> rank(m_records, UINT32_MAX);
        for (std::uint32_t r = 0; r < m_records; ++r) {
            if (byRowid[r] >= m_records || rank[byRowid[r]] != UINT32_MAX) {
                m_damaged = true;
                return;
            }
            rank[byRowid[r]] = r;
        }
        m_rankOf = std::move(rank);
    });
    return m_rankOf.empty() ? nullptr : m_rankOf.data();
}

std::vector<std::uint32_t> CollectionIndex::inRowidOrder(const Roaring &ordinals) const
{
    std::vector<std::uint32_t> out;
    out.reserve(ordinals.cardinality());
    // A few records: sort them by their row ids; many: go through the
    // row id order of the whole collection.
    if (ordinals.cardinality() * 32 < m_records) {
        std::vector<std::pair<std::int64_t, std::uint32_t>> keyed;
        for (const std::uint32_t ordinal : ordinals)
            keyed.emplace_back(rowid(ordinal), ordinal);
        std::sort(keyed.begin(), keyed.end());
        for (const auto &[row, ordinal] : keyed)
            out.push_back(ordinal);
        return out;
    }
    const std::uint32_t *rank = rankOf();
    const IndexFile::Layout &l = m_file->layout();
    const auto *byRowid = reinterpret_cast<const std::uint32_t *>(m_file->bytes(l.rowidOrderAt, l.records * 4));
    if (!rank || !byRowid)
        return out;
    // Roaring iterates in ascending order, so the ranks come out in row-id order and byRowid maps
    // each back to its ordinal.
    Roaring ranks;
    for (const std::uint32_t ordinal : ordinals)
        ranks.add(rank[ordinal]);
    for (const std::uint32_t r : ranks)
        out.push_back(byRowid[r]);
    return out;
}

std::optional<TextKeys::Key> CollectionIndex::exactKey(const LikeSyntax &pattern)
{
    // Only a pattern with "%" at both ends and at most two plain literals inside is answered
    // exactly by one key. Literals are matched by their folded form.
    const LikeSyntax::Segment *inner = innerSegment(pattern);
    if (!inner || inner->size() > 2)
        return std::nullopt; // anchored at an end, "%" inside, or longer than a pair
    std::vector<char32_t> run;
    for (const LikeElement &e : *inner) {
        if (e.kind != LikeElement::Kind::Literal || !isPlainLiteral(e.ch))
            return std::nullopt;
        run.push_back(e.folded);
    }
    if (run.empty())
        return TextKeys::kContentKey; // "%" signs alone: any content
    return run.size() == 1 ? TextKeys::unigram(run[0]) : TextKeys::bigram(run[0], run[1]);
}

std::optional<TextKeys::Key> CollectionIndex::exactKey(const QString &pattern)
{
    // A pattern that fails to parse has no exact key.
    const Result<LikeSyntax> syntax = LikeSyntax::parse(pattern);
    return syntax.ok() ? exactKey(syntax.value()) : std::nullopt;
}

namespace {
// A key's list in the file: postings in [from, placesAt), places in [placesAt, to).
struct KeyExtent {
    std::uint64_t from = 0, placesAt = 0, to = 0;
};

struct GroupEntry {
    TextKeys::Key firstKey = 0;
    // firstKey and firstOffset start the group's delta chain. packedFrom and packedTo bound its
    // varint entries within the group section.
    std::uint64_t firstOffset = 0, packedFrom = 0, packedTo = 0;
};

// Directory entry g and the byte range of its packed entries; false when a
// read failed or the entry is out of order.
bool groupAt(IndexFile::Reader &file, std::uint64_t g, GroupEntry &entry)
{
    const IndexFile::Layout &l = file.layout();
    // Rounds up, so a last, partly filled group still counts.
    const std::uint64_t groups = (l.keys + IndexFile::kKeyGroup - 1) / IndexFile::kKeyGroup;
    const char *at = file.bytes(l.keysAt + g * IndexFile::kDirectoryEntryBytes, IndexFile::kDirectoryEntryBytes);
    if (!at)
        return false;
    std::memcpy(&entry.firstKey, at, 8);
    std::memcpy(&entry.firstOffset, at + 8, 8);
    std::memcpy(&entry.packedFrom, at + 16, 8);
    // A group's packed bytes end where the next group's begin, or at the end of the section for
    // the last group.
    entry.packedTo = l.groupBytes;
    if (g + 1 < groups) {
        const char *next = file.bytes(l.keysAt + (g + 1) * IndexFile::kDirectoryEntryBytes + 16, 8);
        if (!next)
            return false;
        std::memcpy(&entry.packedTo, next, 8);
    }
    return entry.packedFrom <= entry.packedTo && entry.packedTo <= l.groupBytes;
}

// Calls visit(key, extent) for the keys of group g in order until it
// returns false. False when the group could not be read or is damaged.
template <typename Visit>
bool forEachInGroup(IndexFile::Reader &file, std::uint64_t g, Visit &&visit)
{
    const IndexFile::Layout &l = file.layout();
    GroupEntry entry;
    if (!groupAt(file, g, entry))
        return false;
    const char *packed = file.bytes(l.groupsAt + entry.packedFrom, entry.packedTo - entry.packedFrom);
    if (!packed && entry.packedTo > entry.packedFrom)
        return false;
    const auto *p = reinterpret_cast<const std::uint8_t *>(packed);
    const auto *end = p + (entry.packedTo - entry.packedFrom);
    // The last group holds only the keys left over.
    const std::uint64_t count = std::min(IndexFile::kKeyGroup, l.keys - g * IndexFile::kKeyGroup);
    TextKeys::Key key = entry.firstKey;
    std::uint64_t from = entry.firstOffset;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::uint64_t delta = 0, length = 0, placeBytes = 0;
        // Each entry holds a key delta (absent for the first key, which the directory gives), the
        // list length and its place bytes, all as varints.
        if ((i > 0 && !Varint::readWithin(p, end, delta)) || !Varint::readWithin(p, end, length)
            || !Varint::readWithin(p, end, placeBytes))
            return false;
        key += delta;
        // The list must lie between the postings section and the key table, places must fit inside
        // the list, and only placed keys may have places.
        if (from < l.postingsAt || length > l.keysAt - from || placeBytes > length
            || (placeBytes > 0 && !TextKeys::placed(key)))
            return false;
        // The visitor stopping early is not a failure.
        if (!visit(key, KeyExtent{from, from + length - placeBytes, from + length}))
            return true;
        from += length;
    }
    return true;
}

// Where key's list lies among the postings: 1 found, 0 no record holds the
// key, -1 a read failed or the key table is damaged.
int locate(IndexFile::Reader &file, TextKeys::Key key, KeyExtent &extent)
{
    const IndexFile::Layout &l = file.layout();
    std::uint64_t low = 0, high = (l.keys + IndexFile::kKeyGroup - 1) / IndexFile::kKeyGroup;
    // The last group whose first key is not above key.
    while (low < high) {
        const std::uint64_t mid = low + (high - low) / 2;
        GroupEntry entry;
        if (!groupAt(file, mid, entry))
            return -1;
        if (entry.firstKey <= key)
            low = mid + 1;
        else
            high = mid;
    }
    // The key is below every group's first key, so no record holds it.
    if (low == 0)
        return 0;
    int found = 0;
    const bool read = forEachInGroup(file, low - 1, [&](TextKeys::Key k, const KeyExtent &e) {
        if (k == key) {
            extent = e;
            found = 1;
        }
        // Reading stops at the first key not below the one sought, since keys ascend within a
        // group.
        return k < key;
    });
    return read ? found : -1;
}
}

// An absent key gives an empty set, not a failure. Only the postings part of the list is decoded;
// the places after it are skipped.
std::optional<Roaring> CollectionIndex::postings(TextKeys::Key key) const
{
    KeyExtent extent;
    const int found = locate(*m_file, key, extent);
    if (found == 0)
        return Roaring();
    const std::uint64_t size = extent.placesAt - extent.from;
    const char *bytes = found > 0 ? m_file->bytes(extent.from, size) : nullptr;
    std::optional<Roaring> list = bytes ? PostingCodec::decode(bytes, size, m_records) : std::nullopt;
    if (!list) {
        m_damaged = true;
        return std::nullopt;
    }
    return list;
}

std::optional<CollectionIndex::PlacedList> CollectionIndex::placedList(TextKeys::Key key) const
{
    KeyExtent extent;
    const int found = locate(*m_file, key, extent);
    if (found == 0)
        return PlacedList{};
    std::optional<Roaring> list;
    const char *bytes = found > 0 ? m_file->bytes(extent.from, extent.to - extent.from) : nullptr;
    if (bytes)
        list = PostingCodec::decode(bytes, extent.placesAt - extent.from, m_records);
    // A placed key's records all have places, after their skip table.
    const std::uint64_t placeBytes = extent.to - extent.placesAt;
    const std::uint64_t tableBytes = list ? PlaceCodec::skipEntries(list->cardinality()) * sizeof(std::uint64_t) : 0;
    if (!list || (placeBytes == 0) != list->isEmpty() || (placeBytes > 0 && tableBytes >= placeBytes)) {
        m_damaged = true;
        return std::nullopt;
    }
    const char *table = bytes + (extent.placesAt - extent.from);
    return PlacedList{std::move(*list), table + tableBytes, std::size_t(placeBytes - tableBytes), table};
}

// One character is asked for by its key, and a longer run by every neighbouring pair. For example,
// "abab" gives ab, ba, ab, which becomes {ab, ba}. The result is a superset of the records holding
// the run.
std::optional<Roaring> CollectionIndex::runCandidates(const std::u32string &run) const
{
    std::vector<TextKeys::Key> keys;
    if (run.size() == 1)
        keys.push_back(TextKeys::unigram(run[0]));
    for (std::size_t i = 0; i + 1 < run.size(); ++i)
        keys.push_back(TextKeys::bigram(run[i], run[i + 1]));
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    std::vector<Roaring> lists;
    for (const TextKeys::Key key : keys) {
        std::optional<Roaring> list = postings(key);
        if (!list)
            return std::nullopt;
        // A pair no record holds means no record holds the run, so the other keys are not looked
        // up.
        if (list->isEmpty())
            return Roaring();
        lists.push_back(std::move(*list));
    }
    // Smallest first, so the intersection starts small and dropping the longest lists loses the
    // least narrowing.
    std::sort(lists.begin(), lists.end(), [](const Roaring &a, const Roaring &b) { return a.cardinality() < b.cardinality(); });
    if (lists.size() > kPairsPerRun)
        lists.resize(kPairsPerRun);
    Roaring rows = std::move(lists[0]);
    for (std::size_t k = 1; k < lists.size() && !rows.isEmpty(); ++k)
        rows &= lists[k];
    return rows;
}

std::optional<CollectionIndex::Answer> CollectionIndex::patternAnswer(const LikeSyntax &pattern) const
{
    // Strategies run from most to least precise: a single key, placed pairs, variant positions,
    // and finally content narrowed by literal runs.
    if (const std::optional<TextKeys::Key> key = exactKey(pattern)) {
        std::optional<Roaring> rows = postings(*key);
        if (!rows)
            return std::nullopt;
        return Answer{std::move(*rows), true};
    }
    // A longer term of counted characters: where its pairs stand decides.
    if (const std::optional<std::u32string> term = placeablePattern(pattern); term && term->size() > 2) {
        // Uses where the pairs stand in each record, so the ordinals found are the records holding
        // the term.
        std::optional<TermOccurrences> found = termOccurrences(*this, *term);
        if (!found)
            return std::nullopt;
        Roaring rows;
        rows.addMany(found->ordinals.size(), found->ordinals.data());
        return Answer{std::move(rows), true};
    }
    if (const auto positions = setSequence(pattern, &CaseFolding::fold))
        return setAnswer(*positions);
    // Every record a pattern can match has content; its literal runs narrow
    // that further.
    std::optional<Roaring> rows = postings(TextKeys::kContentKey);
    for (const std::u32string &run : literalRuns(pattern)) {
        // Once no candidate is left, further runs cannot add any.
        if (!rows || rows->isEmpty())
            break;
        std::optional<Roaring> runRows = runCandidates(run);
        if (!runRows)
            return std::nullopt;
        *rows &= *runRows;
    }
    if (!rows)
        return std::nullopt;
    // Literal runs only narrow the set, so the matcher must still check each record.
    return Answer{std::move(*rows), false};
}

// A variant search's pattern: for every position a record holds one of its
// characters, and for neighbouring positions one of their pairs. The pairs
// are asked for while they are few, and cover their characters; the other
// positions are asked for by their characters. One position, or two by
// their pairs, is exact.
std::optional<CollectionIndex::Answer> CollectionIndex::setAnswer(const std::vector<std::u32string> &positions) const
{
    constexpr std::size_t kMostPairs = 16;
    std::vector<std::vector<TextKeys::Key>> unions;
    std::vector<bool> covered(positions.size(), false);
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        // A pair of positions is skipped when it would need more than 16 keys. Positions of 5 and
        // 4 characters (20 pairs) are asked for by their characters instead.
        if (positions[i].size() * positions[i + 1].size() > kMostPairs)
            continue;
        std::vector<TextKeys::Key> keys;
        for (const char32_t a : positions[i])
            for (const char32_t b : positions[i + 1])
                keys.push_back(TextKeys::bigram(a, b));
        unions.push_back(std::move(keys));
        // Pairs already cover both characters' positions, so the next loop gives them no unigram
        // keys.
        covered[i] = covered[i + 1] = true;
    }
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (covered[i])
            continue;
        std::vector<TextKeys::Key> keys;
        for (const char32_t c : positions[i])
            keys.push_back(TextKeys::unigram(c));
        unions.push_back(std::move(keys));
    }
    std::vector<Roaring> lists;
    for (const std::vector<TextKeys::Key> &keys : unions) {
        Roaring rows;
        for (const TextKeys::Key key : keys) {
            std::optional<Roaring> list = postings(key);
            if (!list)
                return std::nullopt;
            rows |= *list;
        }
        // A position no record fills means nothing can match, and that is known exactly.
        if (rows.isEmpty())
            return Answer{Roaring(), true};
        lists.push_back(std::move(rows));
    }
    std::sort(lists.begin(), lists.end(), [](const Roaring &a, const Roaring &b) { return a.cardinality() < b.cardinality(); });
    Roaring rows = std::move(lists[0]);
    for (std::size_t k = 1; k < lists.size() && !rows.isEmpty(); ++k)
        rows &= lists[k];
    // Exact for one position, or for two whose only union is their pair. Otherwise the keys say
    // nothing about order across the whole pattern.
    const bool exact = positions.size() == 1 || (positions.size() == 2 && unions.size() == 1 && covered[0]);
    return Answer{std::move(rows), exact};
}

// Each pattern is parsed here, and an unreadable one is replaced by "%_%" before the shared answer
// runs.
std::optional<CollectionIndex::Answer> CollectionIndex::answer(bool all, const QStringList &patterns) const
{
    // A pattern that cannot be read narrows nothing: every record with
    // content is a candidate (as for "%_%"), and the matcher then reports
    // what is wrong with the pattern.
    static const LikeSyntax unreadable = LikeSyntax::parse(QStringLiteral("%_%")).value();
    std::vector<LikeSyntax> read;
    for (const QString &pattern : patterns) {
        Result<LikeSyntax> syntax = LikeSyntax::parse(pattern);
        read.push_back(syntax.ok() ? std::move(syntax).value() : unreadable);
    }
    return answer(all, read);
}

// With all set the candidate sets are intersected, otherwise joined. The answer is exact only if
// every pattern's was. No patterns give an empty, exact answer.
std::optional<CollectionIndex::Answer> CollectionIndex::answer(bool all, const std::vector<LikeSyntax> &patterns) const
{
    std::optional<Answer> result;
    for (const LikeSyntax &pattern : patterns) {
        std::optional<Answer> one = patternAnswer(pattern);
        if (!one)
            return std::nullopt;
        if (!result) {
            result = std::move(one);
            continue;
        }
        if (all)
            result->ordinals &= one->ordinals;
        else
            result->ordinals |= one->ordinals;
        result->exact = result->exact && one->exact;
    }
    if (!result)
        return Answer{Roaring(), true};
    return result;
}

// Visits every key from from to to, both included, in ascending order. It starts in the group that
// could hold from, or group 0 if from is below every first key, and stops at the first key above
// to. A failed read marks the index damaged.
bool CollectionIndex::forEachKeyBetween(TextKeys::Key from, TextKeys::Key to,
                                        const std::function<void(TextKeys::Key)> &visit) const
{
    const IndexFile::Layout &l = m_file->layout();
    const std::uint64_t groups = (l.keys + IndexFile::kKeyGroup - 1) / IndexFile::kKeyGroup;
    // The last group whose first key is not above from (or the first).
    std::uint64_t low = 0, high = groups;
    while (low < high) {
        const std::uint64_t mid = low + (high - low) / 2;
        GroupEntry entry;
        if (!groupAt(*m_file, mid, entry)) {
            m_damaged = true;
            return false;
        }
        if (entry.firstKey <= from)
            low = mid + 1;
        else
            high = mid;
    }
    bool past = false;
    for (std::uint64_t g = low ? low - 1 : 0; g < groups && !past; ++g) {
        const bool read = forEachInGroup(*m_file, g, [&](TextKeys::Key key, const KeyExtent &) {
            past = key > to;
            if (!past && key >= from)
                visit(key);
            return !past;
        });
        if (!read) {
            m_damaged = true;
            return false;
        }
    }
    return true;
}

// Visits every key with the byte length of its postings, places excluded. A failed read returns
// false but leaves m_damaged as it was.
bool CollectionIndex::forEachKey(const std::function<void(TextKeys::Key, std::uint64_t)> &visit) const
{
    const IndexFile::Layout &l = m_file->layout();
    const std::uint64_t groups = (l.keys + IndexFile::kKeyGroup - 1) / IndexFile::kKeyGroup;
    for (std::uint64_t g = 0; g < groups; ++g) {
        const bool read = forEachInGroup(*m_file, g, [&](TextKeys::Key key, const KeyExtent &e) {
            visit(key, e.placesAt - e.from);
            return true;
        });
        if (!read)
            return false;
    }
    return true;
}
