#pragma once

#include <QString>

#include <memory>

class ExtendedMatcher;
class VariantTable;

// The extended query language on the command line ("--extended").

// The matcher of the query (with variants when given); null after telling
// on standard error what is wrong and where: the command then ends with 2.
std::shared_ptr<const ExtendedMatcher> readExtendedQuery(const QString &query, const VariantTable *variants);

// tamvex-cli statement --extended: "extended", the trimmed query, then one
// line a clause, its units and operators between tabs, terms as searched
// (with variants, as the sets they become), "!" before a clause that must
// not hold. Returns the exit code (2 for a malformed query).
int extendedStatement(const QString &query, const VariantTable *variants);
