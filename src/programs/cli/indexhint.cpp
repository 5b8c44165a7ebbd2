/*
 * Prints a hint to run the index command after a large collection was read without a kept index.
 * noIndexHint gives empty text for an indexed database or one of at most 50 MB, and otherwise a
 * translated message with the size and the folder. tellWhenUnindexed first checks for a terminal
 * and the file size, then asks the registry, and writes the hint as UTF-8.
 */
#include "indexhint.h"

#include "termindexregistry.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <unistd.h>

QString noIndexHint(qint64 databaseBytes, bool indexed, const QString &folder)
{
    if (indexed || databaseBytes <= LargeCollectionBytes)
        return QString();
    // The size is shown in whole megabytes by a shift of 20, so a database of 83886080 bytes shows
    // as 80 MB.
    return QCoreApplication::translate("TamvexCli",
                                       "Note: this collection is large (%1 MB) and has no index, so every search reads "
                                       "all of it. Run once\n  tamvex-cli index --program-folder '%2'\nand later searches "
                                       "answer much faster.\n")
        .arg(databaseBytes >> 20)
        .arg(folder);
}

void tellWhenUnindexed(std::FILE *stream, const QString &databasePath, TermIndexRegistry &index,
                       const QString &folder)
{
    if (!::isatty(::fileno(stream)))
        return;
    const qint64 bytes = QFileInfo(databasePath).size();
    // Only a large file is worth the look for a kept index.
    if (bytes <= LargeCollectionBytes)
        return;
    const QString hint = noIndexHint(bytes, index.indexFor(databasePath) != nullptr, folder);
    if (hint.isEmpty())
        return;
    const QByteArray text = hint.toUtf8();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stream);
    std::fflush(stream);
}
