#include "online/updatesession.h"

#include "core/version.h"

#include <QMetaObject>

#include <atomic>
#include <mutex>

// What the event routine shares with the session: it lives on in the routine after the session.
struct UpdateSession::Shared {
    std::mutex mutex;
    UpdateSession *session = nullptr; // none once the program is ending
    std::atomic<double> totalSize{0.0};
    std::atomic<bool> complete{false};
};

namespace {

DownloaderOptions updateDownloads(std::string publicKey)
{
    DownloaderOptions options;
    options.publicKey = std::move(publicKey);
    options.userAgent = std::string("suichuan-editor/") + VERSION_NUMBER;
    return options;
}

} // namespace

UpdateSession::UpdateSession(std::string publicKey, QObject *parent)
    : QObject(parent), m_shared(std::make_shared<Shared>()), m_task(makeStartupUpdateTask()),
      m_handle(updateDownloads(std::move(publicKey)))
{
    m_shared->session = this;
}

UpdateSession::~UpdateSession() { exitCleanup(); }

double UpdateSession::totalSize() const { return m_shared->totalSize.load(); }

bool UpdateSession::downloadComplete() const { return m_shared->complete.load(); }

EventRoutine UpdateSession::eventRoutine() const
{
    return [shared = m_shared](const DownloadEvent &event) -> int {
        if (event.number == download::TotalSize) {
            shared->totalSize.store(double(event.value));
            return 0;
        }
        if (event.number != download::TaskEnded || event.outcome == DownloadOutcome::Stopped)
            return 0; // a stopped task (the cancel button, the exit clean-up) ends in silence
        shared->complete.store(event.outcome == DownloadOutcome::Complete);
        std::lock_guard lock(shared->mutex);
        UpdateSession *session = shared->session;
        if (!session)
            return 0;
        // Reported on the GUI thread, where the messages belong; the task's thread returns at once.
        const QString path = QString::fromStdString(event.path);
        if (event.outcome == DownloadOutcome::Complete)
            QMetaObject::invokeMethod(session, [session, path] { emit session->downloadCompleted(path); },
                                      Qt::QueuedConnection);
        else
            QMetaObject::invokeMethod(session, [session, failure = event.failure, detail = QString::fromStdString(event.reason)] {
                emit session->downloadFailed(failure, detail);
            }, Qt::QueuedConnection);
        return 0;
    };
}

void UpdateSession::exitCleanup()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->session = nullptr;
    }
    m_handle.destroy();
}
