#pragma once

#include <string>
#include <string_view>
#include <vector>

// Decodes UTF-8 as the like matcher does (one U+FFFD for each byte that
// starts no valid sequence) and keeps where each character begins; starts
// holds one more entry, the end of the text. Code point i of the text is
// raw[i], and its bytes are [starts[i], starts[i + 1]).
void decodeWithOffsets(std::string_view bytes, std::u32string &raw, std::vector<std::size_t> &starts);
