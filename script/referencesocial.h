#pragma once
// The command reference, part five: players together and the server — guilds, teachers and
// marriage, the name lists that scripts keep in files, and commands for administrators.

#include "script/commandentry.h"

namespace script::reference_social {

using enum CommandKind;
using enum CommandTheme;

inline constexpr auto kEntries = std::to_array<CommandEntry>({
    // Guilds.
    {"addguildmember", Action, Guild, "addguildmember 玩家名", "把玩家加进行会。", "#act\naddguildmember <$STR(s1)>",
     "用法因引擎而异。"},
    {"changeguildmembercount", Action, Guild, "changeguildmembercount 操作符 人数", "调整行会的人数上限。",
     "#act\nchangeguildmembercount + 10"},
    {"checkguildbuildpoint", Condition, Guild, "checkguildbuildpoint 操作符 数值", "检查行会的建筑度。",
     "#if\ncheckguildbuildpoint > 100"},
    {"checkguildmembercount", Condition, Guild, "checkguildmembercount 操作符 人数", "检查行会的人数上限。",
     "#if\ncheckguildmembercount > 50"},
    {"checkofguild", Condition, Guild, "checkofguild 行会名", "检查人物是否为某个行会的成员。", "#if\ncheckofguild 天下第一"},
    {"delguildmember", Action, Guild, "delguildmember 玩家名", "把玩家从行会里移出（移不了会长）。",
     "#act\ndelguildmember <$STR(s1)>"},
    {"guildbuildpoint", Action, Guild, "guildbuildpoint 操作符 数值", "调整行会的建筑度。", "#act\nguildbuildpoint + 10"},
    {"haveguild", Condition, Guild, "haveguild", "检查人物是否加入了行会。", "#if\nhaveguild"},
    {"isguildmaster", Condition, Guild, "isguildmaster", "检查人物是否为行会会长。", "#if\nisguildmaster"},

    // Teachers, pupils and marriage.
    {"checkdearonline", Condition, Family, "checkdearonline", "检查夫妻的另一方是否在线。", "#if\ncheckdearonline"},
    {"checkismaster", Condition, Family, "checkismaster", "检查人物是不是师父。", "#if\ncheckismaster"},
    {"checkmarry", Condition, Family, "checkmarry", "检查人物是否已经结婚。", "#if\ncheckmarry"},
    {"checkmarrycount", Condition, Family, "checkmarrycount 操作符 次数", "检查人物结过几次婚。", "#if\ncheckmarrycount > 0"},
    {"checkmaster", Condition, Family, "checkmaster", "检查人物是否已经拜师。", "#if\ncheckmaster"},
    {"checkmasteronline", Condition, Family, "checkmasteronline", "检查师父（或徒弟）是否在线。", "#if\ncheckmasteronline"},
    {"checkposeismaster", Condition, Family, "checkposeismaster", "检查对面那个人是不是师父。", "#if\ncheckposeismaster"},
    {"checkposemarry", Condition, Family, "checkposemarry", "检查对面那个人是否已经结婚。", "#if\ncheckposemarry"},
    {"checkposemaster", Condition, Family, "checkposemaster", "检查对面那个人是否已经拜师。", "#if\ncheckposemaster"},
    {"delmarry", Action, Family, "delmarry", "清除人物的婚姻关系。", "#act\ndelmarry"},
    {"delmaster", Action, Family, "delmaster", "清除人物的师徒关系。", "#act\ndelmaster"},
    {"havemaster", Condition, Family, "havemaster", "检查人物有没有师父。", "#if\nhavemaster"},
    {"marry", Action, Family, "marry", "和面对面站着的人结婚（两人都要通过检查）。", "#act\nmarry"},
    {"master", Action, Family, "master", "和面对面站着的人结成师徒。", "#act\nmaster"},
    {"unmarry", Action, Family, "unmarry", "离婚。", "#act\nunmarry"},
    {"unmaster", Action, Family, "unmaster", "解除师徒关系（出师）。", "#act\nunmaster"},

    // Name lists and files.
    {"addaccountlist", Action, Lists, "addaccountlist 文件名", "把玩家的账号加进名单文件。", "#act\naddaccountlist 领奖账号.txt"},
    {"addguildlist", Action, Lists, "addguildlist 文件名", "把玩家的行会名加进名单文件。", "#act\naddguildlist 报名行会.txt"},
    {"addiplist", Action, Lists, "addiplist 文件名", "把玩家的 IP 地址加进名单文件。", "#act\naddiplist 领奖ip.txt"},
    {"addnamelist", Action, Lists, "addnamelist 文件名", "把人物名字加进名单文件。", "#act\naddnamelist 新手礼包.txt"},
    {"addtextlist", Action, Lists, "addtextlist 文字 文件路径", "在文件里加一行文字。",
     "#act\naddtextlist <$STR(s1)> ..\\questdiary\\记录.txt"},
    {"checkaccountiplist", Condition, Lists, "checkaccountiplist 文件名", "检查玩家的账号和 IP 是否一起在名单里。",
     "#if\ncheckaccountiplist 名单.txt"},
    {"checkaccountlist", Condition, Lists, "checkaccountlist 文件名", "检查玩家的账号是否在名单文件里。",
     "#if\ncheckaccountlist 领奖账号.txt"},
    {"checkguildlist", Condition, Lists, "checkguildlist 文件名", "检查玩家的行会是否在名单文件里。",
     "#if\ncheckguildlist 报名行会.txt"},
    {"checkiplist", Condition, Lists, "checkiplist 文件名", "检查玩家的 IP 地址是否在名单文件里。", "#if\ncheckiplist 领奖ip.txt"},
    {"checklistcount", Condition, Lists, "checklistcount 文件名 操作符 数量", "检查名单文件里有几行。",
     "#if\nchecklistcount 报名.txt > 10", "用法因引擎而异。"},
    {"checknamedatelist", Condition, Lists, "checknamedatelist 文件名 操作符 天数", "检查人物名字记进名单后过了几天。",
     "#if\nchecknamedatelist 签到.txt > 0", "用法因引擎而异。"},
    {"checknameiplist", Condition, Lists, "checknameiplist 文件名", "检查人物名字和 IP 是否一起在名单里。",
     "#if\nchecknameiplist 名单.txt"},
    {"checknamelist", Condition, Lists, "checknamelist 文件名", "检查人物名字是否在名单文件里。", "#if\nchecknamelist 新手礼包.txt"},
    {"checknamelistposition", Condition, Lists, "checknamelistposition 文件名 操作符 位置", "检查人物名字在名单里排第几。",
     "#if\nchecknamelistposition 排名.txt < 4", "用法因引擎而异。"},
    {"clearnamelist", Action, Lists, "clearnamelist 文件名", "清空名单文件。", "#act\nclearnamelist 新手礼包.txt"},
    {"createfile", Action, Lists, "createfile 文件路径", "新建一个空的文本文件。", "#act\ncreatefile ..\\npc_data\\数据.txt"},
    {"delaccountlist", Action, Lists, "delaccountlist 文件名", "把玩家的账号从名单文件里删掉。", "#act\ndelaccountlist 领奖账号.txt"},
    {"delguildlist", Action, Lists, "delguildlist 文件名", "把玩家的行会名从名单文件里删掉。", "#act\ndelguildlist 报名行会.txt"},
    {"deliplist", Action, Lists, "deliplist 文件名", "把玩家的 IP 地址从名单文件里删掉。", "#act\ndeliplist 领奖ip.txt"},
    {"delnamelist", Action, Lists, "delnamelist 文件名", "把人物名字从名单文件里删掉。", "#act\ndelnamelist 新手礼包.txt"},
    {"deltextlist", Action, Lists, "deltextlist 文字 文件路径", "从文件里删掉等于这段文字的一行。",
     "#act\ndeltextlist <$STR(s1)> ..\\questdiary\\记录.txt"},
    {"recycfenghao", Action, Lists, "recycfenghao 参数...", "收回人物的封号（称号）。", "#act\nrecycfenghao 1",
     "只在部分引擎里有，参数用法因引擎而异。"},

    // Administrators and the server.
    {"changepermission", Action, Server, "changepermission 权限", "改变人物的管理权限等级。", "#act\nchangepermission 10"},
    {"checkserver", Condition, Server, "checkserver", "检查玩家所在的服务器。", "#if\ncheckserver", "用法因引擎而异。"},
    {"checkservername", Condition, Server, "checkservername 服务器名", "检查服务器的名字。", "#if\ncheckservername 一区",
     "用法因引擎而异。"},
    {"gmexecute", Action, Server, "gmexecute 管理命令 参数...", "像管理员在聊天框里输入 @命令 那样执行一条游戏管理命令。",
     "#act\ngmexecute showeffect 86", "能执行哪些管理命令用法因引擎而异。"},
    {"isadmin", Condition, Server, "isadmin", "检查人物是否为管理员。", "#if\nisadmin"},
    {"issysop", Condition, Server, "issysop", "检查人物是否为最高管理员。", "#if\nissysop"},
    {"kick", Action, Server, "kick", "把人物踢下线。", "#act\nkick"},
    {"kickallplay", Action, Server, "kickallplay", "把服务器上所有在线人物踢下线。", "#act\nkickallplay"},
    {"kickoffline", Action, Server, "kickoffline", "把离线挂机的人物踢下线。", "#act\nkickoffline", "用法因引擎而异。"},
    {"offlineplay", Action, Server, "offlineplay 时间", "让人物进入离线挂机。", "#act\nofflineplay 60", "用法因引擎而异。"},
    {"startautoplaygame", Action, Server, "startautoplaygame", "开始自动挂机。", "#act\nstartautoplaygame", "用法因引擎而异。"},
    {"stopautoplaygame", Action, Server, "stopautoplaygame", "停止自动挂机。", "#act\nstopautoplaygame", "用法因引擎而异。"},
});

} // namespace script::reference_social
