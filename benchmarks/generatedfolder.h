#pragma once
// A generated server folder for the benchmarks that read whole folders, and the reference they are
// measured against: finding the folder's ".txt" files, reading and decoding each.

#include <QString>

// Blocks as NPC and quest scripts have them; %1 is a number that makes labels differ per file.
inline constexpr const char16_t *kBlock =
    u"[@入口%1]\r\n"
    u"欢迎来到盟重土城，勇士！我是这里的传送员，可以把你送到任何地方。\\\r\n"
    u"这里有很多好东西，只要你有足够的金币，就可以买到你想要的装备和药品。\\\r\n"
    u"<传送到比奇城/@bq%1>  <传送到沃玛寺庙/@wm%1>  <离开/@exit>\\\r\n"
    u"你的等级还不够，等你到了<$USERNAME>三十五级再来找我吧。\r\n"
    u";这一段检查玩家背包里有没有足够的空位\r\n"
    u"[@bq%1]\r\n"
    u"#IF\r\n"
    u"CHECKLEVEL 35\r\n"
    u"checkgold 100000\r\n"
    u"#ACT\r\n"
    u"TAKE 金币 100000\r\n"
    u"MAPMOVE 0 330 330\r\n"
    u"SENDMSG 6 恭喜你获得了本次活动的奖励，请到盟重土城领取！\r\n"
    u"goto @wm%1\r\n"
    u"#ELSEACT\r\n"
    u"break\r\n"
    u"#ELSESAY\r\n"
    u"你的金币不够。\\ \\\r\n"
    u"等你攒够了金币再来找我吧，我会一直在这里等你。\\\r\n"
    u"如果你需要帮助，可以去问问城里的其他人。\\ \\\r\n"
    u"<返回/@main>\r\n"
    u"[@wm%1]\r\n"
    u"#IF\r\n"
    u"#ACT\r\n"
    u"#CALL [\\城市商人\\任务%2.txt] @任务%2\r\n"
    u"MOV D1 100\r\n"
    u"INC N1 1\r\n"
    u"DELAYGOTO 2000 @bq%1\r\n";

inline constexpr const char16_t *kCalledBlock =
    u"[@任务%1]\r\n"
    u"{\r\n"
    u"#IF\r\n"
    u"checkitem 屠龙 1\r\n"
    u"#ACT\r\n"
    u"GIVE 金创药(小量) 10\r\n"
    u"goto @任务%1_完成\r\n"
    u"#ELSESAY\r\n"
    u"你没有<屠龙/SCOLOR=250>。\\ \\ <离开/@exit>\r\n"
    u"[@任务%1_完成]\r\n"
    u"#ACT\r\n"
    u"SENDMSG 5 任务完成\r\n"
    u"}\r\n";

// A server folder shaped like a real one: merchants that #call quest files, with labels, links
// and jumps about as dense as in real scripts (some 8 a kilobyte), monster drop lists, which are
// data, for two files in five, and Merchant.txt and MapInfo.txt naming the merchants and their maps.
// About 2 KB a file.
void makeServerFolder(const QString &envir, int files);

// The reference: the ".txt" files of `folder` found with Qt, read and decoded; the characters read.
qsizetype readAndDecode(const QString &folder);
