/*
 * Opens and writes a collection's catalogue jst.mdb through the SQLite C API. Statement wraps one
 * prepared statement and finalises it on scope exit. open refuses links, Jet files and foreign
 * files before any handle is made, then makes both tables and checks maindata's columns. The
 * queries find a book's records by page-path prefix or find its kept row. replaceBook swaps a
 * book's records and its tamvex_books row in one transaction.
 */
#include "collectionwriter.h"

#include "contentdatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <sys/stat.h>

namespace {


// A prepared statement that finalises itself.
class Statement {
public:
    // When preparing fails, m_statement stays null and step() returns SQLITE_ERROR, so any caller
    // expecting SQLITE_ROW or SQLITE_DONE treats this as failure.
    Statement(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    bool ok() const { return m_statement != nullptr; }
    Statement &bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed
        // when bind returns.
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &bind(int index, int value)
    {
        sqlite3_bind_int(m_statement, index, value);
        return *this;
    }
    int step() { return m_statement ? sqlite3_step(m_statement) : SQLITE_ERROR; }
    void reset() { sqlite3_reset(m_statement); }
    QString text(int column) const
    {
        // A NULL column, such as max over an empty table, gives a null pointer and zero bytes,
        // hence an empty string.
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column)),
                                 sqlite3_column_bytes(m_statement, column));
    }
    int integer(int column) const { return sqlite3_column_int(m_statement, column); }

private:
    sqlite3_stmt *m_statement = nullptr;
};

bool exec(sqlite3 *db, const char *sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

bool isLink(const QString &path)
{
    struct stat info = {};
    // lstat reports on the link itself rather than its target. A missing path fails lstat and so
    // counts as no link.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The trailing backslash keeps one folder from matching another whose name merely begins the same
// way: for "Book" the prefix is "Book\", which "Book\0001.htm" has and "Book2\0001.htm" lacks.
QString folderPrefix(const QString &folder) { return folder + QLatin1Char('\\'); }

// Only the first row is read, and the columns must come as folder, source, hash, records. It
// returns nullopt when no row matches or the statement did not prepare.
std::optional<KeptBook> bookWhere(sqlite3 *db, const char *sql, const QString &value)
{
    Statement query(db, sql);
    if (query.bind(1, value).step() != SQLITE_ROW)
        return std::nullopt;
    return KeptBook{query.text(0), query.text(1), query.text(2), query.integer(3)};
}

// IF NOT EXISTS leaves an existing maindata as it is, whatever its columns, which is why open
// checks them afterwards.
const char Schema[] = "CREATE TABLE IF NOT EXISTS maindata(subject TEXT, htm TEXT, content TEXT, date TEXT);"
                      "CREATE TABLE IF NOT EXISTS tamvex_books(folder TEXT PRIMARY KEY, source TEXT, hash TEXT,"
                      " records INTEGER, imported TEXT);";
}

CollectionWriter::~CollectionWriter()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

CollectionWriter::CollectionWriter(CollectionWriter &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_path(std::move(other.m_path))
{
}

Failure CollectionWriter::failure(const QString &what) const
{
    // sqlite3_errmsg reads the handle's latest error, so this must run before any other statement
    // on the handle.
    return Failure{FailureNumber::DatabaseOpen, QCoreApplication::translate("CollectionWriter", "Could not write the database '%1': %2 (%3)")
                                                    .arg(m_path, what, QString::fromUtf8(sqlite3_errmsg(m_db)))};
}

Result<CollectionWriter> CollectionWriter::open(const QString &folder)
{
    const QString path = folder + QStringLiteral("/jst.mdb");
    const auto refuse = [&](const QString &reason) {
        return Failure{FailureNumber::DatabaseOpen, QCoreApplication::translate("CollectionWriter", "Cannot import into '%1': %2").arg(path, reason)};
    };
    if (!QDir().mkpath(folder))
        return Failure{FailureNumber::PathAccess, QCoreApplication::translate("CollectionWriter", "Cannot make the folder '%1'.").arg(folder)};
    // The journal and WAL files SQLite makes beside the database are checked too, since writing
    // one of them through a link would write elsewhere.
    for (const QString &file : {path, path + QStringLiteral("-journal"), path + QStringLiteral("-wal")}) {
        if (isLink(file))
            return refuse(QCoreApplication::translate("CollectionWriter", "'%1' is a link; the import writes no file through a link").arg(file));
    }
    switch (ContentDatabase::detectFormat(path)) {
    case ContentDatabase::Format::Missing:
    case ContentDatabase::Format::SQLite:
        break;
    case ContentDatabase::Format::Jet:
        return refuse(QCoreApplication::translate("CollectionWriter", "it is a Jet database, which the import cannot add to; import into a new folder"));
    case ContentDatabase::Format::Unknown:
        // An empty regular file is accepted, because SQLite treats a zero-length file as a new
        // database.
        if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0)
            break;
        return refuse(QCoreApplication::translate("CollectionWriter", "it is not a database of the program's own format"));
    }
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
        return refuse(QCoreApplication::translate("CollectionWriter", "it is not a file"));
    sqlite3 *db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // The writer takes the handle before the result is checked, so its destructor still closes a
    // handle made by a failed open.
    CollectionWriter writer(db, path);
    if (opened != SQLITE_OK)
        return writer.failure(QCoreApplication::translate("CollectionWriter", "it cannot be opened"));
    sqlite3_busy_timeout(db, 5000);
    sqlite3_extended_result_codes(db, 1);
    if (!exec(db, Schema))
        return writer.failure(QCoreApplication::translate("CollectionWriter", "its tables cannot be made"));
    Statement columns(db, "SELECT count(*) FROM pragma_table_info('maindata') "
                          "WHERE name IN ('subject','htm','content','date')");
    // The count reaches 4 only when all four named columns exist, so a maindata with other columns
    // is refused.
    if (columns.step() != SQLITE_ROW || columns.integer(0) != 4)
        return refuse(QCoreApplication::translate("CollectionWriter", "its table maindata lacks one of the columns subject, htm, content, date"));
    return writer;
}

std::optional<KeptBook> CollectionWriter::bookWithHash(const QString &hash) const
{
    return bookWhere(m_db, "SELECT folder, source, hash, records FROM tamvex_books WHERE hash = ?1", hash);
}

std::optional<KeptBook> CollectionWriter::bookFromSource(const QString &source) const
{
    return bookWhere(m_db, "SELECT folder, source, hash, records FROM tamvex_books WHERE source = ?1", source);
}

bool CollectionWriter::folderInUse(const QString &folder) const
{
    // A kept tamvex_books row for the folder counts as use even when the folder has no records.
    Statement query(m_db, "SELECT 1 FROM maindata WHERE substr(htm, 1, length(?1)) = ?1 LIMIT 1");
    return query.bind(1, folderPrefix(folder)).step() == SQLITE_ROW
        || bookWhere(m_db, "SELECT folder, source, hash, records FROM tamvex_books WHERE folder = ?1", folder);
}

QDateTime CollectionWriter::latestDate() const
{
    Statement query(m_db, "SELECT max(date) FROM maindata");
    if (query.step() != SQLITE_ROW)
        return {};
    // The stored format sorts in time order, so max over the strings is the latest date. A missing
    // or unparsable value gives an invalid QDateTime.
    return QDateTime::fromString(query.text(0), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QStringList CollectionWriter::pagesOf(const QString &folder) const
{
    QStringList pages;
    Statement query(m_db, "SELECT htm FROM maindata WHERE substr(htm, 1, length(?1)) = ?1");
    query.bind(1, folderPrefix(folder));
    while (query.step() == SQLITE_ROW)
        pages.append(query.text(0));
    return pages;
}

Status CollectionWriter::replaceBook(const KeptBook &book, const QList<NewRecord> &records)
{
    // IMMEDIATE takes the write lock now, so a busy database fails here, before any row has
    // changed.
    if (!exec(m_db, "BEGIN IMMEDIATE"))
        return failure(QCoreApplication::translate("CollectionWriter", "it is in use by another program"));
    const auto rollBack = [&](const QString &what) {
        // The failure is built before ROLLBACK so that its message carries the error of the step
        // that failed.
        const Failure f = failure(what);
        exec(m_db, "ROLLBACK");
        return f;
    };
    Statement remove(m_db, "DELETE FROM maindata WHERE substr(htm, 1, length(?1)) = ?1");
    if (remove.bind(1, folderPrefix(book.folder)).step() != SQLITE_DONE)
        return rollBack(QCoreApplication::translate("CollectionWriter", "the old records cannot be removed"));
    Statement insert(m_db, "INSERT INTO maindata(subject, htm, content, date) VALUES (?1, ?2, ?3, ?4)");
    for (const NewRecord &record : records) {
        insert.reset();
        insert.bind(1, record.subject).bind(2, record.htm).bind(3, record.content).bind(4, record.date);
        if (insert.step() != SQLITE_DONE)
            return rollBack(QCoreApplication::translate("CollectionWriter", "a record cannot be added"));
    }
    // folder is the primary key, so a re-import replaces that folder's row instead of adding one.
    // records is the count inserted, and is zero for an empty list.
    Statement keep(m_db, "INSERT OR REPLACE INTO tamvex_books(folder, source, hash, records, imported) "
                         "VALUES (?1, ?2, ?3, ?4, datetime('now'))");
    keep.bind(1, book.folder).bind(2, book.source).bind(3, book.hash).bind(4, int(records.size()));
    if (keep.step() != SQLITE_DONE)
        return rollBack(QCoreApplication::translate("CollectionWriter", "the book's hash cannot be kept"));
    // A failed commit is rolled back as well, so the database keeps none of this book's changes.
    if (!exec(m_db, "COMMIT"))
        return rollBack(QCoreApplication::translate("CollectionWriter", "the change cannot be committed"));
    return {};
}
