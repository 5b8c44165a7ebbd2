#include "pageprinter.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPointer>
#include <QPrinter>
#include <QSaveFile>
#include <QWebEngineView>

namespace {
QString &pdfOutput()
{
    static QString path;
    return path;
}

Failure printFailure(const QString &reason)
{
    return Failure{FailureNumber::NoPrinter, QCoreApplication::translate("PagePrinter", "Could not print the page: %1").arg(reason)};
}
}

PagePrinter::PagePrinter(QWebEngineView *view) : QObject(view), m_view(view)
{
    connect(m_view, &QWebEngineView::printFinished, this, [this](bool ok) {
        report(ok ? Failure{} : printFailure(QCoreApplication::translate("PagePrinter", "the printer did not take the page.")));
    });
}

PagePrinter::~PagePrinter() = default;

void PagePrinter::setPdfOutput(const QString &path)
{
    pdfOutput() = path;
}

void PagePrinter::print()
{
    if (m_busy)
        return;
    if (!pdfOutput().isEmpty()) {
        printToFile(pdfOutput());
        return;
    }
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Opened, not executed: the window goes on taking events meanwhile.
    auto *dialog = new QPrintDialog(m_printer.get(), m_view->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Print the page"));
    connect(dialog, &QDialog::accepted, this, &PagePrinter::printChosen);
    dialog->open();
}

void PagePrinter::printChosen()
{
    if (m_printer->outputFormat() == QPrinter::PdfFormat) {
        printToFile(m_printer->outputFileName());
        return;
    }
    m_busy = true;
    m_view->print(m_printer.get()); // the page drawn for the printer; printFinished follows
}

void PagePrinter::printToFile(const QString &path)
{
    if (m_busy)
        return;
    m_busy = true;
    const QPageLayout layout = m_printer ? m_printer->pageLayout()
                                         : QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    // The browser's own PDF, which keeps the text as text; written here, so
    // that it goes to the file chosen in one piece, never through a link
    // planted in its place.
    m_view->page()->printToPdf(
        [self = QPointer<PagePrinter>(this), path](const QByteArray &pdf) {
            if (!self)
                return; // the window went meanwhile
            PagePrinter *const printer = self;
            if (pdf.isEmpty()) {
                printer->report(printFailure(QCoreApplication::translate("PagePrinter", "the page could not be made into a PDF.")));
                return;
            }
            QSaveFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit()) {
                printer->report(Failure{FailureNumber::PathAccess,
                               QCoreApplication::translate("PagePrinter", "Could not write the file '%1': %2")
                                   .arg(path, file.errorString())});
                return;
            }
            printer->report(Failure{});
        },
        layout);
}

void PagePrinter::report(const Failure &failure)
{
    m_busy = false;
    Q_EMIT finished(failure);
}
