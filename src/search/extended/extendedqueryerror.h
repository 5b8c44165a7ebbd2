#pragma once

#include <QString>

// What is wrong with a malformed extended query.
enum class ExtendedQueryProblem {
    ModeSign,         // a leading "+" or "-", the plain query's mode signs
    TermMissingBefore, // an operator with no term before it
    TermMissingAfter, // an operator with no term after it
    BadDistance,      // "NEAR/" or "BEFORE/" without a number from 0 to 999
    EmptyAlternative, // nothing on one side of "|"
    LoneNot,          // "!" with no unit after it
    LoneMinus,        // "-" with nothing before or after it
    UnclosedSet,      // "[" without its "]"
    NegatedInChain,   // a "!" clause beside NEAR/ or BEFORE/
    MatchesNothing,   // a term of "%" only
    BadPattern,       // a term the like rules cannot read
};

// Where and why an extended query cannot be read: the clause it concerns
// (1 for the first term of the query), the place in the query text (UTF-16
// code units from its start, after trimming) and the reader's message.
struct ExtendedQueryError {
    ExtendedQueryProblem problem = ExtendedQueryProblem::BadPattern;
    int term = 0;
    int position = 0;
    QString message;
};
