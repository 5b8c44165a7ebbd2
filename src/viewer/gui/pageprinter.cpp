/*
 * Makes the web view's page into a PDF through the browser, then either writes those bytes to a
 * file or loads them into a PDF document that a print preview dialog draws from. print() picks the
 * route: with a test output path set it writes the file at once, otherwise it waits for prepared()
 * and opens the preview. While a PDF is being made m_busy turns away new requests. report() or
 * prepare's callback clears it, and report() ends each print with finished().
 */
#include "pageprinter.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfDocument>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QWebEngineView>

#include <algorithm>

namespace {
// Shared by every PagePrinter; empty means print() opens the preview.
QString &pdfOutput()
{
    static QString path;
    return path;
}

Failure printFailure(const QString &reason)
{
    return Failure{FailureNumber::NoPrinter, QCoreApplication::translate("PagePrinter", "Could not print the page: %1").arg(reason)};
}

// Written whole or not at all, replacing a link planted at path instead of
// following it.
Failure writePdf(const QString &path, const QByteArray &pdf)
{
    // If open or write fails, or the write is short, commit() is never called and nothing replaces
    // path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        return Failure{FailureNumber::PathAccess, QCoreApplication::translate("PagePrinter", "Could not write the file '%1': %2")
                                                      .arg(path, file.errorString())};
    return Failure{};
}
}

PagePrinter::PagePrinter(QWebEngineView *view) : QObject(view), m_view(view)
{
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_pdfBuffer = new QBuffer(&m_pdf, this);
    m_document = new QPdfDocument(this);
}

PagePrinter::~PagePrinter() = default;

void PagePrinter::setPdfOutput(const QString &path)
{
    pdfOutput() = path;
}

void PagePrinter::makePdf(std::function<void(const QByteArray &)> then)
{
    // Set before the asynchronous call, so that print(), prepare() and printToFile() do nothing
    // until report() or prepare's callback clears it.
    m_busy = true;
    // The browser's own PDF of the page, laid out for the printer's paper.
    m_view->page()->printToPdf(
        [self = QPointer<PagePrinter>(this), then = std::move(then)](const QByteArray &pdf) {
            if (!self)
                return; // the window went meanwhile
            if (pdf.isEmpty()) {
                // Going through report() also clears m_busy, so a failed PDF does not block the
                // next print.
                self->report(printFailure(QCoreApplication::translate("PagePrinter", "the page could not be made into a PDF.")));
                return;
            }
            then(pdf);
        },
        m_printer->pageLayout());
}

void PagePrinter::print()
{
    if (m_busy)
        return;
    if (!pdfOutput().isEmpty()) {
        printToFile(pdfOutput());
        return;
    }
    // Single-shot, so a later prepare() on its own does not open another preview.
    connect(this, &PagePrinter::prepared, this, &PagePrinter::openPreview, Qt::SingleShotConnection);
    prepare();
}

void PagePrinter::prepare()
{
    if (m_busy)
        return;
    makePdf([this](const QByteArray &pdf) {
        // The buffer reads from m_pdf, so the document and buffer are closed before the bytes are
        // swapped, then reopened on the new ones.
        m_document->close();
        m_pdfBuffer->close();
        m_pdf = pdf;
        m_pdfBuffer->open(QIODevice::ReadOnly);
        m_document->load(m_pdfBuffer);
        m_busy = false;
        Q_EMIT prepared();
    });
}

void PagePrinter::openPreview()
{
    // Opened, not executed: the window goes on taking events meanwhile.
    auto *dialog = new QPrintPreviewDialog(m_printer.get(), m_view->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Print the page"));
    connect(dialog, &QPrintPreviewDialog::paintRequested, this, &PagePrinter::paintOn);
    dialog->resize(m_view->window()->size());
    dialog->open();
}

int PagePrinter::preparedPages() const
{
    // 0 while nothing is loaded or the load failed.
    return m_document->status() == QPdfDocument::Status::Ready ? m_document->pageCount() : 0;
}

void PagePrinter::paintOn(QPrinter *printer)
{
    // A PDF printer that really prints (not the preview's, which draws
    // pictures of the pages whatever the printer) writes a file.
    const bool pdfFile = printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()
        && printer->paintEngine() && printer->paintEngine()->type() == QPaintEngine::Pdf;
    if (pdfFile) {
        report(writePdf(printer->outputFileName(), m_pdf));
        return;
    }
    QPainter painter;
    // Either no pages to draw or the printer refused the painter; both count as one failure.
    if (preparedPages() == 0 || !painter.begin(printer)) {
        report(printFailure(QCoreApplication::translate("PagePrinter", "the printer did not take the page.")));
        return;
    }
    const QRectF target = printer->pageLayout().paintRectPixels(printer->resolution());
    // Capped at 300 dpi: at a 1200 dpi printer, 300/72 ≈ 4.17, so a 595×842 point page renders at
    // about 2479×3508 pixels before being fitted, keeping its aspect, into target.
    const double dotsPerPoint = std::min(printer->resolution(), 300) / 72.0;
    for (int page = 0; page < m_document->pageCount(); ++page) {
        if (page > 0)
            printer->newPage();
        const QSizeF points = m_document->pagePointSize(page);
        const QImage image = m_document->render(page, (points * dotsPerPoint).toSize());
        QSizeF fitted = image.size();
        fitted.scale(target.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(QPointF(0, 0), fitted), image);
    }
    painter.end();
    report(Failure{});
}

void PagePrinter::printToFile(const QString &path)
{
    if (m_busy)
        return;
    makePdf([this, path](const QByteArray &pdf) { report(writePdf(path, pdf)); });
}

void PagePrinter::report(const Failure &failure)
{
    // Every end of a print goes through here, so m_busy is cleared on success and failure alike.
    m_busy = false;
    Q_EMIT finished(failure);
}
