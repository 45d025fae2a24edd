#pragma once
// What the checker says about each fault, short and in the users' language.

namespace script::messages {

inline constexpr char16_t kDuplicateLabel[] = u"标签 %1 重复定义，第 %2 行已定义过";
inline constexpr char16_t kElseWithoutIf[] = u"%1 前面没有 #if，它后面的内容永远不会执行";
inline constexpr char16_t kJumpToNowhere[] = u"%1 的标签 %2 没有定义";
inline constexpr char16_t kLinkToNowhere[] = u"链接的标签 %1 没有定义";
inline constexpr char16_t kCallFileMissing[] = u"#call 的文件 %1 不存在";
inline constexpr char16_t kCallLabelMissing[] = u"#call 的文件 %1 中没有标签 %2";

} // namespace script::messages
