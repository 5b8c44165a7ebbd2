/*
 * Reads the text of an extended query: tokens split at spaces are either NEAR/n and BEFORE/n
 * links, which join neighbouring terms into one chain clause, or terms, with a leading "!" making
 * a negated clause. Each term is split at "|" into alternatives and each alternative at "-" into a
 * term and exclusions, with separators inside "[...]" left alone. Each piece is then checked as a
 * like pattern. The first problem stops reading and is reported with its term number and position,
 * and parseExtendedQuery then empties the query.
 */
#include "extendedqueryparser.h"

#include "likepattern.h"

#include <QCoreApplication>

namespace {

// One piece of the text between blanks, and where it starts.
struct Token {
    QString text;
    int position = 0;
};

// Only the ASCII space separates tokens; runs of spaces give no empty token, and each token's
// position is its start in the text.
std::vector<Token> tokensOf(const QString &text)
{
    std::vector<Token> tokens;
    for (int i = 0; i < text.size();) {
        if (text.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < text.size() && text.at(i) != QLatin1Char(' '))
            ++i;
        tokens.push_back(Token{text.mid(start, i - start), start});
    }
    return tokens;
}

ExtendedQueryError problemAt(ExtendedQueryProblem problem, int term, int position, const QString &message)
{
    return ExtendedQueryError{problem, term, position, message};
}

// "NEAR/n" or "BEFORE/n" (or a malformed one: the name and "/"); nullopt
// for any other token.
struct Operator {
    Proximity kind = Proximity::Near;
    QString name; // as written, up to and with "/"
    std::optional<int> distance;
};

// Matching is case-sensitive and by prefix: "near/5" is a term, while "NEAR/x" is an operator
// without a distance.
std::optional<Operator> operatorOf(const QString &token)
{
    Operator op;
    if (token.startsWith(QLatin1String("NEAR/"))) {
        op.kind = Proximity::Near;
        op.name = QStringLiteral("NEAR/");
    } else if (token.startsWith(QLatin1String("BEFORE/"))) {
        op.kind = Proximity::Before;
        op.name = QStringLiteral("BEFORE/");
    } else {
        return std::nullopt;
    }
    const QStringView digits = QStringView(token).mid(op.name.size());
    bool onlyDigits = !digits.isEmpty();
    for (const QChar c : digits)
        onlyDigits = onlyDigits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    // Leading zeros change nothing; more than three other digits is too far.
    QStringView value = digits;
    // One zero is always left, so "000" reads as 0; "0005" becomes "5" and gives 5, while "1000"
    // keeps four digits and gives no distance.
    while (value.size() > 1 && value.front() == QLatin1Char('0'))
        value = value.mid(1);
    // With digits only and at most three after the zeros, toInt yields 0 to 999.
    if (onlyDigits && value.size() <= 3)
        op.distance = value.toInt();
    return op;
}

// Splits text at every `separator` outside "[...]"; pieces with their
// offsets. nullopt (and *unclosed set) when a "[" is not closed.
std::optional<std::vector<Token>> splitOutsideSets(const QString &text, int offset, QChar separator, int *unclosed)
{
    // Example: "a[|]b|c" at offset 10 gives "a[|]b" at 10 and "c" at 15; the "|" inside the set
    // does not split.
    std::vector<Token> pieces;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('[')) {
            // A "[" runs to the next "]", so a "[" inside a set is plain text.
            const int close = text.indexOf(QLatin1Char(']'), i + 1);
            if (close < 0) {
                *unclosed = offset + i;
                return std::nullopt;
            }
            i = close;
        } else if (text.at(i) == separator) {
            pieces.push_back(Token{text.mid(start, i - start), offset + start});
            start = i + 1;
        }
    }
    // There is always at least one piece: empty text or a trailing separator gives an empty last
    // piece.
    pieces.push_back(Token{text.mid(start), offset + start});
    return pieces;
}

// Holds the term number used in every message and the error left by the last failure.
class Parser {
public:
    explicit Parser(int term) : m_term(term) {}

    // Reads a unit (alternatives and exclusions) from text at offset.
    std::optional<ExtendedUnit> unit(const QString &text, int offset)
    {
        int unclosed = 0;
        const auto alternatives = splitOutsideSets(text, offset, QLatin1Char('|'), &unclosed);
        if (!alternatives)
            return fail(ExtendedQueryProblem::UnclosedSet, unclosed,
                        QCoreApplication::translate("ExtendedQuery", "Term %1 has a [ that no ] closes.").arg(m_term));
        ExtendedUnit unit;
        for (const Token &alternative : *alternatives) {
            // Reached for "桂枝|" or "|肉桂", whose empty side becomes an empty piece.
            if (alternative.text.isEmpty())
                return fail(ExtendedQueryProblem::EmptyAlternative, alternative.position,
                            QCoreApplication::translate("ExtendedQuery", "Term %1 has an empty alternative: write a term on each side of |, as in 桂枝|肉桂.")
                                .arg(m_term));
            // The first split kept every set of this alternative whole, so this split finds every
            // "]" again and does not fail.
            const auto pieces = splitOutsideSets(alternative.text, alternative.position, QLatin1Char('-'), &unclosed);
            ExtendedAlternative read;
            for (std::size_t i = 0; i < pieces->size(); ++i) {
                const Token &piece = (*pieces)[i];
                if (piece.text.isEmpty())
                    return fail(ExtendedQueryProblem::LoneMinus, piece.position - (i ? 1 : 0),
                                i ? QCoreApplication::translate("ExtendedQuery", "Term %1 has a - with nothing after it: write the compound to leave out "
                                       "right after it, as in 甘草-炙甘草.")
                                        .arg(m_term)
                                  : QCoreApplication::translate("ExtendedQuery", "Term %1 has a - with nothing before it: write the term first and then "
                                       "the compound to leave out, as in 甘草-炙甘草.")
                                        .arg(m_term));
                // The term and each exclusion must all pass.
                if (!pattern(piece))
                    return std::nullopt;
                if (i == 0)
                    read.term = piece.text;
                else
                    read.exclusions << piece.text;
            }
            unit.alternatives.push_back(std::move(read));
        }
        return unit;
    }

    std::optional<ExtendedQueryError> error;

private:
    // Returns nullopt so that unit can report a failure with a single return statement.
    std::nullopt_t fail(ExtendedQueryProblem problem, int position, const QString &message)
    {
        error = problemAt(problem, m_term, position, message);
        return std::nullopt;
    }

    // A term is a like pattern that matches at least one character.
    bool pattern(const Token &piece)
    {
        // Pieces are never empty here, so this catches "%", "%%" and the like.
        if (piece.text.count(QLatin1Char('%')) == piece.text.size()) {
            fail(ExtendedQueryProblem::MatchesNothing, piece.position,
                 QCoreApplication::translate("ExtendedQuery", "Term %1 is only %: it stands for no character to look for.").arg(m_term));
            return false;
        }
        // The pattern is checked in the same "%" + term + "%" form the matcher searches; the
        // compiled result is only checked.
        const auto compiled = LikePattern::compile(QLatin1Char('%') + piece.text + QLatin1Char('%'));
        if (!compiled.ok()) {
            fail(ExtendedQueryProblem::BadPattern, piece.position,
                 QCoreApplication::translate("ExtendedQuery", "Term %1 cannot be read: %2").arg(m_term).arg(compiled.failure().description));
            return false;
        }
        return true;
    }

    int m_term = 0;
};
}

namespace {
void parseInto(const QString &trimmedText, ParsedExtendedQuery &parsed)
{
    const std::vector<Token> tokens = tokensOf(trimmedText);
    if (tokens.empty())
        return;
    // tokensOf yields no empty token, so front() exists. Only the first token is checked, so a
    // lone "-" there counts as a mode sign.
    const QChar first = tokens.front().text.front();
    if (first == QLatin1Char('+') || first == QLatin1Char('-')) {
        parsed.error = problemAt(ExtendedQueryProblem::ModeSign, 1, 0,
                                 QCoreApplication::translate("ExtendedQuery", "An extended query does not begin with + or -: every term must occur. To find "
                                    "one term or another, join them with |, as in 桂枝|肉桂."));
        return;
    }
    // Terms of a chain are counted too: in "a NEAR/2 b", b is term 2.
    int term = 0;                        // clauses read so far
    std::optional<ProximityLink> pending; // an operator waiting for its right side
    int pendingAt = 0;                    // and where it stands
    bool lastNegated = false;
    for (const Token &token : tokens) {
        if (const std::optional<Operator> op = operatorOf(token.text)) {
            if (term == 0) {
                parsed.error = problemAt(ExtendedQueryProblem::TermMissingBefore, 0, token.position,
                                         QCoreApplication::translate("ExtendedQuery", "A term is missing before %1.").arg(token.text));
                return;
            }
            // Checked before a pending operator, so "a NEAR/x NEAR/2" reports the bad distance.
            if (!op->distance) {
                parsed.error = problemAt(ExtendedQueryProblem::BadDistance, term, token.position,
                                         QCoreApplication::translate("ExtendedQuery", "%1 after term %2 needs a number of characters from 0 to 999, as in "
                                            "NEAR/5.")
                                             .arg(op->name)
                                             .arg(term));
                return;
            }
            // Two operators in a row, as in "a NEAR/2 BEFORE/3 b".
            if (pending) {
                parsed.error = problemAt(ExtendedQueryProblem::TermMissingAfter, term, token.position,
                                         QCoreApplication::translate("ExtendedQuery", "A term is missing after term %1.").arg(term));
                return;
            }
            // "!a NEAR/2 b": the term before the operator was negated.
            if (lastNegated) {
                parsed.error = problemAt(ExtendedQueryProblem::NegatedInChain, term, token.position,
                                         QCoreApplication::translate("ExtendedQuery", "Term %1 begins with ! and cannot stand beside NEAR/ or BEFORE/.").arg(term));
                return;
            }
            pending = ProximityLink{op->kind, *op->distance};
            pendingAt = token.position;
            continue;
        }
        ++term;
        const bool negated = token.text.startsWith(QLatin1Char('!'));
        if (negated && token.text.size() == 1) {
            parsed.error = problemAt(ExtendedQueryProblem::LoneNot, term, token.position,
                                     QCoreApplication::translate("ExtendedQuery", "Term %1 is a lone !: write the term to leave out right after it, as in !麻黃.")
                                         .arg(term));
            return;
        }
        // "a NEAR/2 !b": a negated term after an operator.
        if (negated && pending) {
            parsed.error = problemAt(ExtendedQueryProblem::NegatedInChain, term, token.position,
                                     QCoreApplication::translate("ExtendedQuery", "Term %1 begins with ! and cannot stand beside NEAR/ or BEFORE/.").arg(term));
            return;
        }
        Parser parser(term);
        // The "!" is skipped and positions move by one, so errors still point into the trimmed
        // text.
        const int skip = negated ? 1 : 0;
        std::optional<ExtendedUnit> unit = parser.unit(token.text.mid(skip), token.position + skip);
        if (!unit) {
            parsed.error = parser.error;
            return;
        }
        if (pending) {
            // The last clause is the one ended by the term before the operator, so the chain grows
            // by one link and one unit and keeps one link fewer than units.
            ExtendedClause &chain = parsed.query.clauses.back();
            chain.links.push_back(*pending);
            chain.units.push_back(std::move(*unit));
            pending.reset();
        } else {
            ExtendedClause clause;
            clause.negated = negated;
            clause.units.push_back(std::move(*unit));
            parsed.query.clauses.push_back(std::move(clause));
        }
        lastNegated = negated;
    }
    // A trailing operator, as in "a NEAR/2".
    if (pending)
        parsed.error = problemAt(ExtendedQueryProblem::TermMissingAfter, term, pendingAt,
                                 QCoreApplication::translate("ExtendedQuery", "A term is missing after term %1.").arg(term));
}
}

ParsedExtendedQuery parseExtendedQuery(const QString &trimmedText)
{
    ParsedExtendedQuery parsed;
    parseInto(trimmedText, parsed);
    // A query whose reading failed is emptied, so it carries none of the clauses read before the
    // error.
    if (parsed.error)
        parsed.query = {}; // never a part of a query
    return parsed;
}
