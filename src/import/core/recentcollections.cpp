/*
 * Keeps the recently opened collection folders in the user's native settings under one key, newest
 * first. withOpened does the list work without touching settings, load filters the stored list
 * when it is read, and remember writes the updated list back.
 */
#include "recentcollections.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString Key = QStringLiteral("collections/recent");
}

namespace RecentCollections {

QStringList withOpened(const QStringList &recent, const QString &folder)
{
    // The new folder and every old entry are made absolute and cleaned, so that "x/../b" and "b"
    // count as one folder. Empty entries are dropped before the comparison.
    const QString opened = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList list{opened};
    for (const QString &entry : recent) {
        const QString clean = QDir::cleanPath(QFileInfo(entry).absoluteFilePath());
        if (!entry.isEmpty() && !list.contains(clean))
            list.append(clean);
    }
    // Only the first Kept entries are kept: with Kept at 6, a list of eight loses its two oldest.
    return list.mid(0, Kept);
}

QStringList load()
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamvex"),
                             QStringLiteral("Tamvex"));
    QStringList list = settings.value(Key).toStringList();
    // Only the returned copy is filtered. remember reads the unfiltered list, so a vanished folder
    // stays stored until newer folders push it out.
    list.removeIf([](const QString &folder) { return !QFileInfo(folder + QStringLiteral("/jst.mdb")).isFile(); });
    return list;
}

void remember(const QString &folder)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamvex"), QStringLiteral("Tamvex"));
    settings.setValue(Key, withOpened(settings.value(Key).toStringList(), folder));
}
}
