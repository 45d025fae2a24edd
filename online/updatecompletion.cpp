#include "online/updatecompletion.h"

#include "core/messagebox.h"
#include "online/downloadfailuretext.h"
#include "online/updatesession.h"
#include "platform/processlauncher.h"

UpdateCompletion::UpdateCompletion(UpdateSession &session, UpdateHooks hooks, QObject *parent)
    : QObject(parent), m_hooks(std::move(hooks))
{
    if (!m_hooks.startProgram)
        m_hooks.startProgram = launchProgram;
    connect(&session, &UpdateSession::downloadCompleted, this, &UpdateCompletion::complete);
    connect(&session, &UpdateSession::downloadFailed, this, &UpdateCompletion::reportFailure);
}

void UpdateCompletion::complete(const QString &path)
{
    showMessage(QString::fromUtf16(updatetext::kCompletion), QString::fromUtf16(updatetext::kCompletionTitle),
                QMessageBox::Information);
    const bool mayEnd = !m_hooks.mayEndProgram || m_hooks.mayEndProgram();
    if (!mayEnd) {
        emit settled(true);
        return;
    }
    QString error;
    if (!m_hooks.startProgram(path, &error)) {
        showMessage(QString::fromUtf16(updatetext::kStartFailure).arg(path, error),
                    QString::fromUtf16(updatetext::kStartFailureTitle), QMessageBox::Warning);
        emit settled(true);
        return;
    }
    emit settled(true);
    if (m_hooks.endProgram)
        m_hooks.endProgram();
}

void UpdateCompletion::reportFailure(DownloadFailure failure, const QString &detail)
{
    showMessage(QString::fromUtf16(updatetext::kFailure).arg(downloadFailureText(failure, detail)),
                QString::fromUtf16(updatetext::kFailureTitle), QMessageBox::Warning);
    emit settled(false);
}
