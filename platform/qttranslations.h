#pragma once
// Where Qt's own translations (the dialogs' "确定", "取消", ...) are: Debian's package on Linux; on
// Windows compiled into the program, which carries no files beside it.

#include <QString>

QString qtTranslationsFolder();
