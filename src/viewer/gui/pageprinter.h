#pragma once

#include "failure.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class QBuffer;
class QPdfDocument;
class QPrinter;
class QWebEngineView;

// Prints the page a web view shows, as shown, its red marks included
// (Ctrl+P): the browser makes the page's PDF, and the platform's print
// preview dialog shows its pages and prints them; the dialog's "print to
// file" gives that PDF itself, which holds the page's text as text. No step
// waits in an event loop of its own. F7's one line is another matter
// (RecordPrinter).
class PagePrinter : public QObject {
    Q_OBJECT
public:
    explicit PagePrinter(QWebEngineView *view);
    ~PagePrinter() override;

    // Makes the page's PDF and then opens the preview dialog over the
    // view's window; returns at once. A print still being made is left to
    // end first. Failures are reported by finished().
    void print();
    // Makes the page's PDF (prepared() follows), for paintOn().
    void prepare();
    // Prints to a PDF file at path without a dialog; finished() follows.
    void printToFile(const QString &path);
    // What the preview asks for: the prepared PDF's pages drawn for
    // printer at up to 300 dots per inch, each fitted to its page; a PDF
    // printer gets the PDF itself, written whole to its file.
    void paintOn(QPrinter *printer);
    // The pages of the prepared PDF (0 before prepared()).
    int preparedPages() const;

    // Tests: print() writes the PDF file at path instead of asking (empty:
    // ask again).
    static void setPdfOutput(const QString &path);

Q_SIGNALS:
    // The page's PDF is made (or could not be: finished() tells then).
    void prepared();
    // A print ended: a failure, or none (Failure with number 0).
    void finished(const Failure &failure);

private:
    void makePdf(std::function<void(const QByteArray &)> then);
    void openPreview();
    void report(const Failure &failure);

    QWebEngineView *m_view;
    std::unique_ptr<QPrinter> m_printer;
    QByteArray m_pdf;
    QBuffer *m_pdfBuffer = nullptr;
    QPdfDocument *m_document = nullptr;
    bool m_busy = false;
};
