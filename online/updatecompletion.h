#pragma once
// What the program does when the update download has ended: it says so; after a complete download
// it starts the new program and ends, once an unsaved script has been saved or given up.

#include "platform/downloadevent.h"

#include <QObject>
#include <QString>

#include <functional>

class UpdateSession;

struct UpdateHooks {
    // Runs before the program ends for the new version; false keeps the program running (the user
    // kept an unsaved script).
    std::function<bool()> mayEndProgram;
    // The program's one end operation.
    std::function<void()> endProgram;
    // Starts the new program; false with a reason when it could not be started. Unset: the
    // platform's own launcher.
    std::function<bool(const QString &path, QString *error)> startProgram;
};

class UpdateCompletion : public QObject
{
    Q_OBJECT
public:
    UpdateCompletion(UpdateSession &session, UpdateHooks hooks, QObject *parent = nullptr);

signals:
    // Once the messages of a task's end are over (the progress window closes then).
    void settled(bool complete);

private:
    void complete(const QString &path);
    void reportFailure(DownloadFailure failure, const QString &detail);

    UpdateHooks m_hooks;
};

namespace updatetext {
inline constexpr char16_t kCompletionTitle[] = u"提示";
inline constexpr char16_t kCompletion[] = u"下载完成    ";
inline constexpr char16_t kFailureTitle[] = u"下载失败";
inline constexpr char16_t kFailure[] = u"新版本下载失败，没有启动任何程序。\r\n原因：%1";
inline constexpr char16_t kStartFailureTitle[] = u"无法启动新版本";
inline constexpr char16_t kStartFailure[] = u"新版本已下载到 %1，但无法启动：%2";
} // namespace updatetext
