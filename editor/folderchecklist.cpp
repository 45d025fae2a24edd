#include "editor/folderchecklist.h"

#include "script/faultmessages.h"

#include <QDir>

namespace {

void add(FolderCheckList &list, const QString &text, const QString &filtered, FolderFaultPlace place)
{
    list.entries.append({int(list.entries.size() + 1), text, filtered});
    list.places.append(std::move(place));
}

} // namespace

FolderCheckList folderCheckList(const QString &folder, const script::FolderCheck &check)
{
    FolderCheckList list;
    const QDir base(folder);
    for (const script::FileFaults &file : check.files) {
        const QString shown = QDir::toNativeSeparators(file.path);
        const QString absolute = base.filePath(file.path);
        add(list,
            QStringLiteral("%1（%2 个问题）%3")
                .arg(shown)
                .arg(file.faults.size())
                .arg(script::neverLoadedMark(file.neverLoaded)),
            shown, {absolute, file.faults.isEmpty() ? 0 : file.faults.constFirst().line});
        for (const script::Fault &fault : file.faults)
            add(list, QStringLiteral("　　第 %1 行：%2").arg(fault.line).arg(fault.message),
                shown + u' ' + fault.message, {absolute, fault.line});
    }
    for (const script::UnreadableFile &file : check.unreadable) {
        const QString said =
            QString::fromUtf16(script::messages::kUnreadable).arg(QDir::toNativeSeparators(file.path), file.reason);
        add(list, said, said, {});
    }

    const int faults = check.faultCount();
    list.heading = faults == 0 ? QStringLiteral("没有发现问题（检查了 %1 个文件）。").arg(check.filesRead)
                               : QStringLiteral("发现 %1 个问题（检查了 %2 个文件）").arg(faults).arg(check.filesRead);
    if (const int neverLoaded = check.neverLoadedFaultCount(); neverLoaded > 0)
        list.heading += QStringLiteral("，其中 %1 个在服务端不会加载的文件里").arg(neverLoaded);
    if (faults > 0)
        list.heading += u'。';
    if (!check.unreadable.isEmpty())
        list.heading += QStringLiteral("有 %1 个文件无法读取。").arg(check.unreadable.size());
    if (check.referencesLeftOut > 0)
        list.heading += u'\n' + QString::fromUtf16(script::messages::kReferencesLeftOut).arg(check.referencesLeftOut);
    return list;
}
