#pragma once

#include "bookimport.h"

#include <QObject>
#include <QThread>

#include <atomic>

// Runs one import on a thread of its own and reports by signal (on the
// thread that made it). cancel() stops it between books; the books written
// stay whole.
class ImportWorker : public QObject {
    Q_OBJECT
public:
    explicit ImportWorker(ImportRequest request, QObject *parent = nullptr);
    ~ImportWorker() override; // cancels and waits

    void start();
    void cancel() { m_cancel = true; }
    bool isRunning() const { return m_thread && m_thread->isRunning(); }

Q_SIGNALS:
    void progressed(const ImportProgress &progress);
    void finished(const ImportReport &report);

private:
    ImportRequest m_request;
    std::atomic<bool> m_cancel{false};
    QThread *m_thread = nullptr;
};
