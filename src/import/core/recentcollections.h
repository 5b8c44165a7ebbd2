#pragma once

#include <QString>
#include <QStringList>

// The collections the reader opened last, newest first, kept per user.
namespace RecentCollections {

inline constexpr int Kept = 6;

// recent with folder put first: no folder twice (compared as absolute
// paths), at most Kept.
QStringList withOpened(const QStringList &recent, const QString &folder);

// The list kept in the user's settings, without folders that no longer
// hold a jst.mdb.
QStringList load();
// Puts folder first in the kept list.
void remember(const QString &folder);
}
