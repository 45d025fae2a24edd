#pragma once
// One word of the script language as the command reference describes it: where it stands, the
// forms of its arguments, what it does, an example and, where server engines read it differently,
// a note. Texts are UTF-8, written for beginners.

#include <array>
#include <cstdint>
#include <string_view>

namespace script {

enum class CommandKind : std::uint8_t {
    Condition, // under #if or #or
    Action,    // under #act or #elseact
    Both,
    Header, // a section header (#if, #act, ...) or a line the server reads first (#define, #include)
};

enum class CommandTheme : std::uint8_t {
    Sections,
    Flow,
    Dialogue,
    Messages,
    Variables,
    Text,
    Time,
    Items,
    Equipment,
    Money,
    LevelExp,
    Character,
    Skills,
    Teleport,
    Maps,
    Monsters,
    Guild,
    Castle,
    Family,
    Hero,
    Lists,
    Server,
};

// The names of the themes, in the order of CommandTheme: the groups of the 命令大全 window.
inline constexpr std::array<std::string_view, 22> kThemeNames{
    "段落与指令", "流程与跳转", "对话与界面", "消息与公告", "变量与计算", "文字处理",     "时间与随机", "物品",
    "装备",       "金钱与点数", "等级与经验", "人物属性",   "技能",       "传送",         "地图",       "怪物与宝宝",
    "行会",       "城堡与攻城", "师徒与婚姻", "英雄",       "名单与文件", "管理与服务器",
};

inline constexpr std::array<std::string_view, 4> kKindNames{"条件", "动作", "条件或动作", "段落"};

struct CommandEntry {
    std::string_view word; // small letters, as servers read it: "mapmove", "#define"
    CommandKind kind;
    CommandTheme theme;
    std::string_view forms;       // one form a line, each starting with the word
    std::string_view explanation; // what it does, in a sentence or two
    std::string_view example;     // its section header, "\n", then a line as real scripts write it
    std::string_view note = {};   // how engines differ, or which spelling servers read; may be empty
};

constexpr std::string_view themeName(CommandTheme theme)
{
    return kThemeNames[size_t(theme)];
}
constexpr std::string_view kindName(CommandKind kind)
{
    return kKindNames[size_t(kind)];
}

} // namespace script
