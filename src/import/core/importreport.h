#pragma once

#include "failure.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <optional>

// What became of one source file.
enum class FileOutcome {
    Imported,  // a new book
    Replaced,  // the file changed since it was imported: its records were replaced
    Unchanged, // the same content was imported before: nothing changed
    Skipped,   // not imported; reason says why
};

struct FileReport {
    QString path;
    FileOutcome outcome = FileOutcome::Skipped;
    QString reason;   // for Skipped (and what was already there for Unchanged)
    QString encoding; // how the text was decoded
    qsizetype undecodable = 0;
    qsizetype references = 0; // characters outside code page 950 written as references
    QString folder;           // the book's folder in the collection
    int records = 0;
};

// The end of an import, handed back as a value.
struct ImportReport {
    QString collection; // the collection folder
    QList<FileReport> files;
    int recordsWritten = 0;
    int recordsRemoved = 0;
    int writeFailures = 0; // skipped files whose book could not be written
    bool cancelled = false;
    // The collection could not be written at all (then nothing changed).
    std::optional<Failure> failure;
    // The term index could not be refreshed (searches then scan).
    std::optional<Failure> indexFailure;

    int count(FileOutcome outcome) const
    {
        int n = 0;
        for (const FileReport &file : files)
            n += file.outcome == outcome ? 1 : 0;
        return n;
    }
    // 0 when every file went in (or was already in), 1 when any was
    // skipped or the import was cancelled, 2 when nothing could be written
    // (the collection, or every book that was to be written).
    int exitCode() const
    {
        if (failure || (writeFailures > 0 && count(FileOutcome::Imported) + count(FileOutcome::Replaced) == 0))
            return 2;
        return count(FileOutcome::Skipped) > 0 || cancelled ? 1 : 0;
    }
};

// Handed from the import thread to a window by queued signal.
Q_DECLARE_METATYPE(ImportReport)
