#include "generatedfolder.h"

#include "platform/filestore.h"
#include "platform/gbkcodec.h"
#include "platform/scriptencoding.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>

void makeServerFolder(const QString &envir, int files)
{
    QRandomGenerator random(20261213);
    const int quests = files / 8;
    QString merchants, maps;
    for (int i = 0; i < files; ++i) {
        QString path, text;
        if (i < quests) {
            path = envir + QStringLiteral("/QuestDiary/城市商人/任务%1.txt").arg(i);
            for (int k = 0; k < 12; ++k)
                text += QString::fromUtf16(kCalledBlock)
                            .arg(k == 0 ? QString::number(i) : QStringLiteral("%1_%2").arg(i).arg(k));
        } else if (i % 5 < 2) {
            path = envir + QStringLiteral("/MonItems/怪物%1.txt").arg(i);
            for (int k = 0; k < 80; ++k)
                text += QStringLiteral("1/%1 金创药(小量)\r\n").arg(random.bounded(1, 500));
        } else {
            path = envir + QStringLiteral("/Market_Def/地区%1/商人-%2.txt").arg(i % 25).arg(i);
            text = QStringLiteral("(@buy @sell @repair)\r\n[@main]\r\n<买/@buy> <卖/@sell>\\\r\n");
            for (int k = 0; k < 3; ++k) {
                const QString block = QStringLiteral("%1_%2").arg(i).arg(k);
                text += QStringLiteral("<入口/@入口%1>\\\r\n").arg(block);
                text += QString::fromUtf16(kBlock).arg(block).arg(random.bounded(quests));
            }
            if (i % 50 == 7) // a fault now and then, as in real folders
                text += QStringLiteral("goto @没有这个标签\r\n");
            merchants += QStringLiteral("地区%1/商人 %2 100 100 商人%2 0 1\r\n").arg(i % 25).arg(i);
            maps += QStringLiteral("[%1 地图%1] FIGHT\r\n").arg(i);
        }
        QDir().mkpath(QFileInfo(path).path());
        writeFileAtomically(path, gbk::encode(text));
    }
    // The lists that name the merchants' scripts and their maps.
    writeFileAtomically(envir + QStringLiteral("/Merchant.txt"), gbk::encode(merchants));
    writeFileAtomically(envir + QStringLiteral("/MapInfo.txt"), gbk::encode(maps));
}

qsizetype readAndDecode(const QString &folder)
{
    qsizetype characters = 0;
    QDirIterator found(folder, {QStringLiteral("*.txt")}, QDir::Files | QDir::System | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const FileReadResult read = readUpToFirstZero(found.next());
        characters += decodeScript(read.bytes).text.size();
    }
    return characters;
}
