/*
 * Decodes UTF-8 by lead byte, recording where each character starts.
 */
#include "utf8offsets.h"

#include "utf8rules.h"

void decodeWithOffsets(std::string_view bytes, std::u32string &raw, std::vector<std::size_t> &starts)
{
    raw.clear();
    starts.clear();
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        // Below 0x80 is one byte, 110xxxxx two, 1110xxxx three, 11110xxx four; anything else, such
        // as a stray continuation byte, gets 0.
        const int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool valid = len > 0 && i + std::size_t(len) <= n;
        for (int k = 1; valid && k < len; ++k) {
            valid = (p[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        starts.push_back(i);
        if (!valid || !Utf8::wellFormed(c, len)) {
            raw.push_back(U'\uFFFD');
            // Only one byte is consumed, so each following continuation byte yields its own
            // U+FFFD.
            ++i;
            continue;
        }
        raw.push_back(c);
        i += std::size_t(len);
    }
    starts.push_back(n);
}
