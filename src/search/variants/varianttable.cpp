/*
 * Builds the variant table from a generated table file and optional edits files. Each line gives
 * one of three entries: a group of forms found together, a link from an outside form to forms
 * whose groups it also takes, or splits that keep two forms apart. fromTexts gathers every line
 * first, then stores the splits both ways and a sorted list of memberships. membersOf combines
 * groups, links and splits into what one character finds.
 */
#include "varianttable.h"

#include "regularfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace {
quint64 pairKey(char32_t a, char32_t b)
{
    return quint64(a) << 32 | b;
}

struct Entries {
    std::vector<std::u32string> groups;
    QHash<char32_t, std::u32string> links; // outside form -> the forms it also takes the groups of
    QList<std::pair<char32_t, char32_t>> splits;
};

// One entry: a group, a link or a split, each kept as it stands, so that a
// line of any length costs its length.
void readLine(QStringView line, Entries &entries)
{
    // Only the text up to the first space or tab is the entry; the rest of the line is ignored.
    qsizetype end = 0;
    while (end < line.size() && line[end] != QLatin1Char(' ') && line[end] != QLatin1Char('\t'))
        ++end;
    const QStringView entry = line.first(end);
    if (entry.isEmpty() || entry.startsWith(QLatin1Char('#')))
        return;
    const QList<uint> characters = entry.toUcs4();
    // "-abc" keeps a apart from b and from c.
    if (characters.front() == uint('-')) {
        for (qsizetype i = 2; i < characters.size(); ++i)
            entries.splits.append({ characters[1], characters[i] });
        return;
    }
    const qsizetype arrow = characters.indexOf(uint('>'));
    // "a>bc" makes the two-form groups {a, b} and {a, c} and links a to b and c; a form after the
    // arrow that repeats a is skipped.
    if (arrow == 1) {
        for (qsizetype i = 2; i < characters.size(); ++i) {
            if (characters[0] == characters[i])
                continue;
            entries.groups.push_back({ char32_t(characters[0]), char32_t(characters[i]) });
            entries.links[characters[0]].push_back(characters[i]);
        }
        return;
    }
    if (arrow != -1)
        return; // neither a group nor a link: "ab>c" joins nothing
    // Any other entry is one group, sorted and without repeats; a single character joins nothing
    // and is dropped.
    std::u32string group(characters.begin(), characters.end());
    std::sort(group.begin(), group.end());
    group.erase(std::unique(group.begin(), group.end()), group.end());
    if (group.size() > 1)
        entries.groups.push_back(std::move(group));
}

// A FIFO, a device or a file far beyond any table is not read: opening
// one never waits and reading one never fills the memory.
Result<QString> readUtf8(const QString &path)
{
    const FileBytes read = readRegularFile(path, VariantTable::MaxFileBytes);
    if (!read.ok())
        return Failure { FailureNumber::FileIo,
                         QCoreApplication::translate("VariantTable", "Cannot read the variant table %1: %2").arg(path, read.reason) };
    const QByteArray &bytes = read.bytes;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // A decoding error fails the whole table, not only the bad line.
    if (decoder.hasError())
        return Failure { FailureNumber::BadCharacter,
                         QCoreApplication::translate("VariantTable", "The variant table is not UTF-8: %1").arg(path) };
    return text;
}
}

VariantTable VariantTable::fromTexts(const QStringList &texts)
{
    Entries entries;
    for (const QString &text : texts)
        for (const QStringView line : QStringView(text).split(QLatin1Char('\n')))
            readLine(line.trimmed(), entries);
    VariantTable table;
    for (const auto &[a, b] : std::as_const(entries.splits)) {
        // Both orders are stored, so isSplit need not order its arguments.
        table.m_splits.insert(pairKey(a, b));
        table.m_splits.insert(pairKey(b, a));
    }
    table.m_groups = std::move(entries.groups);
    for (quint32 g = 0; g < table.m_groups.size(); ++g)
        for (const char32_t c : table.m_groups[g])
            table.m_memberships.emplace_back(c, g);
    // The pairs are sorted as (character, group), so a character's groups lie together and
    // lower_bound with (x, 0) finds the first of them.
    std::sort(table.m_memberships.begin(), table.m_memberships.end());
    table.m_links = std::move(entries.links);
    return table;
}

bool VariantTable::isSplit(char32_t a, char32_t b) const
{
    return !m_splits.isEmpty() && m_splits.contains(pairKey(a, b));
}

void VariantTable::addNeighbours(char32_t x, std::u32string &into) const
{
    const auto first = std::lower_bound(m_memberships.begin(), m_memberships.end(), std::pair<char32_t, quint32>(x, 0));
    for (auto it = first; it != m_memberships.end() && it->first == x; ++it)
        for (const char32_t member : m_groups[it->second])
            if (member != x && !isSplit(x, member))
                into.push_back(member);
}

Result<VariantTable> VariantTable::load(const QString &installationFolder, const QString &collectionFolder)
{
    const auto inFolder = [](const QString &folder, const char *name) {
        return folder + QLatin1Char('/') + QLatin1String(name);
    };
    // One folder for both (the sample beside the programs) is read once.
    const QString installed = QFileInfo(installationFolder).canonicalFilePath();
    // A folder that does not exist has an empty canonical path, so it never counts as the same
    // folder.
    const bool oneFolder = !installed.isEmpty() && installed == QFileInfo(collectionFolder).canonicalFilePath();
    QString tablePath = inFolder(installationFolder, TableFile);
    // The table comes from the installation folder, else from the collection folder; if neither
    // has it, the installation path is read as it stands.
    if (!QFileInfo::exists(tablePath) && QFileInfo::exists(inFolder(collectionFolder, TableFile)))
        tablePath = inFolder(collectionFolder, TableFile);
    const Result<QString> generated = readUtf8(tablePath);
    if (!generated)
        return generated.failure();
    QStringList texts { generated.value() };
    QStringList editsPaths { inFolder(installationFolder, EditsFile) };
    if (!oneFolder)
        editsPaths.append(inFolder(collectionFolder, EditsFile));
    for (const QString &editsPath : std::as_const(editsPaths)) {
        // An edits file may be missing, but one that exists and cannot be read fails the whole
        // load.
        if (!QFile::exists(editsPath))
            continue;
        const Result<QString> edits = readUtf8(editsPath);
        if (!edits)
            return edits.failure();
        texts.append(edits.value());
    }
    return fromTexts(texts);
}

std::u32string VariantTable::membersOf(char32_t c) const
{
    // What c finds: its groups' members and, for an outside form, the
    // groups' members of the forms it links to; never across a split.
    std::u32string found;
    addNeighbours(c, found);
    if (const auto links = m_links.constFind(c); links != m_links.constEnd())
        for (const char32_t target : *links)
            if (!isSplit(c, target))
                addNeighbours(target, found);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::u32string members(1, c);
    // The split test is repeated because addNeighbours for a link target tests splits against the
    // target, not c. If c links to t, t's group holds u, and c and u are split, u is dropped here.
    // A member that is c itself is skipped too.
    for (const char32_t other : found)
        if (other != c && !isSplit(c, other))
            members.push_back(other);
    return members;
}
