#pragma once
// Why a download failed, in words a beginner understands, followed by the technical detail.

#include "platform/downloadevent.h"

#include <QString>

// "服务器上的文件是空的，不是可以运行的程序。\r\n（技术信息：...）"; the detail line is left out when
// `detail` is empty.
QString downloadFailureText(DownloadFailure failure, const QString &detail);
