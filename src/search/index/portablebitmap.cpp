#include "portablebitmap.h"

#include <vector>

namespace {
// The form's two cookies: with a flag per container telling runs, or
// without runs (then the count of containers follows).
constexpr std::uint32_t kCookieWithRuns = 12347;
constexpr std::uint32_t kCookieNoRuns = 12346;
// A container of more values is a bitset of 2^16 bits, else an array.
constexpr std::uint32_t kArrayMost = 4096;
// The form with runs states each container's offset from this many on.
constexpr std::uint32_t kOffsetsFrom = 4;
constexpr std::size_t kBitsetBytes = 8192;

// Little-endian fields read from the front of a byte range.
class Fields {
public:
    Fields(const char *bytes, std::size_t size)
        : m_at(reinterpret_cast<const std::uint8_t *>(bytes)), m_end(m_at + size)
    {
    }
    // The next n bytes, or nullptr when fewer are left.
    const std::uint8_t *take(std::size_t n)
    {
        if (std::size_t(m_end - m_at) < n)
            return nullptr;
        const std::uint8_t *at = m_at;
        m_at += n;
        return at;
    }
    bool atEnd() const { return m_at == m_end; }

private:
    const std::uint8_t *m_at;
    const std::uint8_t *m_end;
};

std::uint32_t le16(const std::uint8_t *p) { return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8; }
std::uint32_t le32(const std::uint8_t *p) { return le16(p) | le16(p + 2) << 16; }
std::uint64_t le64(const std::uint8_t *p) { return std::uint64_t(le32(p)) | std::uint64_t(le32(p + 4)) << 32; }

// What one container held: how many values, and the largest.
struct Container {
    std::uint64_t count = 0;
    std::uint64_t largest = 0;
};

// Each reads one container's values (their low 16 bits; base holds the
// key) into out and tells what it held; false when it is malformed.
bool readRuns(Fields &in, std::uint64_t base, Roaring &out, Container &c)
{
    const std::uint8_t *head = in.take(2);
    const std::uint8_t *runs = head ? in.take(std::size_t(le16(head)) * 4) : nullptr;
    if (!runs)
        return false;
    std::uint64_t least = 0; // where the next run may start
    for (std::uint32_t r = 0, n = le16(head); r < n; ++r) {
        const std::uint64_t start = le16(runs + 4 * r), length = le16(runs + 4 * r + 2);
        if (start < least || start + length > 0xFFFF)
            return false;
        out.addRange(base + start, base + start + length + 1);
        c.count += length + 1;
        c.largest = base + start + length;
        least = start + length + 1;
    }
    return true;
}

bool readBitset(Fields &in, std::uint64_t base, Roaring &out, Container &c, std::vector<std::uint32_t> &values)
{
    const std::uint8_t *words = in.take(kBitsetBytes);
    if (!words)
        return false;
    values.clear();
    for (std::uint32_t w = 0; w < kBitsetBytes / 8; ++w)
        for (std::uint64_t bits = le64(words + 8 * w); bits; bits &= bits - 1)
            values.push_back(std::uint32_t(base + 64 * w + std::uint32_t(__builtin_ctzll(bits))));
    out.addMany(values.size(), values.data());
    c.count = values.size();
    c.largest = values.empty() ? 0 : values.back();
    return true;
}

bool readArray(Fields &in, std::uint64_t base, std::uint32_t cardinality, Roaring &out, Container &c,
               std::vector<std::uint32_t> &values)
{
    const std::uint8_t *items = in.take(std::size_t(cardinality) * 2);
    if (!items)
        return false;
    values.clear();
    for (std::uint32_t i = 0; i < cardinality; ++i) {
        const std::uint32_t low = le16(items + 2 * i);
        if (i > 0 && low <= values.back() - base)
            return false;
        values.push_back(std::uint32_t(base + low));
    }
    out.addMany(values.size(), values.data());
    c.count = cardinality;
    c.largest = values.back();
    return true;
}
}

std::optional<Roaring> readPortableBitmap(const char *bytes, std::size_t size, std::uint64_t limit)
{
    Fields in(bytes, size);
    const std::uint8_t *cookie = in.take(4);
    if (!cookie)
        return std::nullopt;
    std::uint32_t count = 0;
    const std::uint8_t *runFlags = nullptr;
    if ((le32(cookie) & 0xFFFF) == kCookieWithRuns) {
        count = (le32(cookie) >> 16) + 1;
        if (!(runFlags = in.take((count + 7) / 8)))
            return std::nullopt;
    } else if (le32(cookie) == kCookieNoRuns) {
        const std::uint8_t *n = in.take(4);
        if (!n || (count = le32(n)) > 0x10000)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    const std::uint8_t *keys = in.take(std::size_t(count) * 4);
    // The offsets only repeat what the containers' sizes say.
    if (!keys || ((!runFlags || count >= kOffsetsFrom) && !in.take(std::size_t(count) * 4)))
        return std::nullopt;
    Roaring out;
    std::vector<std::uint32_t> values;
    std::int64_t previousKey = -1;
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t key = le16(keys + 4 * i), cardinality = le16(keys + 4 * i + 2) + 1;
        if (std::int64_t(key) <= previousKey)
            return std::nullopt;
        previousKey = key;
        const std::uint64_t base = std::uint64_t(key) << 16;
        Container c;
        const bool read = runFlags && (runFlags[i / 8] >> (i % 8) & 1) ? readRuns(in, base, out, c)
            : cardinality > kArrayMost                                 ? readBitset(in, base, out, c, values)
                                                                       : readArray(in, base, cardinality, out, c, values);
        if (!read || c.count != cardinality || c.largest >= limit)
            return std::nullopt;
    }
    if (!in.atEnd())
        return std::nullopt;
    out.runOptimize();
    return out;
}
