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
inline constexpr char16_t kNotText[] = u"这不是文本文件，没有检查";
// What could not be read, and the links and jumps left out because their labels may be there.
inline constexpr char16_t kUnreadable[] = u"无法读取 %1：%2";
inline constexpr char16_t kReferencesLeftOut[] =
    u"另有 %1 处跳转或链接的标签没有找到定义，它们可能定义在没能读取的内容中，所以没有列出";

} // namespace script::messages
