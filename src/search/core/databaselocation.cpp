/*
 * Builds a DatabaseLocation from a program folder or from a collection's resolved paths.
 */
#include "databaselocation.h"

#include "collectionpaths.h"
#include "programfolder.h"
#include "workfolder.h"

DatabaseLocation DatabaseLocation::inFolder(const QString &programFolder)
{
    return DatabaseLocation{joinTail(programFolder, QStringLiteral("/jst.mdb")),
                            workFolder(programFolder)};
}

DatabaseLocation DatabaseLocation::of(const CollectionPaths &paths)
{
    // Both fields are taken as they are, with no check that they exist.
    return DatabaseLocation{paths.database, paths.workFolder};
}
