#pragma once
// Finds the file that "#call [path] @label" names, the way the server does: the path is taken
// under the QuestDiary folder of the server's Envir folder, whatever the script's own folder;
// backslashes separate folders, a leading or doubled one is harmless, ".." goes up, and capitals
// do not matter (the server runs on Windows).
//
// A path resolves only inside the server folder, the folder that holds QuestDiary: one that leaves
// it, by ".." or as an absolute path elsewhere, is not looked for at all. Inside it, links are
// followed: administrators link folders that servers share.

#include "platform/folderlisting.h"

#include <QHash>
#include <QString>
#include <QStringView>

namespace script {

struct CallFile {
    enum class Outcome { Found, Missing, Outside, Unreadable };
    Outcome outcome = Outcome::Missing;
    QString path;   // Found: the file, absolute; Unreadable: the folder that could not be listed
    QString reason; // Unreadable: why
};

class CallResolver
{
public:
    // The QuestDiary folder that serves scripts in `folder`: the QuestDiary folder beside or
    // below the nearest folder, `folder` itself or one above it, that has one; empty when none.
    QString questDiaryFor(const QString &folder);

    // The file `callPath` names under `questDiary` (from questDiaryFor).
    CallFile resolve(const QString &questDiary, QStringView callPath);

    // The file `path` ("/" or "\\" between folders, any capitals) names below the server folder
    // `server`, as the lists beside the scripts name them.
    CallFile resolveInServer(const QString &server, QStringView path);

private:
    struct Listing {
        QHash<QString, FolderEntry> byFoldedName;
        FileFailure failure;
    };

    CallFile find(const QString &questDiary, QStringView callPath);
    // The file at `parts` below `server`, each part looked up in any capitals.
    CallFile findBelow(const QString &server, const QStringList &parts);
    // The listing of `folder`, read once.
    const Listing &listingOf(const QString &folder);

    QHash<QString, QString> m_questDiaryOf; // folder -> its QuestDiary, or empty
    QHash<QString, CallFile> m_resolved;    // QuestDiary + "|" + call path -> file
    QHash<QString, Listing> m_listings;     // folder -> its entries by case-folded name
};

} // namespace script
