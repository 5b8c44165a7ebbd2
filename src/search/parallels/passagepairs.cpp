/*
 * Indexes the passage's neighbouring pairs and finds in text where they recur. The constructor
 * numbers each distinct pair and files it under every combination of forms. sharedPairs and hits
 * read text against that table, and bands groups the hits by diagonal into stretches worth
 * aligning.
 */
#include "passagepairs.h"

#include <algorithm>

PassagePairs::PassagePairs(const PassageCharacters &passage) : m_passage(passage)
{
    std::unordered_map<std::uint64_t, int> numbers;
    for (int j = 0; j + 1 < passage.size(); ++j) {
        // A pair typed twice keeps its first number and counts once toward the needed pairs, yet
        // each of its places yields its own diagonal.
        const auto [it, added] = numbers.emplace(key(passage.at(j), passage.at(j + 1)), m_distinct);
        if (added) {
            ++m_distinct;
            m_distinctAt.emplace_back(j, j + 1);
        }
        // When place 0 accepts x and y, the keys (x, b) and (y, b) both lead to pair 0 at place 0,
        // so a variant in the text hits just as the typed character does.
        for (const char32_t a : passage.formsAt(j))
            for (const char32_t b : passage.formsAt(j + 1))
                m_places[key(a, b)].push_back({j, it->second});
    }
}

const std::vector<PassagePairs::Place> *PassagePairs::placesOf(char32_t a, char32_t b) const
{
    const auto it = m_places.find(key(a, b));
    return it == m_places.end() ? nullptr : &it->second;
}

QStringList PassagePairs::patterns(bool forms) const
{
    const auto like = [&](int j) {
        const std::u32string &f = m_passage.formsAt(j);
        // A position's own character is its first form; a set such as "%a[xy]%" appears only with
        // forms.
        if (!forms || f.size() == 1)
            return QString::fromUcs4(&f[0], 1);
        return QLatin1Char('[') + QString::fromUcs4(f.data(), qsizetype(f.size())) + QLatin1Char(']');
    };
    QStringList list;
    for (const auto &[a, b] : m_distinctAt)
        list << QLatin1Char('%') + like(a) + like(b) + QLatin1Char('%');
    return list;
}

int PassagePairs::sharedPairs(const std::u32string &text, int limit) const
{
    // seen keeps a pair met at several places or in several forms from counting twice.
    std::vector<bool> seen(std::size_t(m_distinct), false);
    int shared = 0;
    for (std::size_t i = 0; i + 1 < text.size() && shared < limit; ++i)
        if (const auto *places = placesOf(text[i], text[i + 1]))
            for (const Place &p : *places)
                if (!seen[std::size_t(p.pair)]) {
                    seen[std::size_t(p.pair)] = true;
                    ++shared;
                }
    return shared;
}

std::vector<PassagePairs::Hit> PassagePairs::hits(const std::u32string &text) const
{
    std::vector<Hit> found;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (const auto *places = placesOf(text[i], text[i + 1]))
            for (const Place &p : *places)
                found.push_back({int(i) - p.j, p.pair});
    // Hits on the same diagonal keep no set order among themselves.
    std::sort(found.begin(), found.end(), [](const Hit &a, const Hit &b) { return a.diagonal < b.diagonal; });
    return found;
}

std::vector<Band> PassagePairs::bands(const std::vector<Hit> &hits, int low, int high) const
{
    const auto first = std::lower_bound(hits.begin(), hits.end(), low,
                                        [](const Hit &h, int d) { return h.diagonal < d; });
    const auto last = std::upper_bound(first, hits.end(), high, [](int d, const Hit &h) { return d < h.diagonal; });
    // A copy with gaps drifts off its diagonal by the gaps' lengths: the
    // hits of one copy lie within a few diagonals of each other.
    const int m = m_passage.size();
    // For a 40-character passage: spread 10, slack 5, widest 160.
    const int spread = std::max(4, m / 4);
    const int slack = std::max(3, m / 8);
    const int needed = neededPairs();
    // A band is aligned at a cost of its width times the passage: in a long
    // record of the passage's common pairs, touching windows would merge
    // into one band as wide as the record.
    const int widest = std::max(4 * m, 64);
    std::vector<int> count(std::size_t(m_distinct), 0);
    int distinct = 0;
    std::vector<Band> bands;
    auto end = first;
    // The window runs over hits within spread diagonals of start. end only moves forward and
    // always passes start, so count and distinct describe the window exactly when start leaves it.
    for (auto start = first; start != last; ++start) {
        while (end != last && end->diagonal - start->diagonal <= spread) {
            if (count[std::size_t(end->pair)]++ == 0)
                ++distinct;
            ++end;
        }
        if (distinct >= needed) {
            const Band band{start->diagonal - slack, (end - 1)->diagonal + slack};
            // A band joins the last one when it touches or overlaps it and the joined band stays
            // within widest; otherwise a new band starts.
            if (!bands.empty() && band.diagonalLow <= bands.back().diagonalHigh + 1
                && band.diagonalHigh - bands.back().diagonalLow <= widest)
                bands.back().diagonalHigh = std::max(bands.back().diagonalHigh, band.diagonalHigh);
            else
                bands.push_back(band);
        }
        if (--count[std::size_t(start->pair)] == 0)
            --distinct;
    }
    return bands;
}
