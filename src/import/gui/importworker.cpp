/*
 * Runs one BookImport::run on a QThread that start creates, handing it the atomic cancel flag.
 * Each progress report and the final report come back as queued calls, so the signals are emitted
 * on the worker's own thread. The destructor sets the flag and waits for the thread.
 */
#include "importworker.h"

ImportWorker::ImportWorker(ImportRequest request, QObject *parent) : QObject(parent), m_request(std::move(request))
{
    qRegisterMetaType<ImportProgress>();
    qRegisterMetaType<ImportReport>();
}

ImportWorker::~ImportWorker()
{
    m_cancel = true;
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

void ImportWorker::start()
{
    m_thread = QThread::create([this] {
        const ImportReport report = BookImport::run(
            m_request,
            [this](const ImportProgress &p) {
                QMetaObject::invokeMethod(this, [this, p] { Q_EMIT progressed(p); }, Qt::QueuedConnection);
            },
            &m_cancel);
        QMetaObject::invokeMethod(this, [this, report] { Q_EMIT finished(report); }, Qt::QueuedConnection);
    });
    m_thread->start();
}
