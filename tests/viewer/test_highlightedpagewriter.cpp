// The page writer on real folders and real Big5 files: what ends up in the
// temporary page when the page, the tmp folder or the old temporary page is
// missing, odd or in the way.

#include "big5testing.h"
#include "highlightedpagewriter.h"
#include "pagebase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
// A failed check here returns only from this helper, so the calling test carries on after a failed
// write.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// "(missing)" differs from any empty file, so a missing temporary page never compares equal to an
// expected empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// Makes a file or folder truly unchangeable while it lives, for root too:
// the immutable attribute where the file system has it (root ignores mode
// bits), else mode bits without write permission (which bind other users).
class ReadOnlyGuard {
public:
    // The immutable flag is tried first. Mode bits are used only when that fails and the process
    // is not root, because root ignores them and the guard would then report itself active while
    // blocking nothing. The path is kept encoded for the raw open() call.
    explicit ReadOnlyGuard(const QString &path) : m_path(QFile::encodeName(path))
    {
        m_immutable = setImmutable(true);
        if (!m_immutable && ::geteuid() != 0)
            m_chmodded = QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }
    // Undoes only what the constructor set. Owner read, write and execute are restored so the
    // temporary folder can be removed afterwards.
    ~ReadOnlyGuard()
    {
        if (m_immutable)
            setImmutable(false);
        if (m_chmodded)
            QFile::setPermissions(QFile::decodeName(m_path), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Tests skip when neither way of blocking writes took hold.
    bool active() const { return m_immutable || m_chmodded; }

private:
    // Reads the file's flags, sets or clears the immutable flag, and writes the flags back. It
    // returns false when the file cannot be opened or when either ioctl fails, for example without
    // the right to change that flag.
    bool setImmutable(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    QByteArray m_path;
    bool m_immutable = false;
    bool m_chmodded = false;
};
}

class TestHighlightedPageWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void baseFolderGoesWhereTheBrowserTakesIt_data();
    void baseFolderGoesWhereTheBrowserTakesIt();
    void writesMarkedPage();
    void unreadablePageGivesEmptyTempPage_data();
    void unreadablePageGivesEmptyTempPage();
    void createsTmpFolderAndLeavesExistingOneAlone();
    void replacesExistingTempPage();
    void tmpFolderNameTakenByFile();
    void readOnlyProgramFolder();
    void staleTempPageThatCannotBeReplaced();
    void voidFormWritesTheSamePage();

private:
    // Every test uses this temporary page path inside its own fresh folder.
    QString tempPagePath() const { return m_folder->path() + u"/tmp/TmpVORNAX.htm"_s; }
    std::unique_ptr<QTemporaryDir> m_folder;
};

// Qt Test runs init before each test, so each test starts with a new folder that holds one Big5
// page and no tmp folder.
void TestHighlightedPageWriter::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    QVERIFY(QDir(m_folder->path()).mkpath(u"books"_s));
    writeFile(m_folder->path() + u"/books/b1.htm"_s, big5(u"<html><body><p>發熱而頭痛，頭痛甚</p></body></html>"_s));
}

void TestHighlightedPageWriter::writesMarkedPage()
{
    // Stored page paths use "\" between folders.
    const HighlightReport report =
        writeHighlightedPageReport(m_folder->path(), tempPagePath(), u"books\\b1.htm"_s, u"發熱 頭痛"_s);
    // The query is split at the blank into two terms.
    QCOMPARE(report.terms, (QStringList { u"發熱"_s, u"頭痛"_s }));
    QVERIFY(report.pageRead);
    QVERIFY(report.tempPageWritten);
    QVERIFY(report.failures.isEmpty());
    QCOMPARE(readFile(tempPagePath()),
             big5(u"<html><body><p><font color=red>發熱</font>而<font color=red>頭痛</font>，"
                  u"<font color=red>頭痛</font>甚</p></body></html>"_s));
    // It says which marks it inserted, in the page's order.
    QStringList marks;
    for (const PageMark &mark : report.marks)
        marks.append(u"%1 %2"_s.arg(mark.term).arg(mark.text));
    // Each entry is the mark's term index and its text, in page order. Both 頭痛 occurrences carry
    // index 1.
    QCOMPARE(marks, (QStringList { u"0 發熱"_s, u"1 頭痛"_s, u"1 頭痛"_s }));
}

void TestHighlightedPageWriter::unreadablePageGivesEmptyTempPage_data()
{
    QTest::addColumn<QString>("pagePath");
    QTest::addColumn<QString>("notice"); // what the page in the view says; empty: an empty page
    // The notice names the missing file by its full path inside the program folder.
    QTest::newRow("missing page: a notice naming it")
        << u"books/none.htm"_s << u"The page file of this record is missing: %1/books/none.htm"_s;
    // Characters of the file name that code page 950 lacks appear in the notice as numeric
    // character references.
    QTest::newRow("missing page of a name outside code page 950: named by references")
        << u"books/黄芪.htm"_s << u"The page file of this record is missing: %1/books/&#40644;&#33450;.htm"_s;
    QTest::newRow("empty page path: the folder cannot be opened as a page")
        << QString() << u"Cannot open the page: %1/"_s;
    QTest::newRow("page path naming a folder") << u"books"_s << u"Cannot open the page: %1/books"_s;
    // A zero-byte page counts as read. It yields an empty temporary page with no notice and no
    // failure.
    QTest::newRow("zero-byte page: the page itself") << u"books/empty.htm"_s << QString();
}

void TestHighlightedPageWriter::unreadablePageGivesEmptyTempPage()
{
    QFETCH(QString, pagePath);
    QFETCH(QString, notice);
    // empty.htm is written for every row so that the zero-byte row has its file; the other rows
    // never open it.
    writeFile(m_folder->path() + u"/books/empty.htm"_s, QByteArray());
    const HighlightReport report = writeHighlightedPageReport(m_folder->path(), tempPagePath(), pagePath, u"發熱"_s);
    // In the notice rows the page is not read and a failure is recorded, yet the temporary page is
    // still written, holding the notice.
    QCOMPARE(report.pageRead, notice.isEmpty());
    QCOMPARE(report.failures.isEmpty(), notice.isEmpty());
    QCOMPARE(report.notice, !notice.isEmpty());
    QVERIFY(report.tempPageWritten);
    const QByteArray written = readFile(tempPagePath());
    if (notice.isEmpty())
        QCOMPARE(written, QByteArray());
    else
        QVERIFY2(written.contains("<p>" + big5(notice.arg(m_folder->path())) + "</p>"), written.constData());
    QVERIFY(report.marks.isEmpty());
}

void TestHighlightedPageWriter::createsTmpFolderAndLeavesExistingOneAlone()
{
    const QString tmp = m_folder->path() + u"/tmp"_s;
    QVERIFY(!QFileInfo::exists(tmp));
    // An empty query string means no terms, and the tmp folder does not exist yet, so the writer
    // must create it.
    QVERIFY(writeHighlightedPageReport(m_folder->path(), tempPagePath(), u"books/b1.htm"_s, QString()).tmpFolderReady);
    QVERIFY(QFileInfo(tmp).isDir());
    // A file placed in tmp between the two calls must survive the second call, which shows an
    // existing tmp folder is neither cleared nor recreated.
    writeFile(tmp + u"/other.txt"_s, "kept");
    const HighlightReport again = writeHighlightedPageReport(m_folder->path(), tempPagePath(), u"books/b1.htm"_s, QString());
    QVERIFY(again.tmpFolderReady);
    QCOMPARE(readFile(tmp + u"/other.txt"_s), QByteArray("kept"));
    // No terms: the page comes through byte for byte.
    QCOMPARE(readFile(tempPagePath()), readFile(m_folder->path() + u"/books/b1.htm"_s));
}

void TestHighlightedPageWriter::replacesExistingTempPage()
{
    QVERIFY(QDir(m_folder->path()).mkdir(u"tmp"_s));
    // The old temporary page is 4096 bytes, longer than the new one. The exact comparison shows
    // that no old bytes remain past the new end.
    writeFile(tempPagePath(), QByteArray(4096, 'x'));
    writeFile(m_folder->path() + u"/books/short.htm"_s, big5(u"頭痛"_s));
    const HighlightReport report =
        writeHighlightedPageReport(m_folder->path(), tempPagePath(), u"books/short.htm"_s, u"頭痛"_s);
    QVERIFY(report.tempPageWritten);
    QCOMPARE(readFile(tempPagePath()), big5(u"<font color=red>頭痛</font>"_s));
}

void TestHighlightedPageWriter::tmpFolderNameTakenByFile()
{
    // A regular file named tmp blocks creating the folder. The writer must report that failure,
    // still read the page, and leave the file's content as it was.
    writeFile(m_folder->path() + u"/tmp"_s, "a file, not a folder");
    const HighlightReport report =
        writeHighlightedPageReport(m_folder->path(), tempPagePath(), u"books/b1.htm"_s, u"發熱"_s);
    QVERIFY(!report.tmpFolderReady);
    QVERIFY(report.pageRead);
    QVERIFY(!report.tempPageWritten);
    QVERIFY(!report.failures.isEmpty());
    QCOMPARE(readFile(m_folder->path() + u"/tmp"_s), QByteArray("a file, not a folder"));
}

void TestHighlightedPageWriter::readOnlyProgramFolder()
{
    HighlightReport report;
    {
        // The guard lives in its own block, so write access is restored before the checks run and
        // before the temporary folder is removed. The guard's destructor also runs when QSKIP
        // returns from inside the block.
        const ReadOnlyGuard readOnly(m_folder->path());
        if (!readOnly.active())
            QSKIP("this file system cannot make a folder read-only for root");
        report = writeHighlightedPageReport(m_folder->path(), tempPagePath(), u"books/b1.htm"_s, u"發熱"_s);
    }
    QVERIFY(!report.tmpFolderReady);
    QVERIFY(report.pageRead);
    QVERIFY(!report.tempPageWritten);
    // At least two failures are expected: one for the tmp folder and one for the temporary page.
    QVERIFY(report.failures.size() >= 2);
    QVERIFY(!QFileInfo::exists(m_folder->path() + u"/tmp"_s));
}

void TestHighlightedPageWriter::staleTempPageThatCannotBeReplaced()
{
    // The temporary page of an earlier record stays behind: the report must
    // say so, or the window would show the wrong record.
    QVERIFY(QDir(m_folder->path()).mkdir(u"tmp"_s));
    writeFile(tempPagePath(), "earlier record");
    HighlightReport report;
    {
        // Both the page and its folder are locked, so the writer can neither overwrite the old
        // page nor delete it and create a new one in its place.
        const ReadOnlyGuard pageGuard(tempPagePath());
        const ReadOnlyGuard folderGuard(m_folder->path() + u"/tmp"_s);
        if (!pageGuard.active() || !folderGuard.active())
            QSKIP("this file system cannot make a file read-only for root");
        report = writeHighlightedPageReport(m_folder->path(), tempPagePath(), u"books/b1.htm"_s, u"發熱"_s);
    }
    // The tmp folder already exists, so it counts as ready, but the page is not written and the
    // old content remains.
    QVERIFY(report.tmpFolderReady);
    QVERIFY(!report.tempPageWritten);
    QCOMPARE(readFile(tempPagePath()), QByteArray("earlier record"));
}

void TestHighlightedPageWriter::voidFormWritesTheSamePage()
{
    // The form that returns nothing writes the same marked page as the report form.
    WriteHighlightedPage(m_folder->path(), tempPagePath(), u"books/b1.htm"_s, u"頭痛"_s);
    QCOMPARE(fromBig5(readFile(tempPagePath())),
             u"<html><body><p>發熱而<font color=red>頭痛</font>，<font color=red>頭痛</font>甚</p></body></html>"_s);
    // A program folder that does not exist: every step fails, the call returns.
    WriteHighlightedPage(m_folder->path() + u"/none"_s, m_folder->path() + u"/none/tmp/TmpVORNAX.htm"_s,
                         u"books/b1.htm"_s, u"頭痛"_s);
    // With a program folder that does not exist, nothing is created in its place.
    QVERIFY(!QFileInfo::exists(m_folder->path() + u"/none"_s));
}

void TestHighlightedPageWriter::baseFolderGoesWhereTheBrowserTakesIt_data()
{
    QTest::addColumn<QByteArray>("page");
    QTest::addColumn<QByteArray>("expected");
    // The expected tag holds the tmp folder given below as a file URL. Its non-ASCII character,
    // blank and quotes are percent-encoded, and the URL ends with a slash.
    const QByteArray base = "<base href=\"file:///c/%E9%86%AB%20%22x%22/tmp/\">";
    QTest::newRow("no doctype: at the start") << QByteArray("<html><p>a</p>") << base + "<html><p>a</p>";
    // The base tag goes after the doctype, so the doctype stays first and the page's rendering
    // mode is unchanged. The line break that followed the doctype now follows the base tag.
    QTest::newRow("after the doctype, keeping the rendering mode")
        << QByteArray("<!DOCTYPE html>\r\n<html>") << "<!DOCTYPE html>" + base + "\r\n<html>";
    // Leading blanks and comments are skipped, and a doctype in lower case is also recognised.
    QTest::newRow("after blanks, comments and a lower-case doctype")
        << QByteArray(" \r\n<!-- made by hand --><!doctype html><p>") << " \r\n<!-- made by hand --><!doctype html>" + base + "<p>";
    // An existing base element is recognised whatever the case of its name, and the page is then
    // returned unchanged.
    QTest::newRow("a page with its own base is left alone")
        << QByteArray("<head><BASE href=\"http://x/\"></head>") << QByteArray("<head><BASE href=\"http://x/\"></head>");
    // A name such as basefont is not a base element, so a base tag is still added.
    QTest::newRow("an element that only begins like base") << QByteArray("<basefont size=3>") << base + "<basefont size=3>";
    // An unclosed comment leaves no point after it, so the base tag goes at the very start.
    QTest::newRow("an unclosed comment: at the start") << QByteArray("<!-- <p>") << base + "<!-- <p>";
}

void TestHighlightedPageWriter::baseFolderGoesWhereTheBrowserTakesIt()
{
    QFETCH(QByteArray, page);
    QFETCH(QByteArray, expected);
    // The folder has a non-ASCII character, a blank and quotes and no trailing slash; the output
    // adds the slash.
    QCOMPARE(withBaseFolder(page, QStringLiteral(u"/c/醫 \"x\"/tmp")), expected);
}

QTEST_APPLESS_MAIN(TestHighlightedPageWriter)
#include "test_highlightedpagewriter.moc"
