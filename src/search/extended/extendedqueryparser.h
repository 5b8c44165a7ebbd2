#pragma once

#include "extendedquery.h"
#include "extendedqueryerror.h"

#include <QString>

#include <optional>

// The outcome of reading an extended query: the query, or what is wrong.
struct ParsedExtendedQuery {
    ExtendedQuery query;
    std::optional<ExtendedQueryError> error;
    bool ok() const { return !error; }
};

// Reads the extended query language from the trimmed query box text:
// clauses between runs of blanks (U+0020), "NEAR/n" and "BEFORE/n" joining
// the clauses beside them, "!" before a clause, "|" between alternatives and
// "-X" after a term for a compound it must not be part of; "-", "|" and "!"
// inside a "[...]" set are the set's characters. Every term is checked by
// the like rules. A malformed text gives the first problem from the left,
// with the clause and place it concerns and the message in the reader's
// language; never a partial query.
ParsedExtendedQuery parseExtendedQuery(const QString &trimmedText);
