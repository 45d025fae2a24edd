#pragma once
// What the script box says about the words of a script: in tooltips, after a jump that found no
// label, and in the lists of labels and faults.

namespace scripttexts {

inline constexpr char16_t kFromWindow[] = u"来自“%1”";
inline constexpr char16_t kExample[] = u"例：";
inline constexpr char16_t kButtonSays[] = u"“%1”窗口里按钮的说明：";
inline constexpr char16_t kServerAnswers[] = u"服务器自带的标签：%1，脚本里不用定义它。";
inline constexpr char16_t kServerCalls[] = u"服务器在这时执行它：%1";
inline constexpr char16_t kJumpHint[] = u"按住 Ctrl 单击，或按 F12，跳到它的定义（也在服务端目录的其他脚本中找）。";
inline constexpr char16_t kNoSuchLabel[] = u"脚本中没有定义标签 %1。";
inline constexpr char16_t kNoSuchLabelInFolder[] = u"脚本中没有定义标签 %1，服务端目录中的其他文件也没有定义它。";
inline constexpr char16_t kLabelInCalledFile[] = u"这个标签在 #call 调用的文件 %1 中。";
inline constexpr char16_t kCalledFileUnknown[] =
    u"不知道 #call 的文件 %1 在哪里：脚本还没有保存，或者不在服务端文件夹中。";
inline constexpr char16_t kNoLabelHere[] = u"光标处不是标签。把光标放在 goto、链接或 #call 的标签上，再按 F12。";

} // namespace scripttexts
