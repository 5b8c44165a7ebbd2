/*
 * Works out a collection's file paths from its folder: the database beside it, a work folder, and
 * the highlighted page inside that work folder; current() applies this to the program and
 * installation folders.
 */
#include "collectionpaths.h"

#include "programfolder.h"
#include "workfolder.h"

CollectionPaths CollectionPaths::forCollection(const QString &folder, const QString &dataFolder)
{
    CollectionPaths paths;
    paths.folder = folder;
    paths.database = joinTail(folder, QStringLiteral("/jst.mdb"));
    paths.workFolder = ::workFolder(folder);
    // An empty answer from workFolder() falls back to the collection's own tmp folder.
    if (paths.workFolder.isEmpty())
        paths.workFolder = joinTail(folder, QStringLiteral("/tmp"));
    paths.tempPage = joinTail(paths.workFolder, QStringLiteral("/TmpVORNAX.htm"));
    paths.dataFolder = dataFolder;
    return paths;
}

CollectionPaths CollectionPaths::current()
{
    return forCollection(ProgramFolder(), InstallationFolder());
}

bool CollectionPaths::workFolderIsOwn() const
{
    return workFolder == joinTail(folder, QStringLiteral("/tmp"));
}
