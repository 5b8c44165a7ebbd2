#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// How two neighbouring units of a proximity clause must stand.
enum class Proximity {
    Near,   // NEAR/n: either order
    Before, // BEFORE/n: the left unit's occurrence ends before the right one's starts
};

// A term (a like pattern as in a plain query) with the compounds it must
// not be part of: "舍利-舍利弗" is the term 舍利 with the exclusion 舍利弗.
struct ExtendedAlternative {
    QString term;
    QStringList exclusions;
    bool operator==(const ExtendedAlternative &) const = default;
};

// Alternatives joined by "|": an occurrence of any is one of the unit.
struct ExtendedUnit {
    std::vector<ExtendedAlternative> alternatives;
    bool operator==(const ExtendedUnit &) const = default;
};

// The operator between unit i and unit i + 1 of a proximity clause.
struct ProximityLink {
    Proximity kind = Proximity::Near;
    int distance = 0; // characters between, 0 to 999
    bool operator==(const ProximityLink &) const = default;
};

// One clause of the query: "!U" (negated, one unit), "U", or a chain
// "U NEAR/n V BEFORE/m W" (links.size() == units.size() - 1).
struct ExtendedClause {
    bool negated = false;
    std::vector<ExtendedUnit> units;
    std::vector<ProximityLink> links;
    bool operator==(const ExtendedClause &) const = default;
};

// A parsed extended query: a record matches when every clause holds. No
// clause at all (an empty query) lists every record, as a plain query does.
struct ExtendedQuery {
    std::vector<ExtendedClause> clauses;
    bool operator==(const ExtendedQuery &) const = default;
};
