#pragma once
// The labels the game server itself knows. Some it answers: a link or jump to them needs no label
// in the script (@exit closes the dialogue, @buy opens a merchant's goods). Others it calls: it runs
// them, when a script defines them, on an event (a login, a level gained, an item used).

#include "platform/asciitext.h"

#include <QStringView>

#include <algorithm>
#include <array>
#include <string_view>

namespace script {

enum class ServerLabelUse : quint8 {
    Answers, // the server handles a link or jump to it itself
    Calls,   // the server runs it on an event when a script defines it
};

struct ServerLabel {
    std::u16string_view name; // small letters
    bool isPrefix;            // the name is followed by a number or more: @StdModeFunc100
    ServerLabelUse use;
    std::u16string_view meaning;
};

using enum ServerLabelUse;

inline constexpr std::array kServerLabels = std::to_array<ServerLabel>({
    // The dialogue: a click on the NPC opens @main; @exit closes the window, @back goes back a page.
    {u"@main", false, Answers, u"点击NPC时打开的对话"},
    {u"@exit", false, Answers, u"关闭对话框"},
    {u"@back", false, Answers, u"返回上一页"},

    // A merchant's own windows, opened when its "(...)" line lists them (the server's NPC command
    // table: goods, repair, storage, weapon upgrade, hero, gold trade).
    {u"@buy", false, Answers, u"打开购买物品窗口"},
    {u"@sell", false, Answers, u"打开出售物品窗口"},
    {u"@repair", false, Answers, u"修理物品"},
    {u"@s_repair", false, Answers, u"特殊修理物品"},
    {u"@makedrug", false, Answers, u"制作药品"},
    {u"@prices", false, Answers, u"查看价格"},
    {u"@trading", false, Answers, u"交易物品"},
    {u"@storage", false, Answers, u"存放物品（仓库）"},
    {u"@storage2", false, Answers, u"存放物品（仓库二）"},
    {u"@storage3", false, Answers, u"存放物品（仓库三）"},
    {u"@storage4", false, Answers, u"存放物品（仓库四）"},
    {u"@getback", false, Answers, u"取回物品（仓库）"},
    {u"@getback2", false, Answers, u"取回物品（仓库二）"},
    {u"@getback3", false, Answers, u"取回物品（仓库三）"},
    {u"@getback4", false, Answers, u"取回物品（仓库四）"},
    {u"@bigstorage", false, Answers, u"存放物品（大仓库）"},
    {u"@biggetback", false, Answers, u"取回物品（大仓库）"},
    {u"@getpreviouspage", false, Answers, u"仓库上一页"},
    {u"@getnextpage", false, Answers, u"仓库下一页"},
    {u"@upgradenow", false, Answers, u"升级武器"},
    {u"@getbackupgnow", false, Answers, u"取回升级的武器"},
    {u"@upgradenew", false, Answers, u"新版升级物品"},
    {u"@armremovestone", false, Answers, u"拆除装备上的宝石"},
    {u"@reclaimitem", false, Answers, u"回收物品"},
    {u"@playdrink", false, Answers, u"喝酒"},
    {u"@playmakewine", false, Answers, u"酿酒"},
    {u"@buhero", false, Answers, u"英雄相关窗口"},
    {u"@@buhero", false, Answers, u"创建副将英雄"},
    {u"@@createhero", false, Answers, u"创建英雄"},
    {u"@@sendmsg", false, Answers, u"输入并发送消息"},
    {u"@@offlinemsg", false, Answers, u"输入离线留言"},
    {u"@startdealgold", false, Answers, u"开始元宝转账"},
    {u"@@dealgold", false, Answers, u"输入元宝转账"},
    {u"@@rmst", false, Answers, u"接受歌曲"},
    {u"@@getmaster", false, Answers, u"输入师父名字"},
    {u"@@getmarry", false, Answers, u"输入结婚对象名字"},
    {u"@@useitemname", false, Answers, u"输入物品新名字"},

    // Guild and castle officials: the king's and the castle steward's own choices.
    {u"@@buildguildnow", false, Answers, u"创建行会"},
    {u"@@guildwar", false, Answers, u"申请行会战争"},
    {u"@@donate", false, Answers, u"捐献"},
    {u"@requestcastlewarnow", false, Answers, u"申请攻城"},
    {u"@@castlename", false, Answers, u"城堡名字"},
    {u"@@withdrawal", false, Answers, u"收回城堡现金"},
    {u"@@receipts", false, Answers, u"贮藏城堡现金"},
    {u"@openmaindoor", false, Answers, u"打开城门"},
    {u"@closemaindoor", false, Answers, u"关闭城门"},
    {u"@repairdoornow", false, Answers, u"修理城门"},
    {u"@repairwallnow1", false, Answers, u"修理城墙一"},
    {u"@repairwallnow2", false, Answers, u"修理城墙二"},
    {u"@repairwallnow3", false, Answers, u"修理城墙三"},
    {u"@hirearchernow", true, Answers, u"聘用弓箭手（后接编号）"},
    {u"@hireguardnow", true, Answers, u"聘用卫士（后接编号）"},

    // Input boxes: a link to @@InPutString99 asks the player for a text, then runs @InPutString99.
    {u"@@inputstring", true, Answers, u"让玩家输入文字，然后执行去掉一个@的标签"},
    {u"@@inputinteger", true, Answers, u"让玩家输入数字，然后执行去掉一个@的标签"},

    // QManage.txt in MapQuest_Def: run when the server starts and when a player or hero logs in.
    {u"@startup", false, Calls, u"服务器启动时执行"},
    {u"@login", false, Calls, u"人物登录时执行"},
    {u"@herologin", false, Calls, u"英雄登录时执行"},

    // QFunction-0.txt in Market_Def: events of a player, a hero or an item (the trigger window of
    // the program's catalogue inserts most of them).
    {u"@playlevelup", false, Calls, u"人物升级时执行"},
    {u"@herolevelup", false, Calls, u"英雄升级时执行"},
    {u"@playnglevelup", false, Calls, u"人物内功升级时执行"},
    {u"@heronglevelup", false, Calls, u"英雄内功升级时执行"},
    {u"@playdie", false, Calls, u"人物死亡时执行"},
    {u"@killplay", false, Calls, u"人物杀人时执行"},
    {u"@onkillmob", false, Calls, u"人物杀怪时执行"},
    {u"@killmonster", false, Calls, u"人物杀怪时执行"},
    {u"@killmissionmob", false, Calls, u"宝宝杀怪时执行"},
    {u"@getexp", false, Calls, u"人物获得经验时执行"},
    {u"@herogetexp", false, Calls, u"英雄获得经验时执行"},
    {u"@playreconnection", false, Calls, u"小退后执行"},
    {u"@playoffline", false, Calls, u"人物离线挂机时执行"},
    {u"@startautoonline", false, Calls, u"开始挂机时执行"},
    {u"@stopautoonline", false, Calls, u"停止挂机时执行"},
    {u"@itemupgrade", false, Calls, u"升级装备时执行"},
    {u"@entermap", false, Calls, u"进入地图时执行"},
    {u"@gamepetrecall", false, Calls, u"召唤宠物时执行"},
    {u"@gamepetretake", false, Calls, u"收回宠物时执行"},
    {u"@buyshop", false, Calls, u"商铺购买时执行"},
    {u"@usegamegird", false, Calls, u"使用灵符时执行"},
    {u"@playskill", false, Calls, u"学习技能时执行"},
    {u"@heroplayskill", false, Calls, u"英雄学习技能时执行"},
    {u"@stdmodefunc", true, Calls, u"使用物品时执行（后接物品的anicount值）"},
    {u"@magselffunc", true, Calls, u"技能对本人使用时执行（后接技能编号）"},
    {u"@magtagfunc", true, Calls, u"技能对他人使用时执行（后接技能编号）"},
    {u"@suititem", true, Calls, u"穿齐套装时执行（后接套装编号）"},
    {u"@usercmd", true, Calls, u"玩家输入UserCmd.txt中的命令时执行（后接编号）"},
    {u"@buttonclick", true, Calls, u"点击自定义按钮时执行（后接编号）"},

    // A merchant's answers after its own windows: the text shown once a repair or upgrade is done.
    {u"~@main", false, Calls, u"商人功能失败时显示"},
    {u"~@repair", false, Calls, u"修理完成后显示"},
    {u"~@s_repair", false, Calls, u"特殊修理完成后显示"},
    {u"@fail_s_repair", false, Calls, u"特殊修理失败时显示"},
    {u"~@request_ok", false, Calls, u"申请成功后显示"},
    {u"~@upgradenow_ing", false, Calls, u"武器正在升级时显示"},
    {u"~@upgradenow_ok", false, Calls, u"武器交给升级后显示"},
    {u"~@upgradenow_fail", false, Calls, u"武器不能升级时显示"},
    {u"~@getbackupgnow_ok", false, Calls, u"取回升级武器后显示"},
    {u"~@getbackupgnow_ing", false, Calls, u"武器还在升级时显示"},
    {u"~@getbackupgnow_fail", false, Calls, u"没有可取回的武器时显示"},
    {u"~@getbackupgnow_bagfull", false, Calls, u"背包已满不能取回时显示"},
});

namespace serverlabels_detail {
constexpr bool writtenSmall(const ServerLabel &label)
{
    for (char16_t c : label.name)
        if (c >= u'A' && c <= u'Z')
            return false;
    return !label.name.empty();
}
} // namespace serverlabels_detail

// Names are matched against the small-letter form of a label.
static_assert(std::ranges::all_of(kServerLabels, serverlabels_detail::writtenSmall));

// The entry for `label` (capitals A-Z ignored), or nullptr.
const ServerLabel *findServerLabel(QStringView label);

// Whether a link or jump to `label` needs no label in any script: the server answers it itself,
// builds its name at run time (@<$STR(S1)>, @%s) or takes a bare number for it (@1).
bool serverAnswersLabel(QStringView label);

} // namespace script
