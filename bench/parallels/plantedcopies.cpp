/*
 * Cuts passages out of record content and makes edited copies of them, working in UTF-32 so that
 * every index is one code point. Both steps rely on the ascending list of places where
 * countsBetween holds: passageOf starts and ends its stretch on such places, and editedCopy edits
 * only at them. editedCopy applies one CopyEdit and then mostly one random substitution. Each
 * substitution takes a character from pool that the passage lacks. All randomness comes from the
 * caller's generator, so a seeded generator gives the same copies again.
 */
#include "plantedcopies.h"

#include "contentplaces.h"
#include "varianttable.h"

namespace {

// Ascending code point indexes of the characters countsBetween accepts; other characters, such as
// signs, are never edited.
std::vector<int> countedPlaces(const std::u32string &text)
{
    std::vector<int> places;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (countsBetween(text[i]))
            places.push_back(int(i));
    return places;
}

std::u32string ucs4(const QString &text)
{
    const QList<uint> list = text.toUcs4();
    return std::u32string(list.begin(), list.end());
}

QString fromUcs4(const std::u32string &text)
{
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

// Draws from pool until the draw is absent from passage, so what it returns never already occurs
// there.
char32_t other(const std::u32string &passage, const std::u32string &pool, QRandomGenerator &random)
{
    for (;;) {
        const char32_t c = pool[random.bounded(std::uint32_t(pool.size()))];
        if (passage.find(c) == std::u32string::npos)
            return c;
    }
}

// Substitutes n counted characters at distinct random places.
void substitute(std::u32string &text, int n, const std::u32string &pool, QRandomGenerator &random)
{
    // Draws are checked against the text as it was before any substitution, so two substitutions
    // may put in the same pool character.
    const std::u32string original = text;
    std::vector<int> places = countedPlaces(text);
    for (int k = 0; k < n && !places.empty(); ++k) {
        const int pick = random.bounded(int(places.size()));
        text[std::size_t(places[std::size_t(pick)])] = other(original, pool, random);
        // Erasing the picked place keeps the places distinct; when n exceeds the places, the loop
        // ends once they run out.
        places.erase(places.begin() + pick);
    }
}
}

const char *editName(CopyEdit edit)
{
    switch (edit) {
    case CopyEdit::Substitutions:
        return "substitutions";
    case CopyEdit::Deletion:
        return "deletion";
    case CopyEdit::Insertion:
        return "insertion";
    case CopyEdit::Punctuation:
        return "punctuation";
    case CopyEdit::Variants:
        return "variants";
    }
    return "";
}

QString passageOf(const QString &content, int counted, QRandomGenerator &random)
{
    const std::u32string text = ucs4(content);
    const std::vector<int> places = countedPlaces(text);
    // With fewer than counted + 2 counted places, the result is an empty QString.
    if (int(places.size()) < counted + 2)
        return QString();
    // first lies in [0, size - counted), so the last place read, first + counted - 1, stays in
    // range: with 10 places and counted 5, first is 0 to 4 and the last index is at most 8.
    const int first = random.bounded(int(places.size()) - counted);
    // The stretch runs from the first counted place through the last, keeping any uncounted
    // characters between them.
    const int from = places[std::size_t(first)], to = places[std::size_t(first + counted - 1)] + 1;
    return fromUcs4(text.substr(std::size_t(from), std::size_t(to - from)));
}

QString editedCopy(const QString &passage, CopyEdit edit, const VariantTable &variants, const QString &pool,
                   QRandomGenerator &random)
{
    std::u32string text = ucs4(passage);
    const std::u32string poolText = ucs4(pool);
    const int counted = int(countedPlaces(text).size());
    const std::vector<int> places = countedPlaces(text);
    // The counted place at index size / 2: with 20 places that is index 10.
    const int middle = places[places.size() / 2];
    switch (edit) {
    case CopyEdit::Substitutions: // 10 to 15 % substituted
        // 12 % of the counted characters, at least 2: 40 counted gives 480 / 100 = 4, and 10
        // counted gives 1, raised to 2.
        substitute(text, std::max(2, counted * 12 / 100), poolText, random);
        break;
    case CopyEdit::Deletion: // one character dropped, one substituted
        // Erasing comes first, so substitute recomputes its places on the shortened text.
        text.erase(std::size_t(middle), 1);
        substitute(text, 1, poolText, random);
        break;
    case CopyEdit::Insertion: { // a note of two characters in brackets, one substituted
        substitute(text, counted >= 30 ? 1 : 0, poolText, random);
        std::u32string note = U"（";
        note += other(text, poolText, random);
        note += other(text, poolText, random);
        note += U"）";
        // The note goes just before the middle counted character; its two characters are absent
        // from the text after the substitution.
        text.insert(std::size_t(middle), note);
        break;
    }
    case CopyEdit::Punctuation: { // every sign dropped, others and a line break put in
        std::u32string plain;
        for (const int place : places) {
            plain += text[std::size_t(place)];
            // After each kept character there is a one-in-six chance of a sign, which is an
            // ideographic comma or a line break with even odds.
            if (random.bounded(6) == 0)
                plain += random.bounded(2) ? U"、" : U"\n";
        }
        text = plain;
        substitute(text, 1, poolText, random);
        break;
    }
    case CopyEdit::Variants: { // up to three characters in another form
        int changed = 0;
        for (const int place : places) {
            const std::u32string forms = variants.membersOf(text[std::size_t(place)]);
            if (forms.size() > 1 && changed < 3) {
                // Index 0 of forms is never picked; later places are still walked but left alone
                // once three have changed.
                text[std::size_t(place)] = forms[1 + random.bounded(std::uint32_t(forms.size() - 1))];
                ++changed;
            }
        }
        substitute(text, 1, poolText, random);
        break;
    }
    }
    return fromUcs4(text);
}
