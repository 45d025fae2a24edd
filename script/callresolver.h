#pragma once
// Finds the file that "#call [path] @label" names, the way the server does: the path is taken
// under the QuestDiary folder of the server's Envir folder, whatever the script's own folder;
// backslashes separate folders, a leading or doubled one is harmless, ".." goes up, and capitals
// do not matter (the server runs on Windows).

#include <QHash>
#include <QString>
#include <QStringView>

namespace script {

class CallResolver
{
public:
    // The QuestDiary folder that serves scripts in `folder`: the QuestDiary folder beside or
    // below the nearest folder, `folder` itself or one above it, that has one; empty when none.
    QString questDiaryFor(const QString &folder);

    // The file `callPath` names under `questDiary`, as an absolute path; empty when there is none.
    QString resolve(const QString &questDiary, QStringView callPath);

private:
    QString find(const QString &questDiary, QStringView callPath);

    // The entry of `folder` whose name is `name` apart from capitals, or empty.
    QString entryNamed(const QString &folder, const QString &name);

    QHash<QString, QString> m_questDiaryOf;          // folder -> its QuestDiary, or empty
    QHash<QString, QString> m_resolved;              // QuestDiary + "|" + call path -> file
    QHash<QString, QHash<QString, QString>> m_names; // folder -> case-folded name -> name
};

} // namespace script
