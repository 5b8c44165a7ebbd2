#pragma once

#include "utf8rules.h"

#include <cstddef>

// Decodes the character at byte i of p (n bytes) as the like matcher does:
// its length in bytes, and c; a byte that starts no valid sequence is one
// character U+FFFD of one byte.
inline int decodeCharacter(const unsigned char *p, std::size_t i, std::size_t n, char32_t &c)
{
    const unsigned char b = p[i];
    if (b < 0x80) {
        c = b;
        return 1;
    }
    const int len = (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    c = len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    bool valid = len > 0 && i + std::size_t(len) <= n;
    for (int k = 1; valid && k < len; ++k) {
        valid = (p[i + k] & 0xC0) == 0x80;
        c = (c << 6) | (p[i + k] & 0x3F);
    }
    if (!valid || !Utf8::wellFormed(c, len)) {
        c = U'\uFFFD';
        return 1;
    }
    return len;
}
