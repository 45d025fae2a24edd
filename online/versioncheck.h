#pragma once
// The version checks: at start-up against CURRENT_VERSION into the main window's 标签4, and in the
// online update window against UPDATE_WINDOW_VERSION into its 标签1. Each shows the fetched text,
// asks the user what to do about a new version and reports the answer; ending the program is the
// caller's.

#include "online/servertext.h"

#include <functional>

class QLabel;

enum class CheckOutcome {
    Continue,    // the caller goes on (main window: the notice ticker, then the welcome message)
    ProgramEnds, // the user chose the update or the site: the caller ends the program at once
};

// "马上更新" in the update prompt: opens the progress window modally and returns when it has closed.
using OpenProgressWindow = std::function<void()>;

// A failed fetch is no new version: no question is asked and 标签4 is left empty.
CheckOutcome runStartupVersionCheck(QLabel *label4, const ServerText &version, const QString &baseAddress,
                                    const OpenProgressWindow &openProgressWindow);

// A failed fetch is reported to the user and shown in 标签1; no question is asked.
CheckOutcome runOnlineVersionCheck(QLabel *label1, const ServerText &version, const QString &baseAddress,
                                   const OpenProgressWindow &openProgressWindow);

// The texts of the checks.
inline const QString kNewVersionQuestion = QStringLiteral("发现最新版本 是否下载？");
inline const QString kOpenSiteQuestion = QStringLiteral("是否打开官网？");
inline const QString kOpenSiteTitle = QStringLiteral("您放弃了自动下载");
inline const QString kNotLatestWarning = QStringLiteral("当前不为最新版本 可能会导致非法！");
inline const QString kLatestVersionCaption = QStringLiteral("当前为最新版本");
inline const QString kCheckFailedCaption = QStringLiteral("检查失败");
