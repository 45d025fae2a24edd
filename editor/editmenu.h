#pragma once
// The 编辑 menu: its items, in order, with their shortcuts, and the machinery that builds it.

#include "editor/editactions.h"

#include <array>
#include <string_view>

class EncodingChoice;
class QMenu;
class QMenuBar;

struct EditMenuItem {
    std::string_view text;
    std::string_view shortcut; // as QKeySequence reads it
    void (EditActions::*act)();
    bool startsGroup;          // a separator before it
};

inline constexpr std::array kEditMenuItems = std::to_array<EditMenuItem>({
    {"查找", "Ctrl+F", &EditActions::find, false},
    {"替换", "Ctrl+H", &EditActions::replace, false},
    {"查找下一个", "F3", &EditActions::findNext, false},
    {"查找上一个", "Shift+F3", &EditActions::findPrevious, false},
    {"转到行", "Ctrl+G", &EditActions::goToLine, false},
    {"标签列表", "Ctrl+L", &EditActions::listLabels, true},
    {"转到标签定义", "F12", &EditActions::goToLabelDefinition, false},
    {"检查脚本", "F7", &EditActions::checkScript, true},
    {"检查服务端目录", "Ctrl+F7", &EditActions::checkServerFolder, false},
    {"命令大全", "F1", &EditActions::commandReference, true},
    {"服务端目录", "Ctrl+Shift+O", &EditActions::serverFolder, true},
});

// The checkable item that turns colours on and off, after a separator.
inline constexpr std::string_view kColouringItem = "语法着色";
// Last, the submenu of the script's encodings (kScriptEncodings), the script's own checked.
inline constexpr std::string_view kEncodingMenu = "编码";

// Adds 编辑 to `bar` with the items above, acting through `actions` and `encodings`.
QMenu *addEditMenu(QMenuBar *bar, EditActions *actions, bool colouringOn, EncodingChoice *encodings);
