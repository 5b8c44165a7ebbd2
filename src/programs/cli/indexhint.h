#pragma once

#include <QString>

#include <cstdio>

class TermIndexRegistry;

// A collection whose database is larger than this is worth indexing: a scan
// of it takes seconds where the index answers in milliseconds.
inline constexpr qint64 LargeCollectionBytes = qint64(50) << 20;

// What a search or concordance tells a reader on a terminal when it read a
// large collection through because no index was kept for it: how to make
// one. Empty when there is nothing to tell: an indexed or small collection.
// The folder is the one the command was given, for the command to copy.
QString noIndexHint(qint64 databaseBytes, bool indexed, const QString &folder);

// Writes the hint once on stream when it is a terminal (a script's log gets
// nothing), for the database at databasePath and the index kept in index.
void tellWhenUnindexed(std::FILE *stream, const QString &databasePath, TermIndexRegistry &index,
                       const QString &folder);
