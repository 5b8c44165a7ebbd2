#pragma once

#include "failure.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct sqlite3;

// One record as it goes into maindata.
struct NewRecord {
    QString subject;
    QString htm;     // "<folder>\0001.htm"
    QString content;
    QString date;    // "yyyy-MM-dd HH:mm:ss"
};

// What the collection keeps of an imported source file.
struct KeptBook {
    QString folder; // the book's folder (its page paths begin with folder + "\")
    QString source; // the source file's absolute path when it was imported
    QString hash;   // the content hash of the source and the import's settings
    int records = 0;
};

// The catalogue jst.mdb of a collection the import writes into: the
// program's own SQLite format, table maindata(subject, htm, content, date),
// and beside it the table tamvex_books, which keeps for each imported
// source its folder and content hash. The file is opened without following
// a link; changes to one book are one transaction.
class CollectionWriter {
public:
    ~CollectionWriter();
    CollectionWriter(CollectionWriter &&other) noexcept;
    CollectionWriter &operator=(CollectionWriter &&) = delete;
    CollectionWriter(const CollectionWriter &) = delete;

    // Opens folder + "/jst.mdb", making the folder, the file and its tables
    // when missing. Failure: the file is a link or no regular file, a Jet
    // file or no SQLite database, its maindata lacks a needed column, or
    // it cannot be written.
    static Result<CollectionWriter> open(const QString &folder);

    std::optional<KeptBook> bookWithHash(const QString &hash) const;
    std::optional<KeptBook> bookFromSource(const QString &source) const;
    // True when a record's page path begins with folder + "\".
    bool folderInUse(const QString &folder) const;
    // The latest date in maindata, or an invalid QDateTime.
    QDateTime latestDate() const;
    // The page paths of the records in folder.
    QStringList pagesOf(const QString &folder) const;

    // Replaces the records of book.folder by records and keeps book, in one
    // transaction. Failure: the database could not be written (nothing of
    // it changed).
    Status replaceBook(const KeptBook &book, const QList<NewRecord> &records);

    QString path() const { return m_path; }

private:
    CollectionWriter(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)) {}
    Failure failure(const QString &what) const;

    sqlite3 *m_db = nullptr;
    QString m_path;
};
