#pragma once

#include "parallel.h"
#include "passagecharacters.h"
#include "passagepairs.h"

#include <roaring/roaring.hh>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

class CollectionIndex;
class VariantTable;

// What a parallel must reach to be listed.
struct ParallelCriteria {
    int minIdentity = 70; // percent
    int minLength = 0;    // counted characters of the found span; 0: the default, max(4, 60 % of the passage)
};

// A passage made ready to be looked for: its counted characters, their
// forms and pairs. Finds the passage's parallels in one record's content.
class ParallelFinder {
public:
    // The most counted characters a passage may have: an alignment costs
    // the passage's length times the band's width.
    static constexpr int MaxPassage = 1000;

    // variants may be null (then only the same character is alike); when
    // given, it must outlive the finder.
    ParallelFinder(const QString &passage, const VariantTable *variants, ParallelCriteria criteria = {});

    // Counted characters of the passage; at least 2 are needed to look.
    int countedCharacters() const { return m_passage->size(); }
    int minimumLength() const { return m_minLength; }
    const ParallelCriteria &criteria() const { return m_criteria; }
    const PassageCharacters &passage() const { return *m_passage; }

    // The most records the index hands over for alignment (and no more
    // than an eighth of a collection of over 4000 records: reading a fifth
    // of them one by one is slower than the scan): where more share enough
    // pairs (a passage of common words), those sharing the most are taken.
    static constexpr std::size_t CandidateCap = 2000;

    // Whether content shares enough of the passage's pairs to be aligned.
    bool mayHold(std::string_view content) const;
    // The index's candidates: the records holding at least as many of the
    // passage's pairs (as the index keeps them: neighbours in the content
    // as it stands) as mayHold asks for; of more than the cap, those
    // holding the most (all of a tie that would pass the cap). nullopt when
    // the index is damaged.
    std::optional<Roaring> candidates(const CollectionIndex &index) const;

    // The parallels in content (UTF-8), in content order: the best local
    // alignment in each band of shared pairs, those meeting the criteria,
    // of overlapping ones only the best scoring. Record fields left empty.
    std::vector<Parallel> inContent(std::string_view content) const;

private:
    ParallelCriteria m_criteria;
    int m_minLength = 4;
    bool m_forms = false;
    // Held by pointer: the pairs keep a reference to the characters.
    std::unique_ptr<PassageCharacters> m_passage;
    std::unique_ptr<PassagePairs> m_pairs;
};

// content[start, start + length) in code points of UTF-8 content, decoded as
// the like matcher decodes it.
QString codePointSlice(std::string_view utf8, int start, int length);
