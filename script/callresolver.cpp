#include "script/callresolver.h"

#include <QDir>
#include <QFileInfo>

namespace script {

QString CallResolver::entryNamed(const QString &folder, const QString &name)
{
    auto names = m_names.find(folder);
    if (names == m_names.end()) {
        QHash<QString, QString> entries;
        const QStringList listed = QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString &entry : listed)
            entries.insert(entry.toCaseFolded(), entry);
        names = m_names.insert(folder, entries);
    }
    return names->value(name.toCaseFolded());
}

QString CallResolver::questDiaryFor(const QString &folder)
{
    QString current = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList visited;
    QString found;
    for (;;) {
        const auto known = m_questDiaryOf.constFind(current);
        if (known != m_questDiaryOf.cend()) {
            found = *known;
            break;
        }
        visited.append(current);
        const QString entry = entryNamed(current, QStringLiteral("QuestDiary"));
        if (!entry.isEmpty() && QFileInfo(current + u'/' + entry).isDir()) {
            found = current + u'/' + entry;
            break;
        }
        // A folder named QuestDiary is its own (the folder asked about may lie inside it).
        if (QFileInfo(current).fileName().compare(u"QuestDiary", Qt::CaseInsensitive) == 0) {
            found = current;
            break;
        }
        const QString parent = QFileInfo(current).path();
        if (parent == current)
            break;
        current = parent;
    }
    for (const QString &folderOnTheWay : visited)
        m_questDiaryOf.insert(folderOnTheWay, found);
    return found;
}

QString CallResolver::resolve(const QString &questDiary, QStringView callPath)
{
    if (questDiary.isEmpty())
        return {};
    // Scripts call the same few files again and again.
    const QString asked = questDiary + u'|' + callPath.toString();
    const auto known = m_resolved.constFind(asked);
    if (known != m_resolved.cend())
        return *known;
    const QString found = find(questDiary, callPath);
    m_resolved.insert(asked, found);
    return found;
}

QString CallResolver::find(const QString &questDiary, QStringView callPath)
{
    QString current = questDiary;
    QString path = callPath.trimmed().toString();
    path.replace(u'\\', u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part == u".")
            continue;
        if (part == u"..") {
            current = QFileInfo(current).path();
            continue;
        }
        const QString entry = entryNamed(current, part);
        if (entry.isEmpty())
            return {};
        current += u'/' + entry;
        const bool last = i == parts.size() - 1;
        const QFileInfo info(current);
        if (last ? !info.isFile() : !info.isDir())
            return {};
    }
    return current;
}

} // namespace script
