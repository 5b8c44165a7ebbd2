#pragma once

#include "failure.h"

#include <QObject>
#include <QString>

#include <memory>

class QPrinter;
class QWebEngineView;

// Prints the page a web view shows, as shown, its red marks included
// (Ctrl+P). The platform's print dialog chooses the printer; its "print to
// file" gives a PDF, which holds the page's text as text. F7's one line is
// another matter (RecordPrinter).
class PagePrinter : public QObject {
    Q_OBJECT
public:
    explicit PagePrinter(QWebEngineView *view);
    ~PagePrinter() override;

    // Opens the print dialog over the view's window and returns at once;
    // once the reader has chosen, the page is printed and finished() tells
    // how it went. A print still under way is left to end first.
    void print();
    // Prints to a PDF file at path without a dialog; finished() follows.
    void printToFile(const QString &path);

    // Tests: print() writes the PDF file at path instead of asking (empty:
    // ask again).
    static void setPdfOutput(const QString &path);

Q_SIGNALS:
    // The print ended: a failure, or none (Failure with number 0).
    void finished(const Failure &failure);

private:
    void printChosen();
    void report(const Failure &failure);

    QWebEngineView *m_view;
    std::unique_ptr<QPrinter> m_printer;
    bool m_busy = false;
};
