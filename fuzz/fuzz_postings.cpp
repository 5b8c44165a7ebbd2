// Posting lists read from an index file: any bytes in any list form (a
// bitmap in Roaring's portable form too) decode to a list of ordinals
// below the count they are read for or to "damaged", never read past their
// end, and a list that decodes encodes back to bytes that decode to the
// same list.

#include "postingcodec.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
void check(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "fuzz_postings: %s\n", what);
        std::abort();
    }
}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // The count of records the list is read for: the first two bytes.
    if (size < 2)
        return 0;
    const std::uint32_t limit = 1 + (std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8) * 64;
    // The bytes are copied so that a read past them is a sanitizer report.
    const std::vector<char> bytes(data + 2, data + size);
    const std::optional<Roaring> list = PostingCodec::decode(bytes.data(), bytes.size(), limit);
    if (!list || list->isEmpty())
        return 0;
    std::vector<std::uint32_t> ordinals(list->cardinality());
    list->toUint32Array(ordinals.data());
    for (std::size_t i = 0; i < ordinals.size(); ++i)
        check(ordinals[i] < limit && (i == 0 || ordinals[i - 1] < ordinals[i]), "a list beyond its count or out of order");
    std::string again;
    PostingCodec::encode(ordinals.data(), ordinals.size(), again);
    const std::optional<Roaring> back = PostingCodec::decode(again.data(), again.size(), limit);
    check(back && *back == *list, "a decoded list does not survive encoding");
    return 0;
}
