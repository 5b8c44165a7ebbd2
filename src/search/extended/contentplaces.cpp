/*
 * Advances one running place through the content, recording it at each offset in turn.
 */
#include "contentplaces.h"

#include "utf8.h"

std::vector<ContentPlace> contentPlaces(std::string_view utf8, const std::vector<std::size_t> &sortedOffsets)
{
    std::vector<ContentPlace> places;
    places.reserve(sortedOffsets.size());
    const std::size_t n = utf8.size();
    ContentPlace here;
    std::size_t i = 0;
    for (const std::size_t offset : sortedOffsets) {
        // An offset past the end records the end's place; a repeated offset records the same
        // place.
        while (i < offset && i < n) {
            const char32_t c = Utf8::next(utf8, i);
            ++here.codePoint;
            here.counted += countsBetween(c) ? 1 : 0;
        }
        places.push_back(here);
    }
    return places;
}
