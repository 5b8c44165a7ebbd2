#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The one rule by which the like matcher, the span finder and the term
// index decode UTF-8: a byte that does not start a well-formed sequence
// (overlong forms, surrogates, values past U+10FFFF, a cut sequence) reads
// as one U+FFFD, as a byte search for a character's own encoding sees it.
namespace Utf8 {

// True when code point c, decoded from a sequence of len bytes (2 to 4; a
// single byte is always well formed), is in its shortest form, no surrogate
// and within Unicode.
constexpr bool wellFormed(char32_t c, int len)
{
    switch (len) {
    case 2:
        return c >= 0x80;
    case 3:
        return c >= 0x800 && !(c >= 0xD800 && c <= 0xDFFF);
    case 4:
        return c >= 0x10000 && c <= 0x10FFFF;
    default:
        return true;
    }
}

// Decodes the code point at bytes[i] (i < bytes.size()) and moves i past it.
inline char32_t next(std::string_view bytes, std::size_t &i)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    const unsigned char b = p[i];
    if (b < 0x80) {
        ++i;
        return b;
    }
    const int len = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    char32_t c = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = len > 0 && i + std::size_t(len) <= n;
    for (int k = 1; valid && k < len; ++k) {
        valid = (p[i + k] & 0xC0) == 0x80;
        c = (c << 6) | (p[i + k] & 0x3F);
    }
    if (!valid || !wellFormed(c, len)) {
        ++i;
        return U'\uFFFD';
    }
    i += std::size_t(len);
    return c;
}

// Decodes a whole value into out (replacing what it held).
void decode(std::string_view bytes, std::u32string &out);

// Decodes a whole value into out and, in starts, the byte offset at which
// each character begins, plus one more entry: the end of the value.
void decodeWithOffsets(std::string_view bytes, std::u32string &out, std::vector<std::size_t> &starts);
}
