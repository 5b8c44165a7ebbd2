#pragma once

#include "passagecharacters.h"

#include <QStringList>

#include <cstdint>
#include <unordered_map>
#include <vector>

// Where a stretch of text may hold a copy of the passage: the diagonals
// (text index - passage index) around which the text shares enough of the
// passage's pairs of neighbouring counted characters.
struct Band {
    int diagonalLow = 0;
    int diagonalHigh = 0;
};

// The pairs of neighbouring counted characters of a passage, each in every
// combination of the forms its two characters accept, with the passage
// places that hold it.
class PassagePairs {
public:
    explicit PassagePairs(const PassageCharacters &passage);

    // Distinct pairs of the passage as typed (variant forms not counted apart).
    int distinctPairs() const { return m_distinct; }
    // How many of them a record must share to be looked at: a fifth, at
    // least one. An edited copy keeps most pairs; a copy of 60 % of the
    // passage at 70 % alike still keeps about a quarter.
    int neededPairs() const { return std::max(1, m_distinct / 5); }

    // The like patterns "%ab%" of the distinct pairs, for the index (the
    // forms as like sets when forms is true).
    QStringList patterns(bool forms) const;

    // How many distinct passage pairs text shares (stops counting at limit).
    int sharedPairs(const std::u32string &text, int limit) const;

    // A place where text holds a passage pair: its diagonal (text index -
    // passage index) and the pair's number.
    struct Hit {
        int diagonal;
        int pair;
    };
    // Every hit of text, by diagonal.
    std::vector<Hit> hits(const std::u32string &text) const;

    // The bands where at least neededPairs() distinct pairs fall within a
    // few diagonals of each other, among the hits whose diagonal lies in
    // [low, high], widened by a slack on each side and merged where they
    // touch, up to a width of four passage lengths (at least 64).
    std::vector<Band> bands(const std::vector<Hit> &hits, int low, int high) const;

private:
    static std::uint64_t key(char32_t a, char32_t b) { return (std::uint64_t(a) << 32) | b; }
    // The passage pair numbers (0..distinct-1) at passage place j, by pair key.
    struct Place {
        int j;
        int pair;
    };
    const std::vector<Place> *placesOf(char32_t a, char32_t b) const;

    const PassageCharacters &m_passage;
    std::unordered_map<std::uint64_t, std::vector<Place>> m_places;
    std::vector<std::pair<int, int>> m_distinctAt; // a place of each distinct pair (j, j+1)
    int m_distinct = 0;
};
