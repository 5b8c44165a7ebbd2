/*
 * Builds the folder tree of a distribution level by level. It first finds the deepest folder among
 * the result records, or among all folders when the query lists every record. It then asks
 * distributionGroups for each depth from 1 down to that deepest and keeps only the groups exactly
 * that deep. Each node finds its parent through a hash from the previous level's folders to node
 * indices, so a parent always precedes its children.
 */
#include "distributiontree.h"

#include <QHash>

#include <algorithm>

namespace {

// Counts a folder's segments: "a\b" gives 2, and the empty top folder gives 0.
int segments(const QString &folder)
{
    return folder.isEmpty() ? 0 : int(folder.count(QLatin1Char('\\'))) + 1;
}
}

std::vector<DistributionNode> distributionTree(const Distribution &distribution)
{
    // Starting at 1 guarantees at least one pass, so pages at the top still get their level-0 node
    // even when no folder has segments.
    int deepest = 1;
    for (const Distribution::Record &record : distribution.records)
        deepest = std::max(deepest, segments(pageFolder(record.htm)));
    if (distribution.everyRecord)
        for (auto it = distribution.folders.cbegin(); it != distribution.folders.cend(); ++it)
            deepest = std::max(deepest, segments(it.key()));
    std::vector<DistributionNode> nodes;
    QHash<QString, int> previousLevel; // folder -> node of the level above
    for (int depth = 1; depth <= deepest; ++depth) {
        QHash<QString, int> thisLevel;
        // Each level's groups; a group shallower than the level was a node
        // of an upper one already.
        for (const DistributionGroup &group : distributionGroups(distribution, depth)) {
            const int count = segments(group.group);
            // At depth 1 the empty top folder passes as well, which makes the top's pages the
            // empty-folder node at level 0.
            if (count != depth && !(depth == 1 && count == 0))
                continue;
            DistributionNode node{group.group, depth - 1, -1, group.records, group.hits, group.characters, group.titlePrefix};
            if (depth > 1)
                node.parent = previousLevel.value(cutFolder(group.group, depth - 1), -1);
            thisLevel.insert(group.group, int(nodes.size()));
            nodes.push_back(std::move(node));
        }
        previousLevel = std::move(thisLevel);
    }
    return nodes;
}

bool folderWithin(const QString &folder, const QString &chosen)
{
    if (chosen.isEmpty())
        return folder.isEmpty();
    return folder.startsWith(chosen)
        && (folder.size() == chosen.size() || folder.at(chosen.size()) == QLatin1Char('\\'));
}

double hitsPerTenThousand(std::int64_t hits, std::int64_t characters)
{
    return characters > 0 ? double(hits) * 10000.0 / double(characters) : 0.0;
}
