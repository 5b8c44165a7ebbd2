/*
 * Evaluates an extended query against one text by brute force, giving whether it matches and which
 * code-point spans take part. run splits the query on blanks: a term with a leading "!" must find
 * nothing, and the other terms form chains joined by NEAR/n or BEFORE/n. unit, splitOutside,
 * expression and leftToRight turn each term into spans. combine tries every choice of one span per
 * term, checking neighbours with pairHolds and between. run stores the text in m_text, which the
 * other members read, so each call replaces the last text.
 */
#pragma once

// A small evaluator of the extended query language written straight from
// its rules, by brute force, for the tests to hold the program against:
// every substring, every combination. Fine for short texts only.

#include <QChar>
#include <QHash>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace Reference {

using Span = std::pair<int, int>; // code points [first, second)

struct Outcome {
    bool matches = false;
    // The spans of every combination that satisfied its clause; emptied whenever matches is false.
    std::set<Span> taking;
};

class Evaluator {
public:
    // variants: a character and the characters it also finds.
    explicit Evaluator(QHash<char32_t, QString> variants = {}) : m_variants(std::move(variants)) {}

    Outcome run(const QString &query, const QString &content) const
    {
        m_text = content.toUcs4();
        Outcome outcome;
        // A query with no clause matches with no spans.
        outcome.matches = true;
        QStringList tokens = query.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Clauses: chains of units joined by operators.
        for (qsizetype i = 0; i < tokens.size();) {
            QString token = tokens[i++];
            if (token.startsWith(QLatin1Char('!'))) {
                // A negated term fails the whole query if it finds anything anywhere, and its
                // spans never enter taking.
                if (!unit(token.mid(1)).empty())
                    outcome.matches = false;
                continue;
            }
            std::vector<std::vector<Span>> units{unit(token)};
            std::vector<std::pair<bool, int>> links; // (before, n)
            // An operator joins only when a token follows it. A trailing NEAR/ or BEFORE/ is read
            // on the next pass as a term of its own.
            while (i + 1 < tokens.size() && (tokens[i].startsWith(u"NEAR/") || tokens[i].startsWith(u"BEFORE/"))) {
                const bool before = tokens[i].startsWith(u"BEFORE/");
                links.emplace_back(before, tokens[i].section(QLatin1Char('/'), 1).toInt());
                units.push_back(unit(tokens[i + 1]));
                i += 2;
            }
            std::set<Span> taking;
            std::vector<Span> chosen(units.size());
            combine(units, links, 0, chosen, taking);
            // A failed clause does not stop the loop: later clauses still add spans, and those are
            // dropped once the loop ends.
            if (taking.empty())
                outcome.matches = false;
            outcome.taking.insert(taking.begin(), taking.end());
        }
        if (!outcome.matches)
            outcome.taking.clear();
        return outcome;
    }

private:
    // Every full combination that satisfies the links adds its members.
    void combine(const std::vector<std::vector<Span>> &units, const std::vector<std::pair<bool, int>> &links,
                 std::size_t at, std::vector<Span> &chosen, std::set<Span> &taking) const
    {
        if (at == units.size()) {
            taking.insert(chosen.begin(), chosen.end());
            return;
        }
        for (const Span &s : units[at]) {
            // Each span is checked only against the span chosen for the term before it. In "a
            // NEAR/1 b BEFORE/0 c", c is never checked against a.
            if (at > 0 && !pairHolds(chosen[at - 1], s, links[at - 1]))
                continue;
            chosen[at] = s;
            combine(units, links, at + 1, chosen, taking);
        }
    }

    // u before v holds for either operator when at most n counted characters lie between them; v
    // before u holds only for NEAR; overlapping spans never hold. In 桂枝，芍藥, the spans [0,2) and
    // [3,5) have only ， between them, which counts 0, so NEAR/0 holds.
    bool pairHolds(Span u, Span v, std::pair<bool, int> link) const
    {
        if (u.second <= v.first)
            return between(u.second, v.first) <= link.second;
        if (!link.first && v.second <= u.first)
            return between(v.second, u.first) <= link.second;
        return false;
    }

    // Letters, marks and numbers count; punctuation, symbols, separators
    // and controls do not.
    int between(int from, int to) const
    {
        int n = 0;
        for (int i = from; i < to; ++i) {
            const char32_t c = m_text[i];
            n += QChar::isLetterOrNumber(c) || QChar::isMark(c) ? 1 : 0;
        }
        return n;
    }

    std::vector<Span> unit(const QString &text) const
    {
        std::vector<Span> all;
        // Alternatives joined by | add their spans together. Within one alternative, any span of
        // the first piece that lies inside a span of a later "-" piece is removed.
        for (const QString &alternative : splitOutside(text, QLatin1Char('|'))) {
            const QStringList pieces = splitOutside(alternative, QLatin1Char('-'));
            std::vector<Span> spans = leftToRight(pieces.front());
            for (qsizetype x = 1; x < pieces.size(); ++x) {
                const std::vector<Span> outer = leftToRight(pieces[x]);
                std::erase_if(spans, [&](Span s) {
                    for (Span o : outer)
                        if (o.first <= s.first && s.second <= o.second)
                            return true;
                    return false;
                });
            }
            all.insert(all.end(), spans.begin(), spans.end());
        }
        return all;
    }

    static QStringList splitOutside(const QString &text, QChar separator)
    {
        // Starts with one empty piece, so empty text gives one empty piece. Brackets do not nest,
        // and a separator inside [...] is kept.
        QStringList pieces{QString()};
        bool inSet = false;
        for (const QChar c : text) {
            if (c == QLatin1Char('['))
                inSet = true;
            else if (c == QLatin1Char(']'))
                inSet = false;
            if (c == separator && !inSet)
                pieces << QString();
            else
                pieces.back() += c;
        }
        return pieces;
    }

    // The term as a regular expression: "%" any run, "_" one character,
    // "[...]" and "[!...]" sets, a character with variants its forms.
    QRegularExpression expression(const QString &term) const
    {
        QString re;
        const QList<uint> cps = term.toUcs4();
        for (qsizetype i = 0; i < cps.size(); ++i) {
            const char32_t c = cps[i];
            if (c == U'%') {
                re += u".*";
            } else if (c == U'_') {
                re += u".";
            } else if (c == U'[') {
                const qsizetype close = cps.indexOf(uint(']'), i);
                QString set = QString::fromUcs4(reinterpret_cast<const char32_t *>(cps.constData() + i + 1),
                                                close - i - 1);
                // [!...] becomes a negated class; the rest of the set goes into the pattern
                // unescaped.
                if (set.startsWith(QLatin1Char('!')))
                    set[0] = QLatin1Char('^');
                re += QLatin1Char('[') + set + QLatin1Char(']');
                i = close;
            } else if (m_variants.contains(c)) {
                // The class holds exactly the mapped characters, so the character itself matches
                // only if it is listed among its variants.
                re += QLatin1Char('[') + QRegularExpression::escape(m_variants.value(c)) + QLatin1Char(']');
            } else {
                re += QRegularExpression::escape(QString::fromUcs4(&c, 1));
            }
        }
        // The pattern is anchored, so a term must match the whole candidate substring, and the dot
        // also matches line breaks.
        return QRegularExpression(QStringLiteral("^(?:") + re + QStringLiteral(")$"),
                                  QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    }

    // The first shortest match, then the next from its end, and so on.
    std::vector<Span> leftToRight(const QString &term) const
    {
        const QRegularExpression re = expression(term);
        std::vector<Span> spans;
        const int n = int(m_text.size());
        // For each start, the shortest matching end is kept and the scan resumes at that end, so
        // spans are non-empty and never overlap. For example, the term a% on aaa gives [0,1),
        // [1,2), [2,3). The work grows with the square of the text length.
        for (int begin = 0; begin < n; ++begin)
            for (int end = begin + 1; end <= n; ++end)
                if (re.match(QString::fromUcs4(reinterpret_cast<const char32_t *>(m_text.constData() + begin),
                                               end - begin))
                        .hasMatch()) {
                    spans.emplace_back(begin, end);
                    begin = end - 1;
                    break;
                }
        return spans;
    }

    QHash<char32_t, QString> m_variants;
    // Set by each run and read by between and leftToRight; it is mutable so that run can stay
    // const.
    mutable QList<uint> m_text;
};
}
