/*
 * Writes an index file in one pass and puts it in place with a rename. Writer::open() creates a
 * uniquely named temporary file in the folder, holding back interrupts until the file is listed in
 * ScratchFiles. add() streams each key's encoded postings through a buffer of whole blocks,
 * hashing every block as it goes out. finish() appends the key directory and the catalogue
 * sections, then the block hashes, and last the header area at offset 0, before renaming the
 * temporary file over the kept name. A writer that fails or is dropped removes its temporary file,
 * in finish() or in the destructor.
 */
#include "indexfile.h"

#include <QCoreApplication>

#include "indexfileio.h"
#include "placecodec.h"
#include "postingcodec.h"
#include "scratchfiles.h"
#include "systemerror.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <xxhash.h>

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <csignal>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <numeric>

namespace IndexFile {
namespace {

// False on a failed write, with errno set (0 for a write that took nothing).
bool writeAt(int fd, const void *from, std::uint64_t bytes, std::uint64_t at)
{
    // Loops because pwrite may write fewer bytes than asked; EINTR retries the same call.
    const auto *p = static_cast<const char *>(from);
    while (bytes) {
        const ssize_t n = ::pwrite(fd, p, bytes, off_t(at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = ENOSPC; // a regular file takes nothing only when the disk is full
        if (n <= 0)
            return false;
        p += n;
        at += std::uint64_t(n);
        bytes -= std::uint64_t(n);
    }
    return true;
}

// The header area: the header, the stamp's path, zeros up to the first
// block of postings. Its hash covers every byte of it.
std::vector<char> headerArea(const Header &header, const QByteArray &path)
{
    // The area is zero-filled to kHeaderArea, so the bytes after the path are zeros and the hash
    // always covers the same size.
    std::vector<char> area(kHeaderArea, '\0');
    std::memcpy(area.data(), &header, sizeof header);
    std::memcpy(area.data() + sizeof header, path.constData(), std::size_t(path.size()));
    return area;
}
}

std::uint64_t areaHash(std::vector<char> area)
{
    // area is taken by value, so the caller's copy keeps its hash field. Zeroing that field before
    // hashing lets the result be stored inside the very area it covers.
    std::memset(area.data() + offsetof(Header, areaHash), 0, sizeof(std::uint64_t));
    return XXH3_64bits(area.data(), area.size());
}

std::uint64_t checksum(const void *data, std::size_t bytes)
{
    return XXH3_64bits(data, bytes);
}

QString fileNameFor(const FileStamp &stamp)
{
    // The name depends only on the database path, as the first 16 hex digits of its SHA-1, so one
    // path always maps to the same file name.
    const QByteArray hash = QCryptographicHash::hash(stamp.path.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("tamvex-index-%1.idx").arg(QString::fromLatin1(hash));
}

Writer::Writer(QString path, FileStamp stamp) : m_path(std::move(path)), m_stamp(std::move(stamp)) {}

Writer::~Writer()
{
    // A descriptor still open means finish() never closed it: the partial file is closed and
    // removed.
    if (m_fd >= 0) {
        ::close(m_fd);
        ::unlinkat(m_folder.descriptor(), m_tempName.constData(), 0);
    }
    // finish() removes the listing itself and sets the slot to -1 before the destructor runs.
    ScratchFiles::remove(m_scratchSlot);
}

namespace {
// The temporary names are "<kept name>.<pid>.<n>.part".
constexpr char kPartSuffix[] = ".part";

// Removes the temporary files that processes no longer running left in the
// folder (killed during a build); another live build's file is left alone.
void removeStaleParts(int folder)
{
    const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith("tamvex-index-") || !name.endsWith(kPartSuffix))
            continue;
        // For example, tamvex-index-ab12.idx.4242.0.part splits into tamvex-index-ab12, idx, 4242,
        // 0 and part, so the process number is the third piece.
        const QList<QByteArray> parts = name.split('.');
        // tamvex-index-<h> . idx . <pid> [. <n>] . part
        if (parts.size() < 4 || parts.at(1) != "idx")
            continue;
        bool number = false;
        const pid_t pid = pid_t(parts.at(2).toLong(&number));
        // Only ESRCH shows the process is gone; a process that exists but cannot be signalled
        // (EPERM) keeps its file.
        if (number && pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH)
            ::unlinkat(folder, entry->d_name, 0);
    }
    ::closedir(dir);
}
}

Status Writer::open()
{
    const QFileInfo kept(m_path);
    m_folder = OwnFolder::open(kept.path());
    if (!m_folder.isOpen())
        return Failure{FailureNumber::PathAccess, m_folder.failure()};
    // Leftovers are cleared before a new file is made, so files from killed builds do not pile up.
    removeStaleParts(m_folder.descriptor());
    m_name = QFile::encodeName(kept.fileName());
    // An interrupt between making the file and listing it as scratch would
    // leave it behind: the two happen with SIGINT and SIGTERM held back.
    sigset_t interrupts, before;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &interrupts, &before);
    // Only a new file, never through a link: a name taken (by a link planted
    // for this process's number, say) is passed over for the next.
    for (int n = 0; n < 1000 && m_fd < 0; ++n) {
        m_tempName = m_name + '.' + QByteArray::number(::getpid()) + '.' + QByteArray::number(n) + kPartSuffix;
        m_fd = ::openat(m_folder.descriptor(), m_tempName.constData(),
                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // EEXIST moves on to the next number; any other error ends the search at once.
        if (m_fd < 0 && errno != EEXIST)
            break;
    }
    // errno is taken right after the last openat, before the calls below; after 1000 taken names
    // it is EEXIST.
    const int openError = errno;
    if (m_fd >= 0)
        m_scratchSlot = ScratchFiles::add(QFile::encodeName(kept.absolutePath()) + '/' + m_tempName);
    // Interrupts are let through again only once the file is listed for removal.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    if (m_fd < 0)
        return fileFailure(m_path,
                           QCoreApplication::translate("IndexFile", "cannot be created (%1)").arg(systemErrorText(openError)));
    m_block.reserve(kWriteBytes);
    return {};
}

Failure Writer::writeFailure() const
{
    return fileFailure(m_path, QCoreApplication::translate("IndexFile", "cannot be written (%1)").arg(systemErrorText(m_error)));
}

bool Writer::flushStretch()
{
    if (m_block.empty())
        return true;
    // Hashes each kBlockBytes slice. Every stretch but the last is exactly kWriteBytes, so only
    // the final flush from finish() can end in a short block, and block i lies at kHeaderArea + i
    // * kBlockBytes.
    for (std::size_t at = 0; at < m_block.size(); at += kBlockBytes)
        m_blockHashes.push_back(XXH3_64bits(m_block.data() + at, std::min<std::size_t>(kBlockBytes, m_block.size() - at)));
    // m_written already counts the buffered bytes, so the stretch starts m_block.size() back: with
    // 300 written and 100 buffered, it goes at kHeaderArea + 200.
    const bool ok = writeAt(m_fd, m_block.data(), m_block.size(), kHeaderArea + m_written - m_block.size());
    m_block.clear();
    return ok;
}

bool Writer::write(const void *data, std::size_t bytes)
{
    const auto *p = static_cast<const char *>(data);
    while (bytes && !m_failed) {
        const std::size_t room = std::min<std::size_t>(bytes, kWriteBytes - m_block.size());
        m_block.append(p, room);
        m_written += room;
        p += room;
        bytes -= room;
        // The buffer is written only when full, which keeps stretches aligned to blocks. A failure
        // sticks in m_failed, and m_error keeps the first errno.
        if (m_block.size() == kWriteBytes && !flushStretch()) {
            m_failed = true;
            m_error = errno;
        }
    }
    return !m_failed;
}

bool Writer::writeArray(const void *data, std::size_t bytes)
{
    static const char zeros[8] = {};
    // Pads the bytes past the header area to a multiple of 8: with 13 written, 3 zero bytes go
    // first.
    const std::size_t pad = (8 - m_written % 8) % 8;
    return write(zeros, pad) && write(data, bytes);
}

bool Writer::add(TextKeys::Key key, const std::uint32_t *ordinals, std::size_t count, const PlacesView &places)
{
    if (m_fd < 0 || m_failed)
        return false;
    m_keys.push_back(key);
    // Offsets are absolute file positions. finish() adds one more past the last entry, so each
    // entry's length is the difference between neighbours.
    m_offsets.push_back(kHeaderArea + m_written);
    m_scratch.clear();
    PostingCodec::encode(ordinals, count, m_scratch);
    const std::size_t postingBytes = m_scratch.size();
    if (!places.empty())
        PlaceCodec::encode(places, count, m_scratch);
    m_placeBytes.push_back(m_scratch.size() - postingBytes);
    return write(m_scratch.data(), m_scratch.size());
}

void Writer::packKeys(std::vector<std::uint64_t> &directory, std::string &groups) const
{
    const std::size_t n = m_keys.size();
    // Each group of kKeyGroup keys gets a directory triple: its first key, that key's offset, and
    // where the group's bytes start in groups.
    for (std::size_t first = 0; first < n; first += kKeyGroup) {
        directory.insert(directory.end(), {m_keys[first], m_offsets[first], std::uint64_t(groups.size())});
        for (std::size_t i = first; i < std::min<std::size_t>(n, first + kKeyGroup); ++i) {
            // The group's first key is already in the directory, so only the keys after it are
            // stored as differences.
            if (i > first)
                Varint::append(groups, m_keys[i] - m_keys[i - 1]);
            // Reads m_offsets[i + 1] even for the last key, which relies on finish() pushing the
            // end offset first.
            Varint::append(groups, m_offsets[i + 1] - m_offsets[i]);
            Varint::append(groups, m_placeBytes[i]);
        }
    }
}

Status Writer::finish(const CatalogueData &catalogue)
{
    if (m_fd < 0 || m_failed)
        return writeFailure();
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.version = kVersion;
    Layout &l = h.layout;
    l.records = catalogue.size();
    l.keys = m_keys.size();
    l.postingsAt = kHeaderArea;
    // Must come before packKeys(), which reads this end offset.
    m_offsets.push_back(kHeaderArea + m_written);
    // The any-term statement lists rows in row id order: ordinals by row id.
    std::vector<std::uint32_t> byRowid(catalogue.size());
    std::iota(byRowid.begin(), byRowid.end(), 0u);
    std::sort(byRowid.begin(), byRowid.end(),
              [&](std::uint32_t a, std::uint32_t b) { return catalogue.rowids[a] < catalogue.rowids[b]; });
    // Pads first, so each section starts 8-aligned past the header area, and records that start in
    // the layout before its bytes go out.
    const auto section = [&](std::uint64_t &at, const void *data, std::size_t bytes) {
        const bool ok = writeArray(nullptr, 0);
        at = kHeaderArea + m_written;
        return ok && write(data, bytes);
    };
    std::vector<std::uint64_t> directory;
    std::string groups;
    packKeys(directory, groups);
    l.groupBytes = groups.size();
    // The && chain stops at the first failed section; the closing flushStretch() writes the final,
    // possibly short, stretch.
    bool ok = section(l.keysAt, directory.data(), directory.size() * 8)
        && section(l.groupsAt, groups.data(), groups.size())
        && section(l.rowidsAt, catalogue.rowids.data(), catalogue.rowids.size() * 8)
        && section(l.rowidOrderAt, byRowid.data(), byRowid.size() * 4)
        && section(l.textOffsetsAt, catalogue.offsets.data(), catalogue.offsets.size() * 8)
        && section(l.textAt, catalogue.text.data(), catalogue.text.size() * 2) && flushStretch();
    l.textUnits = catalogue.text.size();
    l.end = kHeaderArea + m_written;
    h.device = m_stamp.device;
    h.inode = m_stamp.inode;
    h.size = m_stamp.size;
    h.modifiedNs = m_stamp.modifiedNs;
    h.changedNs = m_stamp.changedNs;
    h.headHash = m_stamp.headHash;
    const QByteArray path = m_stamp.path.toUtf8();
    // The stored path is capped at kMaxPathBytes, and the header records how many bytes were kept.
    h.pathBytes = std::uint32_t(std::min<qsizetype>(path.size(), kMaxPathBytes));
    h.hashCount = m_blockHashes.size();
    // The list of hashes lies outside the hashed blocks, so it gets a hash of its own in the
    // header.
    h.hashesHash = XXH3_64bits(m_blockHashes.data(), m_blockHashes.size() * 8);
    const QByteArray storedPath = path.left(h.pathBytes);
    // areaHash stays zero while the area is built and hashed; the header is then copied in again
    // with the hash set.
    h.areaHash = 0;
    std::vector<char> area = headerArea(h, storedPath);
    h.areaHash = areaHash(area);
    std::memcpy(area.data(), &h, sizeof h);
    // The hashes go right after l.end, and the header area is written last, once every other byte
    // is in the file.
    ok = ok && writeAt(m_fd, m_blockHashes.data(), m_blockHashes.size() * 8, l.end)
        && writeAt(m_fd, area.data(), area.size(), 0);
    // Keeps the errno of the first failure, so an error recorded by write() is not overwritten by
    // a later one.
    if (!ok && !m_error)
        m_error = errno;
    // close can report a deferred write error; it counts only when nothing failed before.
    if (::close(m_fd) != 0 && ok) {
        ok = false;
        m_error = errno;
    }
    // Setting -1 stops the destructor from closing or unlinking the file a second time.
    m_fd = -1;
    // The rename replaces whatever has the kept name, a link included,
    // without following it.
    const int folder = m_folder.descriptor();
    // Both names are in the same folder, so the rename replaces the kept file in one step and a
    // reader sees either the old file or the new one.
    if (ok && ::renameat(folder, m_tempName.constData(), folder, m_name.constData()) != 0) {
        ok = false;
        m_error = errno;
    }
    // On any failure the temporary file is removed here rather than left for removeStaleParts.
    if (!ok)
        ::unlinkat(folder, m_tempName.constData(), 0);
    ScratchFiles::remove(m_scratchSlot);
    m_scratchSlot = -1;
    return ok ? Status() : Status(writeFailure());
}
}
