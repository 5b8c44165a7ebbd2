#pragma once

#include "distribution.h"

#include <QString>

#include <cstdint>
#include <vector>

// One folder of the distribution's tree: a level of the page paths'
// folders, with what the result holds under it (its subfolders included).
struct DistributionNode {
    QString folder;   // the whole path, segments joined by "\"; empty for the pages at the top
    int level = 0;    // 0 for a first segment (and the top's pages)
    int parent = -1;  // index of the folder one level up; -1 at level 0
    std::int64_t records = 0;
    std::int64_t hits = 0;
    std::int64_t characters = 0; // of every record under it
    QString titlePrefix;         // the common beginning of its result records' titles
};

// The folders of every level that hold a result record, each level's after
// the level above (a parent before its children), siblings by hits (most
// first) and then folder. The pages at the top are one node at level 0 with
// an empty folder.
std::vector<DistributionNode> distributionTree(const Distribution &distribution);

// Whether a page's folder (pageFolder) lies in chosen or below it; the
// empty chosen folder holds only the pages at the top.
bool folderWithin(const QString &folder, const QString &chosen);

// Hits per 10,000 characters (0 for no characters).
double hitsPerTenThousand(std::int64_t hits, std::int64_t characters);
