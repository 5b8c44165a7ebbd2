#include "highlightedpagewriter.h"

#include "big5table.h"
#include "pagebase.h"

#include <QCoreApplication>

#include "filetests.h"
#include "pagefile.h"
#include "pagemarker.h"
#include "programfolder.h"
#include "variantmarking.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

namespace {
void fail(HighlightReport &report, int number, const QString &what, const QString &path)
{
    report.failures.append(Failure { number, what + QCoreApplication::translate("HighlightedPageWriter", ": ") + path });
}

// The temporary page's folder: the program folder's tmp folder, or the
// work folder that stands in for it.
void ensureTmpFolder(const QString &tempPagePath, HighlightReport &report)
{
    const QString folder = tempPagePath.left(qMax(0, tempPagePath.lastIndexOf(QLatin1Char('/'))));
    if (isFolder(folder)) {
        report.tmpFolderReady = true;
        return;
    }
    // Another copy of the program may make it at the same moment.
    report.tmpFolderReady = QDir().mkdir(folder) || isFolder(folder);
    if (!report.tmpFolderReady)
        fail(report, FailureNumber::PathAccess, QCoreApplication::translate("HighlightedPageWriter", "Cannot create the folder"), folder);
}

// Why a page was not read, for the report.
QString refusal(PageFileState state, const QString &path)
{
    switch (state) {
    case PageFileState::CannotOpen:
        // A link to nothing is missing too.
        if (!QFileInfo::exists(path))
            return QCoreApplication::translate("HighlightedPageWriter", "The page file of this record is missing");
        return QCoreApplication::translate("HighlightedPageWriter", "Cannot open the page");
    case PageFileState::NotAFile:
        return QCoreApplication::translate("HighlightedPageWriter",
                                           "The page is not a regular file (a FIFO, a device or a socket has its name)");
    case PageFileState::TooLarge:
        return QCoreApplication::translate("HighlightedPageWriter", "The page is larger than %1 MB")
            .arg(PageSizeLimit >> 20);
    case PageFileState::ReadFailed:
    case PageFileState::Read:
        break;
    }
    return QCoreApplication::translate("HighlightedPageWriter", "Cannot read the page");
}

// The notice's text in the temporary page's code page 950; a character it
// cannot hold (a file name's) is written as a character reference.
QByteArray big5WithReferences(const QString &text)
{
    QStringEncoder toBig5("windows-950", QStringEncoder::Flag::Stateless);
    QByteArray bytes;
    for (const char32_t c : text.toUcs4()) {
        const QByteArray encoded = toBig5.encode(QString::fromUcs4(&c, 1));
        const std::u16string back = Big5Table::instance().decode(encoded);
        if (back.size() == 1 && char32_t(back.front()) == c)
            bytes += encoded;
        else
            bytes += "&#" + QByteArray::number(quint32(c)) + ';';
    }
    return bytes;
}

// In place of a page that is no page (a FIFO, a device), is too large to be
// one or cannot be opened (missing), the view shows why, in the reader's
// language: never an empty page, nor the browser's own error page.
QByteArray noticePage(const Failure &why)
{
    return QByteArrayLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=big5\">"
                             "</head><body><p>")
           + big5WithReferences(why.description.toHtmlEscaped()) + QByteArrayLiteral("</p></body></html>\r\n");
}

// The whole page file, or empty when it cannot be opened or read through:
// a partly read page is not shown.
QByteArray readPage(const QString &path, HighlightReport &report)
{
    PageFile page = readPageFile(path);
    if (page.state != PageFileState::Read) {
        fail(report, FailureNumber::FileIo, refusal(page.state, path), path);
        report.notice = page.state != PageFileState::ReadFailed;
        return QByteArray();
    }
    report.pageRead = true;
    return page.bytes;
}

// Opens the temporary page for writing as a new file once the old one is
// gone. The page is created and written through one handle, and only as a
// new file: a second copy of the program writing its page at the same
// moment then never writes into this file, nor this one into its, so the
// file is always one whole page. When the other copy made its file between
// the removal and the creation, its file is removed in turn (the last
// writer's page stands, as for two writers one after the other).
bool openNewTempPage(QFile &file, HighlightReport &report)
{
    const QString path = file.fileName();
    for (int attempt = 0; attempt < 20; ++attempt) {
        // A file that went away meanwhile was removed by the other copy.
        const bool stale = isOrdinaryFile(path) && !QFile::remove(path) && QFileInfo::exists(path);
        if (stale) {
            fail(report, FailureNumber::PathAccess, QCoreApplication::translate("HighlightedPageWriter", "Cannot delete the old temporary page"), path);
            return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        }
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return true;
        if (!isOrdinaryFile(path))
            return false;
    }
    return false;
}

void writeTempPage(const QString &path, const QByteArray &bytes, HighlightReport &report)
{
    QFile file(path);
    if (!openNewTempPage(file, report)) {
        fail(report, FailureNumber::PathAccess, QCoreApplication::translate("HighlightedPageWriter", "Cannot create the temporary page"), path);
        return;
    }
    const bool written = file.write(bytes) == bytes.size() && file.flush();
    file.close();
    report.tempPageWritten = written && file.error() == QFileDevice::NoError;
    if (report.tempPageWritten)
        return;
    // A page cut short (a full disk) is never left for a view to show.
    file.remove();
    fail(report, FailureNumber::PathAccess, QCoreApplication::translate("HighlightedPageWriter", "Cannot write the temporary page"), path);
}
}

HighlightReport writeHighlightedPageReport(const QString &programFolder, const QString &tempPagePath,
                                           const QString &pagePath, const QString &termsText,
                                           const VariantTable *variants)
{
    HighlightReport report;
    report.terms = splitTerms(termsText);
    ensureTmpFolder(tempPagePath, report);
    report.recordPage = recordPagePath(programFolder, pagePath);
    const QByteArray page = readPage(report.recordPage, report);
    if (report.notice) {
        writeTempPage(tempPagePath, noticePage(report.failures.last()), report);
        return report;
    }
    QByteArray marked = variants ? markPageVariants(page, report.terms, *variants, &report.marks)
                                 : markPage(page, report.terms, &report.marks);
    // A temporary page kept elsewhere (the reader's cache, for a folder that
    // cannot be written) resolves the page's relative references as the
    // program folder's tmp folder would: its own pictures and styles.
    const QString ownTmp = joinTail(programFolder, QStringLiteral("/tmp"));
    if (!page.isEmpty() && QFileInfo(tempPagePath).absolutePath() != QFileInfo(ownTmp).absoluteFilePath())
        marked = withBaseFolder(marked, ownTmp);
    writeTempPage(tempPagePath, marked, report);
    return report;
}

void WriteHighlightedPage(const QString &programFolder, const QString &tempPagePath, const QString &pagePath,
                          const QString &termsText)
{
    writeHighlightedPageReport(programFolder, tempPagePath, pagePath, termsText);
}
