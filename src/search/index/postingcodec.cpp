/*
 * Encodes an ascending, unique list of 32-bit ordinals in one of three tagged forms and decodes it
 * back into a Roaring bitmap. encode picks the form by count and size. Under kRiceFrom ordinals it
 * writes varint gaps, and under kBitmapFrom it writes Rice-coded gaps. From kBitmapFrom on it
 * writes whichever of Rice and a run-optimised portable bitmap is smaller. decode dispatches on
 * the first byte, and each decoder returns nullopt for truncated or malformed bytes; any list
 * whose largest ordinal is at or beyond limit is then rejected. The Rice writer and reader share
 * one bit order: least significant bit of each byte first.
 */
#include "postingcodec.h"

#include "portablebitmap.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace PostingCodec {
namespace {
// The first byte of every encoded list; decode returns nullopt for any other tag byte.
constexpr char kGaps = 0;
constexpr char kBitmap = 1;
constexpr char kRice = 2;
}

namespace {
// Counts the bytes Varint::append writes for v, one per 7 bits: 127 takes 1, 128 takes 2, 16384
// takes 3.
std::size_t varintBytes(std::uint64_t v)
{
    std::size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

// Tag, count, then each ordinal minus the one before, the first minus zero: ordinals 5, 9, 300
// become gaps 5, 4, 291.
void appendGaps(const std::uint32_t *ordinals, std::size_t count, std::string &out)
{
    out.push_back(kGaps);
    Varint::append(out, count);
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Varint::append(out, ordinals[i] - previous);
        previous = ordinals[i];
    }
}
}

namespace {
// Rice coding of the gaps (each gap minus one, as a unary quotient of
// 2^shift and shift low bits): close to the entropy of gaps that are about
// 2^shift, where a varint spends whole bytes.
int riceShift(const std::uint32_t *ordinals, std::size_t count)
{
    // The mean gap over 0..last. For ten ordinals ending at 999, span is 1000 and mean 100, so the
    // loop stops at shift 6 (64 <= 100 < 128). count is never zero here, since encode calls this
    // only from kRiceFrom on.
    const std::uint64_t span = std::uint64_t(ordinals[count - 1]) + 1;
    const std::uint64_t mean = std::max<std::uint64_t>(1, span / count);
    int shift = 0;
    while (shift < 31 && (std::uint64_t(1) << (shift + 1)) <= mean)
        ++shift;
    return shift;
}

// Gives the exact length of the stream appendRice writes. Each ordinal costs its unary quotient,
// one closing zero and shift remainder bits. The first gap is the ordinal plus one, so gap - 1 is
// the ordinal itself: ordinal 200 with shift 6 costs 3 + 1 + 6 = 10 bits.
std::size_t riceBits(const std::uint32_t *ordinals, std::size_t count, int shift)
{
    std::size_t bits = 0;
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t gap = std::uint64_t(ordinals[i]) + 1 - previous; // >= 1
        bits += ((gap - 1) >> shift) + 1 + std::size_t(shift);
        previous = std::uint64_t(ordinals[i]) + 1;
    }
    return bits;
}

void appendRice(const std::uint32_t *ordinals, std::size_t count, int shift, std::string &out)
{
    out.push_back(kRice);
    Varint::append(out, count);
    out.push_back(char(shift));
    std::uint64_t buffer = 0;
    int filled = 0;
    // Packs the low bits of value into the stream, least significant first, and emits each byte
    // once it is full, so at most 7 bits wait between calls.
    const auto put = [&](std::uint64_t value, int bits) {
        while (bits > 0) {
            const int take = std::min(bits, 64 - filled);
            const std::uint64_t part = take == 64 ? value : value & ((std::uint64_t(1) << take) - 1);
            buffer |= part << filled;
            filled += take;
            value = take == 64 ? 0 : value >> take;
            bits -= take;
            while (filled >= 8) {
                out.push_back(char(buffer & 0xFF));
                buffer >>= 8;
                filled -= 8;
            }
        }
    };
    std::uint64_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t gap = std::uint64_t(ordinals[i]) + 1 - previous;
        // Ones go out at most 32 per put, which keeps the shift that builds the mask below 64 for
        // a quotient of any size.
        for (std::uint64_t q = (gap - 1) >> shift; q > 0; q -= std::min<std::uint64_t>(q, 32))
            put((std::uint64_t(1) << std::min<std::uint64_t>(q, 32)) - 1, int(std::min<std::uint64_t>(q, 32)));
        put(0, 1);
        put((gap - 1) & ((std::uint64_t(1) << shift) - 1), shift);
        previous = std::uint64_t(ordinals[i]) + 1;
    }
    // The last partial byte is padded with zero bits; the reader stops after count values and
    // never decodes them.
    if (filled > 0)
        out.push_back(char(buffer & 0xFF));
}

std::optional<Roaring> decodeRice(const std::uint8_t *p, const std::uint8_t *end)
{
    std::uint64_t count = 0;
    // Each ordinal takes at least one bit, its closing zero, so a count above the remaining bits
    // is rejected before reserve can allocate for it. p < end requires the shift byte.
    if (!Varint::readWithin(p, end, count) || p >= end || count > std::uint64_t(end - p) * 8)
        return std::nullopt;
    const int shift = *p++;
    if (shift > 31)
        return std::nullopt;
    const std::size_t bytes = std::size_t(end - p);
    const std::uint64_t totalBits = std::uint64_t(bytes) * 8;
    std::uint64_t at = 0;
    // The 57 bits from bit `at` on, least significant first, zeros past the
    // end: a word at a time instead of a bit.
    const auto bitsAt = [&](std::uint64_t from) {
        const std::size_t byte = std::size_t(from >> 3);
        std::uint64_t word = 0;
        if (byte + 8 <= bytes) {
            std::memcpy(&word, p + byte, 8);
        } else {
            for (std::size_t k = 0; byte + k < bytes; ++k)
                word |= std::uint64_t(p[byte + k]) << (8 * k);
        }
        // 57 because from & 7 can drop up to 7 of the 64 loaded bits, which leaves 57 that are
        // always valid.
        return (word >> (from & 7)) & ((std::uint64_t(1) << 57) - 1);
    };
    std::vector<std::uint32_t> values;
    values.reserve(count);
    std::uint64_t previous = 0;
    const std::uint64_t mask = (std::uint64_t(1) << shift) - 1;
    for (std::uint64_t i = 0; i < count; ++i) {
        // Mostly the quotient, its closing zero and the remainder lie in one
        // word: read once.
        const std::uint64_t word = bitsAt(at);
        const int ones = std::countr_one(word);
        // ones is at most 57 because bitsAt masks the rest. A run of 57 ones may go on past the
        // word, so that case always takes the slow path, as does a code that would run past
        // totalBits.
        if (ones + 1 + shift <= 57 && at + std::uint64_t(ones + 1 + shift) <= totalBits) {
            const std::uint64_t value = previous + (std::uint64_t(ones) << shift) + ((word >> (ones + 1)) & mask);
            if (value > UINT32_MAX)
                return std::nullopt;
            values.push_back(std::uint32_t(value));
            // previous is kept one past the last ordinal, as in appendRice, so each decoded
            // ordinal is strictly greater than the one before.
            previous = value + 1;
            at += std::uint64_t(ones + 1 + shift);
            continue;
        }
        // The unary quotient: ones up to a zero or the end.
        std::uint64_t q = 0;
        // Each full 57-bit chunk of ones adds to the quotient. Bits past the end read as zero, so
        // the loop stops at totalBits at the latest, and at is clamped back to it.
        for (int ones = 57; ones == 57 && at < totalBits;) {
            ones = std::countr_one(bitsAt(at));
            q += std::uint64_t(ones);
            at += std::uint64_t(ones);
        }
        at = std::min(at, totalBits);
        if (at + 1 + std::uint64_t(shift) > totalBits)
            return std::nullopt;
        ++at; // the closing zero
        const std::uint64_t r = bitsAt(at) & mask;
        at += std::uint64_t(shift);
        const std::uint64_t value = previous + (q << shift) + r; // ordinal = previous + gap - 1
        if (value > UINT32_MAX)
            return std::nullopt;
        values.push_back(std::uint32_t(value));
        previous = value + 1;
    }
    Roaring bitmap;
    bitmap.addMany(values.size(), values.data());
    return bitmap;
}
}

void encode(const std::uint32_t *ordinals, std::size_t count, std::string &out)
{
    if (count < kRiceFrom)
        return appendGaps(ordinals, count, out);
    // Rice-coded gaps, or a bitmap where that is smaller (dense lists).
    const int shift = riceShift(ordinals, count);
    // The 2 counts the tag byte and the shift byte.
    const std::size_t riceBytes = 2 + varintBytes(count) + (riceBits(ordinals, count, shift) + 7) / 8;
    if (count < kBitmapFrom)
        return appendRice(ordinals, count, shift, out);
    Roaring bitmap;
    bitmap.addMany(count, ordinals);
    bitmap.runOptimize();
    const std::size_t bitmapBytes = bitmap.getSizeInBytes(true);
    // bitmapBytes leaves out the bitmap's tag byte, hence the +1; on a tie Rice is kept.
    if (riceBytes <= bitmapBytes + 1)
        return appendRice(ordinals, count, shift, out);
    // The portable bitmap is written in place after its tag, into space sized by
    // getSizeInBytes(true).
    const std::size_t at = out.size();
    out.push_back(kBitmap);
    out.resize(at + 1 + bitmapBytes);
    bitmap.write(out.data() + at + 1, true);
}

namespace {
std::optional<Roaring> decodeGaps(const char *bytes, std::size_t size)
{
    const auto *p = reinterpret_cast<const std::uint8_t *>(bytes + 1);
    const auto *end = reinterpret_cast<const std::uint8_t *>(bytes + size);
    // A varint never runs past the list's last byte: its high bit is clear.
    if (static_cast<std::uint8_t>(bytes[size - 1]) & 0x80)
        return std::nullopt;
    std::uint64_t count = 0;
    // Each gap varint takes at least one byte, so a larger count fails before reserve.
    if (!Varint::readWithin(p, end, count) || count > std::uint64_t(end - p))
        return std::nullopt;
    std::vector<std::uint32_t> values;
    values.reserve(count);
    std::uint64_t value = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (p >= end)
            return std::nullopt;
        std::uint64_t gap = 0;
        if (!Varint::readWithin(p, end, gap))
            return std::nullopt;
        value += gap;
        if (value > UINT32_MAX)
            return std::nullopt;
        values.push_back(std::uint32_t(value));
    }
    Roaring bitmap;
    bitmap.addMany(values.size(), values.data());
    return bitmap;
}
}

std::optional<Roaring> decode(const char *bytes, std::size_t size, std::uint64_t limit)
{
    if (size == 0)
        return std::nullopt;
    std::optional<Roaring> list;
    // An unknown tag leaves list unset, so nullopt is returned.
    if (bytes[0] == kBitmap)
        list = readPortableBitmap(bytes + 1, size - 1, limit);
    else if (bytes[0] == kRice)
        list = decodeRice(reinterpret_cast<const std::uint8_t *>(bytes + 1), reinterpret_cast<const std::uint8_t *>(bytes + size));
    else if (bytes[0] == kGaps)
        list = decodeGaps(bytes, size);
    if (list && !list->isEmpty() && list->maximum() >= limit)
        return std::nullopt;
    return list;
}
}
