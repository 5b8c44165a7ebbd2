#pragma once

#include "catalogue.h"
#include "failure.h"
#include "filestamp.h"
#include "indexformat.h"
#include "ownfolder.h"
#include "postingsink.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// The kept index of a collection, one file: a header bound to the
// database's FileStamp, the postings (PostingCodec lists, each followed by
// the places of a placed key, PlaceCodec), the sorted keys
// and their offsets, the catalogue (row ids, the any-term order, titles and
// page paths), and an XXH3 checksum of every 64 KB block. The file is never
// mapped: blocks are read into the program's own memory when first needed
// and checked then, so a damaged file is an error and a file truncated or
// rewritten under the program cannot raise a signal.
namespace IndexFile {

// The name the index of a database is kept under inside a folder.
QString fileNameFor(const FileStamp &stamp);

// Streams an index file as the build hands over postings: written under a
// temporary name beside path and put in place by finish(), so that a
// reader never sees half a file; a writer dropped before finish() (or a
// process interrupted, see ScratchFiles) leaves nothing behind, and the
// next writer in the folder removes what processes that no longer run left.
// The folder must be the program's own (OwnFolder); the temporary file is
// made only as a new file, never through a link, and a link at path is
// replaced, never followed.
class Writer : public PostingSink {
public:
    Writer(QString path, FileStamp stamp);
    ~Writer() override;

    // Failure: the folder is not safe or the file could not be created.
    Status open();
    bool add(TextKeys::Key key, const std::uint32_t *ordinals, std::size_t count, const PlacesView &places) override;
    // Writes the catalogue, the checksums and the header, then renames.
    Status finish(const CatalogueData &catalogue);

private:
    bool write(const void *data, std::size_t bytes);
    bool flushStretch();
    bool writeArray(const void *data, std::size_t bytes); // aligned to 8
    void packKeys(std::vector<std::uint64_t> &directory, std::string &groups) const;

    Failure writeFailure() const;

    QString m_path;
    QByteArray m_name;     // the kept file's name in the folder
    QByteArray m_tempName; // the temporary file's name in the folder
    OwnFolder m_folder;
    int m_scratchSlot = -1;
    FileStamp m_stamp;
    int m_fd = -1;
    bool m_failed = false;
    int m_error = 0; // errno of the first failed write
    std::uint64_t m_written = 0; // bytes past the header area
    // Written a stretch of whole blocks at a time, each block hashed.
    static constexpr std::size_t kWriteBytes = 256 * kBlockBytes;
    std::string m_block;
    std::vector<std::uint64_t> m_blockHashes;
    std::vector<TextKeys::Key> m_keys;
    std::vector<std::uint64_t> m_offsets;
    std::vector<std::uint64_t> m_placeBytes; // per key: how many of its bytes are places
    std::string m_scratch;
};


// The largest index file that is read: an index is a fraction of its
// collection's size; far beyond any collection the file is not an index.
inline constexpr qint64 kMaxFileBytes = qint64(64) << 30;

// True when the sections of l lie one after the other as the writer puts
// them, each of the size its counts give, and the text ends at l.end.
bool layoutFits(const Layout &l);

// An index file opened for reading. Sections are read block by block on
// first use and checked against their checksums.
class Reader {
public:
    ~Reader();

    // Opens the file and checks its header against the stamp. Failure:
    // missing, damaged, of another format or made for another file.
    static Result<std::unique_ptr<Reader>> open(const QString &path, const FileStamp &stamp);

    const Layout &layout() const { return m_layout; }
    // The bytes [offset, offset + size) of the file, read and checked;
    // nullptr when they cannot be read or fail their checksum.
    const char *bytes(std::uint64_t offset, std::uint64_t size);
    std::uint64_t fileSize() const { return m_size; }
    // True when every block of the file reads back and fits its checksum
    // (reads the file once without keeping it).
    bool verifyAll() const;

private:
    Reader() = default;
    bool loadBlocks(std::uint64_t first, std::uint64_t last);
    // Whether data, the bytes of block, fits the block's checksum.
    bool blockFits(std::uint64_t block, const char *data) const;

    int m_fd = -1;
    std::uint64_t m_size = 0;
    Layout m_layout;
    char *m_memory = nullptr; // anonymous memory the size of the file
    std::vector<std::uint64_t> m_hashes;
    std::vector<char> m_loaded; // per block: 0 not read, 1 good, 2 bad
    std::mutex m_mutex;
};
}
