#pragma once

#include "pagetext.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The text of a cut page as UTF-8, for the search's like rules: one stretch
// for each run of text units between two pieces of markup, so that nothing
// found in it crosses a tag. A unit that code page 950 does not map reads as
// U+FFFD, as the search reads a bad byte.
class PageTextUtf8 {
public:
    // A run of text units [first, last).
    using Run = std::pair<qsizetype, qsizetype>;

    // Encodes text's units; nothing of text is referred to afterwards.
    explicit PageTextUtf8(const PageText &text);

    const std::vector<Run> &runs() const { return m_runs; }
    // The UTF-8 of a run.
    std::string_view bytes(const Run &run) const;
    // The unit at byte offset inside the run's bytes (run.second at its end).
    qsizetype unitAt(const Run &run, std::size_t offset) const;

private:
    void append(char16_t c);

    std::string m_utf8;
    std::vector<std::uint32_t> m_byteOf; // where each unit begins in m_utf8; markup takes no byte
    std::vector<Run> m_runs;
};
