#pragma once
// The program-wide objects of the update download (the download handle, the UpdateTask record and
// the total size) and OnUpdateEvent, which reports the end of a task on the GUI thread. What the
// program then does is UpdateCompletion's.

#include "online/updatetask.h"
#include "platform/downloader.h"

#include <QObject>
#include <QString>

#include <memory>

class UpdateSession : public QObject
{
    Q_OBJECT

public:
    // `publicKey` as Downloader takes it; the program passes the key it was built with.
    explicit UpdateSession(std::string publicKey = Downloader::defaultPublicKey(), QObject *parent = nullptr);
    ~UpdateSession() override;

    Downloader &handle() { return m_handle; }
    UpdateTask &task() { return m_task; }
    double totalSize() const;
    // The task's file arrived whole (its task has left the handle then).
    bool downloadComplete() const;

    // OnUpdateEvent as the record's event routine; it may be called on any thread and outlive us.
    EventRoutine eventRoutine() const;

    // The exit clean-up's part: from now on no task's end is reported; the running task is stopped
    // (its connections waited for up to stopWait ms).
    void exitCleanup();

signals:
    // On the GUI thread, once for a task that ended by itself; a stopped task ends in silence.
    void downloadCompleted(const QString &path);
    void downloadFailed(DownloadFailure failure, const QString &detail);

private:
    struct Shared;

    std::shared_ptr<Shared> m_shared;
    UpdateTask m_task;
    Downloader m_handle;
};
