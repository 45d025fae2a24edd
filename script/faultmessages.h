#pragma once
// What the checker says about each fault, short and in the users' language.

namespace script::messages {

inline constexpr char16_t kDuplicateLabel[] = u"标签 %1 重复定义，第 %2 行已定义过";
inline constexpr char16_t kElseWithoutIf[] = u"%1 前面没有 #if，它后面的内容永远不会执行";
inline constexpr char16_t kJumpToNowhere[] = u"%1 的标签 %2 没有定义";
inline constexpr char16_t kLinkToNowhere[] = u"链接的标签 %1 没有定义";
inline constexpr char16_t kCallFileMissing[] = u"#call 的文件 %1 不存在";
inline constexpr char16_t kCallLabelMissing[] = u"#call 的文件 %1 中没有标签 %2";
inline constexpr char16_t kCallOutsideServer[] = u"#call 的文件 %1 路径超出服务端目录";
inline constexpr char16_t kZeroByte[] = u"第 %1 个字节是零字节，后面的内容没有检查";
// What a dialogue holds that the server reads otherwise than meant.
inline constexpr char16_t kLinkReadAsLabel[] =
    u"[%1] 写在行首，服务端会把这一行当成标签，玩家看不到这个链接：链接要写成 <%1>";
inline constexpr char16_t kCommandInDialogue[] = u"%1 写在对话里，服务端只会把这一行当成文字显示：命令要写在 #act 下面";
inline constexpr char16_t kLinkNotClosed[] = u"链接 %1 没有“>”，玩家看不到这个链接";
inline constexpr char16_t kTextAfterHeader[] = u"%1 后面还有“%2”，服务端认不出这一行：%1 要单独写一行";
inline constexpr char16_t kBraceNotClosed[] = u"这个 { 之后、%1之前没有 }：#call 取这一段时会把后面的内容一起读进来";
inline constexpr char16_t kBeforeNextBrace[] = u"第 %1 行的 { ";
inline constexpr char16_t kBeforeTheEnd[] = u"文件末尾";
// Jumps and links the server looks up in the NPC's own script and the blocks its #call lines take.
inline constexpr char16_t kJumpWithoutAt[] = u"%1 的标签 %2 前面少了 @，应写成 @%2";
inline constexpr char16_t kJumpToOtherScript[] = u"%1 的标签 %2 不在执行它的 NPC 脚本里（含 #call 取来的段落），只有 %3 定义了它";
inline constexpr char16_t kLinkToOtherScript[] = u"链接的标签 %1 不在执行它的 NPC 脚本里（含 #call 取来的段落），只有 %2 定义了它";
// The lists beside the scripts.
inline constexpr char16_t kNpcScriptMissing[] = u"%1 要用的脚本 %2 不存在%3";
inline constexpr char16_t kOtherMapHint[] = u"（同一个 NPC 有 %1，是另一张地图的）";
inline constexpr char16_t kMapLinkToNowhere[] = u"地图连接中的地图 %1 在 MapInfo.txt 中没有定义%2";
inline constexpr char16_t kMonsterMapUndefined[] = u"刷怪的地图 %1 在 MapInfo.txt 中没有定义%2";
inline constexpr char16_t kMapCommentedOut[] = u"（它的定义被注释掉了）";
// Faults in a file the server never loads are listed after the others, with one of these.
inline constexpr char16_t kNeverLoaded[] = u"[服务端不会加载这个文件：没有列表用到它，也没有 #call 调用它]";
inline constexpr char16_t kOldCopy[] = u"[这是旧副本，服务端不会加载它]";
inline constexpr char16_t kNotText[] = u"这不是文本文件，没有检查";
// What could not be read, and the links and jumps left out because their labels may be there.
inline constexpr char16_t kUnreadable[] = u"无法读取 %1：%2";
inline constexpr char16_t kReferencesLeftOut[] =
    u"另有 %1 处跳转或链接的标签没有找到定义，它们可能定义在没能读取的内容中，所以没有列出";

} // namespace script::messages
