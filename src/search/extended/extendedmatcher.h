#pragma once

#include "extendedmatch.h"
#include "extendedquery.h"
#include "failure.h"
#include "likespans.h"

#include <QString>
#include <QStringList>

#include <string_view>
#include <vector>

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
    // The flags of chainParticipants for a chain clause's occurrences.
    static std::vector<std::vector<bool>> chain(const Clause &clause, const std::vector<std::vector<Found>> &found,
                                                std::string_view utf8);

    std::vector<Clause> m_clauses;
    QStringList m_terms;
};
