#include "utf8.h"

namespace Utf8 {

void decode(std::string_view bytes, std::u32string &out)
{
    // Written by index into a buffer sized once: no growth test per sign.
    out.resize(bytes.size());
    char32_t *to = out.data();
    for (std::size_t i = 0; i < bytes.size();)
        *to++ = next(bytes, i);
    out.resize(std::size_t(to - out.data()));
}

void decodeWithOffsets(std::string_view bytes, std::u32string &out, std::vector<std::size_t> &starts)
{
    out.clear();
    starts.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        starts.push_back(i);
        out.push_back(next(bytes, i));
    }
    starts.push_back(bytes.size());
}
}
