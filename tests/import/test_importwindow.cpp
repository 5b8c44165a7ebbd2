/*
 * Tests the import window FrmImport and how it fits into the main program. The tests cover the
 * preview of files and sections as the encoding and split rule change, and an import run on a
 * worker that is cancelled and then resumed. They also cover the menu entries and the collection
 * switch that opens the imported collection in place of the main window. waitForImport blocks on
 * importFinished and returns the ImportReport carried by that signal.
 */
#include "collectionswitch.h"
#include "contentdatabase.h"
#include "databaselocation.h"
#include "frmimport.h"
#include "importactions.h"
#include "importfixtures.h"
#include "mainwindowfixture.h"
#include "pagecontextmenu.h"
#include "recentcollections.h"

#include <QAction>
#include <QMenu>
#include <QListWidget>
#include <QProgressBar>
#include <QTableWidget>

using namespace ImportFixtures;

namespace {
// A preface and two volumes, so an auto split gives three sections and three records per book.
const QString Book = u"傷寒論序\n余每覽越人入虢之診，望齊侯之色，未嘗不慨然歎其才秀也。\n卷一\n太陽之為病，脈浮，頭項強痛而惡寒。\n"
                     "卷二\n陽明之為病，胃家實是也。問曰：何緣得陽明病？"_qs;

// On a 60-second timeout this returns a default-constructed report, so the caller's checks fail
// instead of hanging.
ImportReport waitForImport(FrmImport &window)
{
    QSignalSpy finished(&window, &FrmImport::importFinished);
    if (!finished.wait(60000))
        return {};
    // The first emission's first argument, unwrapped from QVariant.
    return finished.first().first().value<ImportReport>();
}

QStringList itemTexts(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}
}

class TestImportWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void previewFollowsRuleAndEncoding();
    void importRunsOnAWorkerAndCanBeCancelled();
    void openedCollectionReplacesTheMainWindow();
};

void TestImportWindow::previewFollowsRuleAndEncoding()
{
    QTemporaryDir dir;
    // The book is written in Big5, next to an empty file whose row should be refused.
    QVERIFY(writeFile(dir.filePath(u"傷寒論.txt"_qs), encoded(Book, "windows-950")));
    QVERIFY(writeFile(dir.filePath(u"空.txt"_qs), QByteArray()));
    FrmImport window;
    // Adding a folder adds one row per file inside it.
    window.addSources({dir.path()});
    QCOMPARE(window.files()->rowCount(), 2);
    // Column 1 of a row holds its encoding combo box, and column 2 holds its status text.
    const auto *encoding = qobject_cast<QComboBox *>(window.files()->cellWidget(0, 1));
    QVERIFY(encoding->currentText().contains(u"windows-950"_qs));
    QVERIFY(window.files()->item(1, 2)->text().contains(u"empty"_qs)); // told before importing
    // Each entry is the book name, a full-width dot, the heading and the character count. The
    // preface is 32: the 4-character heading, its newline and a 27-character line.
    QCOMPARE(itemTexts(window.sections()),
             (QStringList{u"傷寒論．傷寒論序  (32 characters)"_qs, u"傷寒論．卷一  (20 characters)"_qs,
                          u"傷寒論．卷二  (25 characters)"_qs}));
    window.setSplitRule(u"none"_qs);
    QCOMPARE(window.sections()->count(), 1);
    window.setSplitRule(u"^卷"_qs);
    QCOMPARE(window.sections()->count(), 3);
    // Under ^卷 the preface loses its heading, so the entry shows the book name alone and keeps the
    // 32 count.
    QCOMPARE(window.sections()->item(0)->text(), u"傷寒論  (32 characters)"_qs);
    window.setSplitRule(u"(unclosed"_qs);
    // An unparsable rule empties the section list.
    QCOMPARE(window.sections()->count(), 0);
    window.setSplitRule(u"auto"_qs);
    // Named as UTF-8, the Big5 file would be refused: the preview says so.
    const_cast<QComboBox *>(encoding)->setCurrentIndex(encoding->findData(u"UTF-8"_qs));
    QCOMPARE(window.sections()->count(), 0);
    QVERIFY(window.files()->item(0, 2)->text().contains(u"UTF-8"_qs));
    const_cast<QComboBox *>(encoding)->setCurrentIndex(encoding->findData(u"GB18030"_qs));
    QCOMPARE(window.sections()->count(), 1); // read as GB18030 it is other text, with no heading lines
}

void TestImportWindow::importRunsOnAWorkerAndCanBeCancelled()
{
    QTemporaryDir dir;
    const QString collection = dir.filePath(u"collection"_qs);
    QDir().mkpath(dir.filePath(u"books"_qs));
    // Each file gets its number appended, so no two books are identical.
    for (int i = 1; i <= 300; ++i)
        QVERIFY(writeFile(dir.filePath(u"books/%1.txt"_qs.arg(i)), (Book + QString::number(i)).toUtf8()));
    FrmImport window;
    window.setCollectionFolder(collection);
    window.addSources({dir.filePath(u"books"_qs)});
    QCOMPARE(window.files()->rowCount(), 300);
    window.startImport();
    // Cancelling once progress has moved makes sure the cancel lands mid-run.
    QTRY_VERIFY_WITH_TIMEOUT(window.progress()->value() > 0, 30000);
    window.cancelImport();
    const ImportReport cancelled = waitForImport(window);
    QVERIFY(cancelled.cancelled);
    QVERIFY(cancelled.count(FileOutcome::Imported) < 300);
    // What was written is whole books: a later import adds the rest.
    window.startImport();
    const ImportReport rest = waitForImport(window);
    QCOMPARE(rest.exitCode(), 0);
    QCOMPARE(rest.count(FileOutcome::Imported) + rest.count(FileOutcome::Unchanged), 300);
    // Books written before the cancel come back as Unchanged, so the second run skips them instead
    // of adding them twice.
    QCOMPARE(rest.count(FileOutcome::Unchanged), cancelled.count(FileOutcome::Imported));
    QCOMPARE(window.progress()->value(), 100);
    const Result<ResultRows> all = ContentDatabase::runStatement(DatabaseLocation::inFolder(collection),
                                                                 u"select subject,htm from  maindata order by date desc"_qs);
    QVERIFY(all.ok());
    // 300 books of three sections each make 900 rows, so no book was written in part or twice.
    QCOMPARE(all->size(), size_t(900));
}

void TestImportWindow::openedCollectionReplacesTheMainWindow()
{
    MainWindowFixture fixture;
    FrmTamvexMain *main = fixture.openMainWindow();
    QVERIFY(main);
    const QList<QAction *> entries = ImportActions::install(main);
    QCOMPARE(entries.size(), 2);
    QVERIFY(entries[1]->menu()); // the recent collections and the choice of another
    QStringList keys;
    for (const QAction *action : main->actions())
        keys << action->shortcut().toString();
    QVERIFY(keys.contains(u"Ctrl+I"_qs) && keys.contains(u"Ctrl+O"_qs));
    // As the desktop program puts them, last in the page's context menu.
    for (QAction *entry : entries)
        main->addPageAction(entry);
    std::unique_ptr<QMenu> pageMenu(main->pageMenu()->makeMenu(nullptr));
    // The last two actions of the page's menu must be the entries, in order.
    QCOMPARE(pageMenu->actions().mid(pageMenu->actions().size() - 2), entries);

    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(u"傷寒論.txt"_qs), Book.toUtf8()));
    FrmImport window;
    window.setCollectionFolder(dir.filePath(u"collection"_qs));
    window.addSources({dir.filePath(u"傷寒論.txt"_qs)});
    window.startImport();
    const ImportReport report = waitForImport(window);
    // Three records: the preface and the two volumes.
    QCOMPARE(report.recordsWritten, 3);

    CollectionSwitch::open(report.collection);
    // This polls until a different main window exists, since opening a collection replaces the
    // window.
    QTRY_VERIFY_WITH_TIMEOUT(Forms::existing(u"FrmTamvexMain"_qs) != main && Forms::existing(u"FrmTamvexMain"_qs), 20000);
    auto *opened = static_cast<FrmTamvexMain *>(Forms::existing(u"FrmTamvexMain"_qs));
    // Four rows: row 0 is the header and rows 1 to 3 are the records, which is why the first
    // record is read at row 1.
    QTRY_COMPARE_WITH_TIMEOUT(opened->Grd1()->Rows(), 4, 20000);
    QCOMPARE(opened->Grd1()->TextMatrix(1, 0), u"傷寒論．傷寒論序"_qs);
    QCOMPARE(ProgramFolder(), report.collection);
    // The collection opened first, then the one shown before it.
    QCOMPARE(RecentCollections::load(),
             (QStringList{QFileInfo(report.collection).absoluteFilePath(), QFileInfo(fixture.folder()).absoluteFilePath()}));
    QVERIFY(!Forms::isLoaded(u"FrmIni"_qs)); // the first record display unloaded the start screen again
    // A file inside a collection maps to the collection's folder, while a folder holding no
    // collection maps to an empty string.
    QCOMPARE(CollectionSwitch::collectionFolder(report.collection + u"/jst.mdb"_qs), report.collection);
    QCOMPARE(CollectionSwitch::collectionFolder(dir.path()), QString());
}

QTEST_MAIN(TestImportWindow)
#include "test_importwindow.moc"
