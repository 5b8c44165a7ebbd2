#include "indexfile.h"

#include "indexfileio.h"
#include "regularfile.h"

#include <QCoreApplication>

#include <xxhash.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace IndexFile {

Reader::~Reader()
{
    if (m_memory)
        ::munmap(m_memory, m_size);
    if (m_fd >= 0)
        ::close(m_fd);
}

namespace {
// Where a section of `bytes` bytes that follows one ending at `previousEnd`
// starts: sections are aligned to 8.
constexpr std::uint64_t aligned(std::uint64_t previousEnd)
{
    return (previousEnd + 7) / 8 * 8;
}

// a + b * c, or false when it does not fit in 64 bits.
bool span(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t &out)
{
    std::uint64_t product = 0;
    return !__builtin_mul_overflow(b, c, &product) && !__builtin_add_overflow(a, product, &out);
}
}

bool layoutFits(const Layout &l)
{
    // Every section lies where the writer puts it: right after the one
    // before (aligned), its size given by the counts; the text ends the
    // data. A forged count (records, keys) then contradicts the file.
    if (l.postingsAt != kHeaderArea || l.keysAt < l.postingsAt || l.keysAt % 8 != 0 || l.records > UINT32_MAX
        || l.keys > (std::uint64_t(1) << 40))
        return false;
    const std::uint64_t groups = (l.keys + kKeyGroup - 1) / kKeyGroup;
    std::uint64_t end = 0;
    return span(l.keysAt, groups, kDirectoryEntryBytes, end) && l.groupsAt == aligned(end)
        && span(l.groupsAt, l.groupBytes, 1, end) && l.rowidsAt == aligned(end)
        && span(l.rowidsAt, l.records, 8, end) && l.rowidOrderAt == aligned(end)
        && span(l.rowidOrderAt, l.records, 4, end) && l.textOffsetsAt == aligned(end)
        && span(l.textOffsetsAt, 2 * l.records + 1, 8, end) && l.textAt == aligned(end)
        && span(l.textAt, l.textUnits, 2, end) && l.end == end;
}

Result<std::unique_ptr<Reader>> Reader::open(const QString &path, const FileStamp &stamp)
{
    std::unique_ptr<Reader> r(new Reader);
    // Opened without blocking and never through a link: a FIFO, a device or
    // a link planted at the name is no index.
    RegularFile file = RegularFile::open(path, kMaxFileBytes, FileLinks::Refuse);
    if (!file.isOpen())
        return fileFailure(path, file.reasonText());
    r->m_fd = file.release();
    const off_t size = ::lseek(r->m_fd, 0, SEEK_END);
    Header h{};
    std::vector<char> area(kHeaderArea);
    if (size < off_t(kHeaderArea) || !readAt(r->m_fd, area.data(), kHeaderArea, 0))
        return fileFailure(path, QCoreApplication::translate("IndexFile", "too short"));
    std::memcpy(&h, area.data(), sizeof h);
    if (std::memcmp(h.magic, kMagic, sizeof kMagic) != 0 || h.version != kVersion || h.pathBytes > kMaxPathBytes)
        return fileFailure(path, QCoreApplication::translate("IndexFile", "of another format"));
    if (h.areaHash != areaHash(area))
        return fileFailure(path, QCoreApplication::translate("IndexFile", "damaged header"));
    const QByteArray storedPath(area.data() + sizeof h, h.pathBytes);
    if (!sameStamp(h, stamp) || storedPath != stamp.path.toUtf8().left(h.pathBytes))
        return fileFailure(path, QCoreApplication::translate("IndexFile", "made for another database file"));
    // The header's hash can be recomputed by anyone: every field is checked
    // against the file's size and the other fields before anything is
    // allocated by it.
    const Layout &l = h.layout;
    std::uint64_t expectedSize = 0;
    if (!layoutFits(l) || h.hashCount != (l.end - kHeaderArea + kBlockBytes - 1) / kBlockBytes
        || !span(l.end, h.hashCount, 8, expectedSize) || std::uint64_t(size) != expectedSize)
        return fileFailure(path, QCoreApplication::translate("IndexFile", "damaged (sizes)"));
    r->m_hashes.resize(h.hashCount);
    if (!readAt(r->m_fd, r->m_hashes.data(), h.hashCount * 8, l.end)
        || XXH3_64bits(r->m_hashes.data(), h.hashCount * 8) != h.hashesHash)
        return fileFailure(path, QCoreApplication::translate("IndexFile", "damaged checksums"));
    r->m_size = l.end;
    void *memory = ::mmap(nullptr, r->m_size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (memory == MAP_FAILED)
        return fileFailure(path, QCoreApplication::translate("IndexFile", "no memory to read it"));
    r->m_memory = static_cast<char *>(memory);
    r->m_loaded.assign(h.hashCount, 0);
    r->m_layout = l;
    return r;
}

bool Reader::blockFits(std::uint64_t block, const char *data) const
{
    const std::uint64_t at = kHeaderArea + block * kBlockBytes;
    return XXH3_64bits(data, std::min(kBlockBytes, m_size - at)) == m_hashes[block];
}

bool Reader::loadBlocks(std::uint64_t first, std::uint64_t last)
{
    // Blocks not read yet are read together, one read for each run of them
    // (a long list spans many blocks), and then checked one by one.
    for (std::uint64_t b = first; b <= last;) {
        if (m_loaded[b]) {
            if (m_loaded[b] != 1)
                return false;
            ++b;
            continue;
        }
        std::uint64_t end = b;
        while (end <= last && !m_loaded[end])
            ++end;
        const std::uint64_t at = kHeaderArea + b * kBlockBytes;
        const std::uint64_t bytes = std::min(kHeaderArea + end * kBlockBytes, m_size) - at;
        const bool read = readAt(m_fd, m_memory + at, bytes, at);
        for (; b < end; ++b) {
            m_loaded[b] = read && blockFits(b, m_memory + kHeaderArea + b * kBlockBytes) ? 1 : 2;
            if (m_loaded[b] != 1)
                return false;
        }
    }
    return true;
}

bool Reader::verifyAll() const
{
    // Read a stretch of blocks at a time: small blocks one by one would
    // cost a read each.
    constexpr std::uint64_t kStretch = 256;
    std::vector<char> stretch(kStretch * kBlockBytes);
    for (std::uint64_t b = 0; b < m_hashes.size(); b += kStretch) {
        const std::uint64_t at = kHeaderArea + b * kBlockBytes;
        const std::uint64_t bytes = std::min(kStretch * kBlockBytes, m_size - at);
        if (!readAt(m_fd, stretch.data(), bytes, at))
            return false;
        for (std::uint64_t i = 0; i < kStretch && b + i < m_hashes.size(); ++i)
            if (!blockFits(b + i, stretch.data() + i * kBlockBytes))
                return false;
    }
    return true;
}

const char *Reader::bytes(std::uint64_t offset, std::uint64_t size)
{
    if (offset < kHeaderArea || offset > m_size || size > m_size - offset)
        return nullptr;
    if (size == 0)
        return m_memory + offset;
    std::lock_guard lock(m_mutex);
    const std::uint64_t first = (offset - kHeaderArea) / kBlockBytes;
    const std::uint64_t last = (offset + size - 1 - kHeaderArea) / kBlockBytes;
    return loadBlocks(first, last) ? m_memory + offset : nullptr;
}
}
