#pragma once

#include <QString>

// Where the files of one collection lie, and where the program keeps its
// own: worked out once, here, for the start screen, the main window and
// tamvex-cli alike.
struct CollectionPaths {
    QString folder;     // the collection's folder: jst.mdb, the record pages, Help.htm
    QString database;   // folder + "/jst.mdb"
    QString workFolder; // folder + "/tmp", else the reader's cache folder for the collection (workFolder())
    QString tempPage;   // workFolder + "/TmpVORNAX.htm", the highlighted page
    QString dataFolder; // the programs' own folder: data installed with them (the variant table)

    // The paths of the collection in folder, the programs' data in
    // dataFolder. Paths are joined as joinTail joins them (plain
    // concatenation, nothing normalised). When neither folder + "/tmp" nor a
    // cache folder can be written, workFolder is folder + "/tmp" all the
    // same, so that writing there fails with a message naming it.
    static CollectionPaths forCollection(const QString &folder, const QString &dataFolder);

    // The collection in ProgramFolder() (the executable's folder or the one
    // the command line named), the data beside the executable.
    static CollectionPaths current();

    // True when the work folder is the collection's own tmp folder.
    bool workFolderIsOwn() const;
};
