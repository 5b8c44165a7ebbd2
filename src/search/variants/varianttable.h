#pragma once

#include "failure.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <string>
#include <utility>
#include <vector>

// Which characters a character finds in a variant search. Read from table
// texts of one entry a line (anything after the first blank or tab, and a
// line starting with "#", is a comment):
//   "abc"   a group: each member finds every other one (not transitively:
//           two groups that share a member are not joined by it);
//   "s>tu"  s finds t and u and whatever they find; t and u find s;
//   "-abc"  a split: a and b, a and c do not find each other, whatever
//           another line says.
// The generated table comes first, a collection's own edits after it.
class VariantTable {
public:
    // The generated table, installed beside the programs, and edits: the
    // installation's own and a collection maker's in the collection folder.
    static constexpr auto TableFile = "variant-classes.txt";
    static constexpr auto EditsFile = "variant-edits.txt";

    // Reads the table beside the programs (installationFolder; a collection
    // folder's own table only where the installation has none), then the
    // installation's edits file and the collection folder's, each where
    // there is one; the collection's edits come last, so that they add to
    // the installed ones (a split there wins as anywhere). All UTF-8. A
    // missing or unreadable table, or a file that is not UTF-8, is a Failure
    // naming the file.
    static Result<VariantTable> load(const QString &installationFolder, const QString &collectionFolder);

    // Builds the table from texts in the order given; splits win over any
    // group or link, wherever they stand.
    static VariantTable fromTexts(const QStringList &texts);

    // The largest table or edits file that is read: the generated table is
    // a few hundred kilobytes.
    static constexpr qint64 MaxFileBytes = qint64(16) << 20;

    // The characters c finds: c first, then the others in code point order.
    // Just c for a character without variants. Costs the sizes of the
    // groups c (and the forms c links to) belongs to.
    std::u32string membersOf(char32_t c) const;

    bool isEmpty() const { return m_groups.empty(); }

private:
    bool isSplit(char32_t a, char32_t b) const;
    // The members of every group x belongs to, x and its split partners
    // left out.
    void addNeighbours(char32_t x, std::u32string &into) const;

    // Each group is kept once, as it was read (a link s>t is the group st):
    // a group of n characters costs n, not the n * n pairs it makes.
    std::vector<std::u32string> m_groups;
    // (character, group) for every member of every group, sorted: a
    // character's groups are one range of it.
    std::vector<std::pair<char32_t, quint32>> m_memberships;
    QHash<char32_t, std::u32string> m_links;    // outside form -> the forms it takes the groups of
    QSet<quint64> m_splits;                     // both orders of every split pair
};
