#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The layout of a kept index file: a header area (the first block), the
// data blocks, then one XXH3 checksum per data block. The header's own
// hash guards against accidents only: anyone can recompute it, so every
// field is checked against the file and the other fields as well.
namespace IndexFile {

// A checked block. A query's rows are scattered over the titles and paths,
// and each row costs a whole block (its read, page faults and hash): 64 KB
// blocks made that most of a whole process's search. Smaller ones make the
// list of checksums longer, which every process reads and checks at open
// (460 KB for a 1 GB index at 16 KB).
inline constexpr std::uint64_t kBlockBytes = 16 * 1024;
// Keys are kept in groups of this many: a directory entry per group (its
// first key, the offset of that key's list, where its entries start) and,
// per key, the varint distance to the key before, its list's length and how
// many of those bytes, at the list's end, are its places.
inline constexpr std::uint64_t kKeyGroup = 64;
inline constexpr std::uint64_t kDirectoryEntryBytes = 24;
inline constexpr char kMagic[8] = {'T', 'V', 'X', 'I', 'D', 'X', '0', '2'};
inline constexpr std::uint32_t kVersion = 6; // 4: places of the counted pairs; 5: of the lone counted characters; 6: 16 KB blocks, skip tables in places
inline constexpr std::uint64_t kHeaderArea = 16 * 1024; // the header and the database's path, before the first block
inline constexpr std::size_t kMaxPathBytes = 8192;

// The sections of an opened index file, as byte ranges of the file:
// keysAt is the key directory, groupsAt the packed key entries.
struct Layout {
    std::uint64_t records = 0;
    std::uint64_t keys = 0;
    std::uint64_t postingsAt = 0, keysAt = 0, groupsAt = 0, groupBytes = 0, rowidsAt = 0, rowidOrderAt = 0,
                  textOffsetsAt = 0, textAt = 0, textUnits = 0, end = 0;
};

// The start of the header area; the database's path follows it.
struct Header {
    char magic[8];
    std::uint32_t version;
    std::uint32_t pathBytes;
    std::uint64_t device, inode, size;
    std::int64_t modifiedNs, changedNs;
    std::uint64_t headHash;
    Layout layout;
    std::uint64_t hashCount;
    std::uint64_t hashesHash;
    std::uint64_t areaHash; // of the whole header area with this field zero
};
static_assert(sizeof(Header) + kMaxPathBytes <= kHeaderArea);

// The hash of a header area (kHeaderArea bytes) as Header::areaHash holds it.
std::uint64_t areaHash(std::vector<char> area);
// The checksum of a data block, and of the list of them (Header::hashesHash).
std::uint64_t checksum(const void *data, std::size_t bytes);
}
