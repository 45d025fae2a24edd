#include "platform/filefailure.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<FileFault, const char16_t *>, 18> kFaultTexts{{
    {FileFault::NotFound, u"文件或文件夹不存在"},
    {FileFault::IsFolder, u"这是一个文件夹，不是文件"},
    {FileFault::IsPipe, u"这是一个管道（FIFO），不是普通文件"},
    {FileFault::IsDevice, u"这是一个设备，不是普通文件"},
    {FileFault::NotRegular, u"这不是普通文件"},
    {FileFault::KernelFile, u"这是系统内核的虚拟文件（/proc、/sys 中的那种），不是普通文件"},
    {FileFault::NameTooLong, u"文件名太长"},
    {FileFault::PathTooLong, u"路径太长，超出了系统的上限"},
    {FileFault::PathThroughFile, u"路径中有一部分不是文件夹"},
    {FileFault::PermissionDenied, u"没有权限"},
    {FileFault::ReadOnlyDisk, u"磁盘是只读的"},
    {FileFault::NoSpace, u"磁盘空间不足"},
    {FileFault::QuotaExceeded, u"超出了磁盘配额"},
    {FileFault::IoError, u"读写磁盘时出错（输入/输出错误）"},
    {FileFault::FileSystemLimit, u"文件太大，超出了文件系统的上限"},
    {FileFault::TooLargeForScript, u"文件太大，脚本最大只能是 1024 MB"},
    {FileFault::TooManyOpenFiles, u"打开的文件太多"},
    {FileFault::Busy, u"文件正在被使用"},
}};

} // namespace

QString describeFileFailure(const FileFailure &failure)
{
    for (const auto &[fault, text] : kFaultTexts) {
        if (fault == failure.fault)
            return QString::fromUtf16(text);
    }
    if (failure.systemCode == 0)
        return QStringLiteral("未知错误");
    return QStringLiteral("系统错误 %1：%2").arg(failure.systemCode).arg(failure.systemText);
}
