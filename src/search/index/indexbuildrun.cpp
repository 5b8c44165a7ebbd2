/*
 * Decodes one run written by IndexBuildRun::encode, either from memory or through a buffer that
 * pread fills from a file. advance() walks from key entry to key entry, adding each coded
 * difference to the running key and skipping whatever ordinals were left unread. appendOrdinals()
 * instead consumes the current key's ordinals and places, adding the run's base to each ordinal.
 * ensure() keeps a whole varint buffered before readVarint() runs. Any read or decoding fault sets
 * m_failed, after which every advance() returns false.
 */
#include "indexbuildrun.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {
// A 64-bit value at 7 bits a byte takes at most 10 bytes, so asking ensure() for this many keeps
// readVarint() from running out of buffered bytes partway through a value, except at the true end
// of the run.
constexpr std::size_t kLongestVarint = 10;
}

RunCursor::RunCursor(const std::uint8_t *begin, const std::uint8_t *end, TextKeys::Key previous, std::uint32_t base,
                     TextKeys::Key bound)
    : m_p(begin), m_end(end), m_base(base), m_bound(bound), m_key(previous)
{
}

// The buffer is the run's size, but at least 40 bytes so that advance()'s 20-byte ensure fits, and
// at most bufferBytes (or 40 if that is smaller). With 64 KB bufferBytes, a 1 MB run gets 64 KB
// and a 12-byte run gets 40.
RunCursor::RunCursor(int fd, std::uint64_t offset, std::uint64_t size, TextKeys::Key previous, std::uint32_t base,
                     TextKeys::Key bound, std::size_t bufferBytes)
    : m_fd(fd), m_fileNext(offset), m_fileEnd(offset + size),
      m_buffer(std::size_t(std::clamp<std::uint64_t>(size, 4 * kLongestVarint, std::max(bufferBytes, 4 * kLongestVarint)))),
      m_base(base), m_bound(bound), m_key(previous)
{
    m_p = m_end = m_buffer.data();
}

bool RunCursor::ensure(std::size_t bytes)
{
    // Nothing is read when enough bytes are buffered, when the cursor reads memory, or when the
    // file range is used up; the result then only tells whether any byte is left, so a short tail
    // at the end still decodes.
    if (std::size_t(m_end - m_p) >= bytes || m_fd < 0 || m_fileNext == m_fileEnd)
        return m_p < m_end;
    const std::size_t kept = std::size_t(m_end - m_p);
    // Unread bytes move to the buffer's front so the refill lands after them.
    std::memmove(m_buffer.data(), m_p, kept);
    m_p = m_buffer.data();
    m_end = m_p + kept;
    // Fills the rest of the buffer, but never past the run's end in the file.
    const std::size_t want = std::size_t(std::min<std::uint64_t>(m_buffer.size() - kept, m_fileEnd - m_fileNext));
    for (std::size_t got = 0; got < want;) {
        const ssize_t n = ::pread(m_fd, m_buffer.data() + kept + got, want - got, off_t(m_fileNext + got));
        if (n < 0 && errno == EINTR)
            continue;
        // A zero-byte read means the file ended before m_fileEnd, which counts as a failure just
        // like an error.
        if (n <= 0) {
            m_failed = true;
            return false;
        }
        got += std::size_t(n);
    }
    m_fileNext += want;
    m_end += want;
    return true;
}

std::uint64_t RunCursor::readVarint()
{
    std::uint64_t v = 0;
    for (int shift = 0; m_p < m_end && shift < 64; shift += 7) {
        const std::uint8_t b = *m_p++;
        v |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
    }
    m_failed = true; // cut short: a damaged scratch file
    return v;
}

bool RunCursor::advance()
{
    if (m_count)
        skipOrdinals();
    if (m_failed || !ensure(2 * kLongestVarint))
        return false;
    m_key += readVarint();
    m_count = readVarint();
    // A key at or past the bound ends the cursor even though bytes remain; its entry has already
    // been read, so key() still reports it.
    return !m_failed && m_key < m_bound;
}

bool RunCursor::seek(TextKeys::Key from)
{
    bool more = advance();
    while (more && m_key < from)
        more = advance();
    return more;
}

bool RunCursor::next(std::uint64_t &v)
{
    // Refills only when less than a whole varint is buffered, so the buffer is not moved for every
    // value.
    if (std::size_t(m_end - m_p) < kLongestVarint && !ensure(kLongestVarint)) {
        m_failed = true;
        return false;
    }
    v = readVarint();
    return !m_failed;
}

void RunCursor::skipOrdinals()
{
    const bool withPlaces = TextKeys::placed(m_key);
    std::uint64_t v = 0;
    // Each ordinal of a placed key is followed by its place count and its places, which are read
    // and dropped as well.
    for (; m_count > 0 && next(v); --m_count) {
        std::uint64_t n = 0;
        if (withPlaces && next(n))
            for (; n > 0 && next(v); --n) {
            }
    }
}

bool RunCursor::appendOrdinals(std::vector<std::uint32_t> &out, std::size_t keyStart, PlaceLists &places)
{
    const bool withPlaces = TextKeys::placed(m_key);
    const std::size_t start = out.size();
    out.resize(start + std::size_t(m_count));
    std::uint32_t *to = out.data() + start;
    std::size_t written = 0;
    std::uint32_t ordinal = 0;
    for (std::uint64_t n = 0; n < m_count; ++n) {
        if (std::size_t(m_end - m_p) < kLongestVarint && !ensure(kLongestVarint)) {
            m_failed = true;
            break;
        }
        // Gaps are mostly below 128: one byte.
        const std::uint8_t b = *m_p;
        if (b < 0x80) {
            ++m_p;
            ordinal += b;
        } else {
            ordinal += std::uint32_t(readVarint());
        }
        const std::uint32_t global = m_base + ordinal;
        // If this run's first ordinal equals the last one already in this key's list, it is the
        // same record continued from an earlier run. The ordinal is not repeated, and its places
        // extend that entry. Example: the list ends in 57, the base is 50 and the first gap is 7,
        // giving 57, so the two are merged.
        const bool goesOn = n == 0 && start > keyStart && out[start - 1] == global;
        if (!goesOn)
            to[written++] = global;
        if (withPlaces) {
            std::uint64_t count = 0, gap = 0;
            if (!next(count))
                break;
            std::uint32_t at = 0;
            for (; count > 0 && next(gap); --count) {
                at += std::uint32_t(gap);
                places.values.push_back(at);
            }
            if (m_failed)
                break;
        }
        if (goesOn)
            places.ends.back() = std::uint32_t(places.values.size());
        else
            places.ends.push_back(std::uint32_t(places.values.size()));
    }
    out.resize(start + written);
    // Marks the ordinals as consumed so the next advance() has nothing to skip.
    m_count = 0;
    return !m_failed;
}
