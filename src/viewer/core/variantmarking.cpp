/*
 * Turns each search term into one set of page characters per term character, taken from the
 * variant table. These sets, or a variant pattern text for wildcard terms, go to markPage to mark
 * the page.
 */
#include "variantmarking.h"

#include "pagemarker.h"
#include "variantquery.h"

TermSets variantTermSets(const QString &term, const VariantTable &table)
{
    TermSets sets;
    // toUcs4 makes a character outside the Basic Multilingual Plane one lookup, not two surrogate
    // lookups.
    for (const uint character : term.toUcs4()) {
        std::u16string units;
        for (const char32_t member : table.membersOf(char32_t(character))) {
            if (member <= 0xFFFF && member != 0xFFFD && !(member >= 0xD800 && member <= 0xDFFF))
                units.push_back(char16_t(member));
        }
        // One empty position makes the whole term unmatchable, so nothing is returned.
        if (units.empty())
            return {};
        sets.push_back(std::move(units));
    }
    return sets;
}

QByteArray markPageVariants(QByteArrayView page, const QStringList &terms, const VariantTable &table,
                            QList<PageMark> *marks)
{
    QList<TermSets> sets;
    QStringList wildcardTerms;
    sets.reserve(terms.size());
    for (const QString &term : terms) {
        // A wildcard term is marked where the variant search's pattern matches.
        const bool wildcards = hasWildcards(term);
        // Each term adds one entry to both lists, empty where unused, so both stay aligned with
        // terms by index.
        sets.append(wildcards ? TermSets() : variantTermSets(term, table));
        wildcardTerms.append(wildcards ? variantQueryText(term, table) : QString());
    }
    return markPage(page, sets, marks, wildcardTerms);
}
