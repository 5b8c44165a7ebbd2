// What a tamvex-cli process loads. Its start is most of a search on a kept
// index, and the dynamic loader's work grows with every library: a search
// or the usage must not load what only a book import needs (libzip, and
// libcrypto and libbz2 with it), nor libxxhash, whose hash is compiled in.
// Reading an EPUB loads libzip then. The loader names each object it
// loads, those the program opens itself among them (LD_DEBUG=files).

#include "importfixtures.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

class TestCliStart : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadsOnlyWhatItsCommandNeeds_data();
    void loadsOnlyWhatItsCommandNeeds();

private:
    QTemporaryDir m_dir;
};

namespace {

// The names of the shared objects a tamvex-cli process with args loaded,
// as the dynamic loader reports them on standard error.
QStringList loadedObjects(const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TAMVEX_INSTALL_DIR "/tamvex-cli"), args);
    process.waitForFinished(60000);
    static const QRegularExpression object(QStringLiteral(R"(\bfile=(\S+) +\[)"));
    QStringList names;
    for (auto it = object.globalMatch(QString::fromLocal8Bit(process.readAllStandardError())); it.hasNext();)
        names << QFileInfo(it.next().captured(1)).fileName();
    names.removeDuplicates();
    return names;
}

bool loaded(const QStringList &objects, const QString &library)
{
    return std::any_of(objects.begin(), objects.end(),
                       [&](const QString &name) { return name.startsWith(library + QStringLiteral(".so")); });
}
}

void TestCliStart::loadsOnlyWhatItsCommandNeeds_data()
{
    QVERIFY(m_dir.isValid());
    const QString book = m_dir.filePath(QStringLiteral("book.epub"));
    QVERIFY(ImportFixtures::writeFile(book, ImportFixtures::sampleEpub()));
    const QString sample = QStringLiteral(TAMVEX_INSTALL_DIR);
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("readsZip");
    QTest::newRow("usage") << QStringList() << false;
    QTest::newRow("search") << QStringList{QStringLiteral("search"), QStringLiteral("--program-folder"), sample,
                                           QStringLiteral("發熱")} << false;
    QTest::newRow("kwic") << QStringList{QStringLiteral("kwic"), QStringLiteral("--program-folder"), sample,
                                         QStringLiteral("發熱")} << false;
    QTest::newRow("import of an EPUB")
        << QStringList{QStringLiteral("import"), QStringLiteral("--into"), m_dir.filePath(QStringLiteral("into")), book}
        << true;
}

void TestCliStart::loadsOnlyWhatItsCommandNeeds()
{
    QFETCH(QStringList, args);
    QFETCH(bool, readsZip);
    const QStringList objects = loadedObjects(args);
    // The loader did report: the C library is always among them.
    QVERIFY2(loaded(objects, QStringLiteral("libc")), qPrintable(objects.join(QLatin1Char(' '))));
    QCOMPARE(loaded(objects, QStringLiteral("libzip")), readsZip);
    for (const QString &library : {QStringLiteral("libcrypto"), QStringLiteral("libbz2")})
        QVERIFY2(readsZip || !loaded(objects, library), qPrintable(library));
    QVERIFY(!loaded(objects, QStringLiteral("libxxhash")));
}

QTEST_GUILESS_MAIN(TestCliStart)
#include "test_cli_start.moc"
