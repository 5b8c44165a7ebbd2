#pragma once

#include "extendedmatch.h"
#include "extendedquery.h"
#include "failure.h"
#include "indexverdict.h"
#include "likespans.h"

#include <QString>
#include <QStringList>

#include <atomic>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CollectionIndex;
class VariantTable;

// An extended query made ready to judge records: every term and exclusion
// compiled as a span finder (with variants, as the variant search reads
// the term: each character with variants finds every form of the table).
class ExtendedMatcher {
public:
    // Failure: a term the like rules cannot read (InvalidPattern); a query
    // from parseExtendedQuery has none.
    static Result<ExtendedMatcher> compile(const ExtendedQuery &query, const VariantTable *variants = nullptr);

    // False for a query of no clause (it lists every record).
    bool hasClauses() const { return !m_clauses.empty(); }

    // Whether a record with this content (UTF-8; the matcher's decoding, one
    // U+FFFD for a byte that starts no character) matches, and the
    // occurrences that take part when it does. Occurrences of a term are
    // found left to right without overlap; those inside an occurrence of one
    // of the alternative's exclusions do not count.
    ExtendedMatch evaluate(std::string_view utf8) const;
    ExtendedMatch evaluate(const QString &text) const;
    // Only whether it matches (the search's question): no places are made.
    bool matches(std::string_view utf8) const;

    // What narrows the records through a term index: for every unit of a
    // clause without "!", the like patterns ("%" + term + "%") of its
    // alternatives, any of which a matching record holds. Exclusions and
    // "!" clauses narrow nothing.
    std::vector<QStringList> candidatePatterns() const;

    // What a term index alone tells of the records: a clause whose terms
    // and exclusions are all answered exactly by their postings (no
    // exclusion) or by the places of their pairs (terms of one or more
    // counted characters) is decided for every record; a record that every
    // clause decides is matching or dropped, and the other candidates are
    // undecided, for their content to decide. nullopt when the index is
    // damaged or cancel (may be null) is set. Never reads content.
    std::optional<IndexVerdict> judge(const CollectionIndex &index, const std::atomic<bool> *cancel = nullptr) const;
    // The records that may match, for a walk that reads each one's content:
    // the verdict's matching and undecided ones.
    std::optional<Roaring> candidates(const CollectionIndex &index) const;

    // The terms whose occurrences can take part, as typed, in the order of
    // the query (the alternatives of every clause without "!"): what
    // ExtendedMatch::terms counts in.
    const QStringList &terms() const { return m_terms; }

private:
    struct Alternative {
        QString pattern; // "%" + term + "%" as searched
        LikeSpanFinder term;
        std::vector<LikeSpanFinder> exclusions;
        int index = -1; // in m_terms; -1 in a "!" clause
        // The term and its exclusions folded, where places tell their
        // occurrences (placeableTerm).
        std::optional<std::u32string> placed;
        std::vector<std::optional<std::u32string>> placedExclusions;
    };
    // An occurrence and the term that found it.
    struct Found {
        LikeSpanFinder::Span span;
        int term = -1;
    };
    using Unit = std::vector<Alternative>;
    struct Clause {
        bool negated = false;
        std::vector<Unit> units;
        std::vector<ProximityLink> links;
    };
    std::vector<Found> occurrences(const Unit &unit, std::string_view utf8) const;
    ExtendedMatch evaluate(std::string_view utf8, bool withSpans) const;
    // The flags of chainParticipants for a chain clause's occurrences; without
    // flags, one flag: whether the chain holds (chainHolds).
    static std::vector<std::vector<bool>> chain(const Clause &clause, const std::vector<std::vector<Found>> &found,
                                                std::string_view utf8, bool flags);

    // Index verdicts (extendedverdict.cpp).
    struct Occurrences;
    std::optional<Occurrences> placedOccurrences(const CollectionIndex &index, std::span<const Alternative> unit,
                                                 const Roaring &within) const;
    std::optional<Roaring> recordsHolding(const CollectionIndex &index, const Unit &unit, const Roaring &within) const;
    std::optional<Roaring> chainRecords(const CollectionIndex &index, const Clause &clause, const Roaring &within,
                                        const std::atomic<bool> *cancel) const;

    std::vector<Clause> m_clauses;
    QStringList m_terms;
};
