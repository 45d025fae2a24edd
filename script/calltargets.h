#pragma once
// What "#call" reaches: the files it names, each read once (or known already from a folder check),
// and what could not be read, each said once; and what the call checks say of each #call line.

#include "script/callresolver.h"
#include "script/checker.h"
#include "script/scriptfacts.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace script {

class CheckProgress;

class CallTargets
{
public:
    // A file of the folder checked, read already.
    void know(const QString &absolutePath, const ScriptFacts *facts, qint64 zeroByte);
    // A file or folder of the folder checked that could not be read, and was said so already.
    void knowUnreadable(const QString &absolutePath) { m_said.insert(absolutePath); }

    // Whether scripts in `folder` lie in the QuestDiary folder that serves them.
    bool isCalledFile(const QString &folder);

    // What to say about `call` made in a script of `folder`: a fault, or a file or folder it could
    // not read (once for each), or nothing when the label is there.
    struct Verdict {
        std::optional<Fault> fault;
        UnreadableFile unreadable; // its path is empty when there is none
        bool known = true;         // false outside a server folder: where the server would look is unknown
        QString target;            // the file it names, absolute, when the file is there
    };
    Verdict check(const CallUse &call, const QString &folder, CheckProgress *progress);

    // The file `call` (made in a script of `folder`) takes its block from, when it can be read whole
    // as far as the block goes; `readable` says whether it could.
    struct Block {
        const ScriptFacts *facts = nullptr; // nullptr when the file is not there or names no such label
        QString path;                       // absolute
        CalledBlock lines;
        bool readable = true; // false when the file, or the part of it the block may lie in, could not be read
        bool known = true;    // false outside a server folder
    };
    Block blockOf(const CallUse &call, const QString &folder, CheckProgress *progress);

    CallResolver &resolver() { return m_resolver; }

private:
    struct Target {
        const ScriptFacts *facts = nullptr; // nullptr when the file could not be read
        QString reason;
        qint64 zeroByte = -1;
    };

    Verdict unreadable(const QString &path, const QString &reason, int line);
    QString questDiaryFor(const QString &folder);
    CallFile resolve(const QString &questDiary, const QString &callPath);
    const Target &targetOf(const QString &path, CheckProgress *progress);

    CallResolver m_resolver;
    QHash<QString, Target> m_targets;
    QSet<QString> m_said;
    std::vector<std::unique_ptr<ScriptFacts>> m_read;
    QString m_lastFolder; // the folder last asked about, and its QuestDiary
    QString m_lastQuestDiary;
    QString m_resolvedIn;                   // the QuestDiary of m_resolvedPaths
    QHash<QString, CallFile> m_resolvedPaths; // #call path as written -> the file
};

} // namespace script
