#pragma once
// What one script text holds for the checks: the faults visible in the text alone, the labels it
// defines, the links and jumps that it does not resolve itself, and the files it calls. Kept
// small, with the labels in one string of their own: a folder check holds these for thousands of
// files at once.

#include "script/checker.h"
#include "script/jumpcommands.h"
#include "script/serverlabels.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <vector>

namespace script {

struct LabelUse {
    QString name;            // as written, e.g. "@Main"
    int line;
    const JumpCommand *jump; // the command that jumps to it; nullptr for a link
};

struct CallUse {
    QString path;  // as written between the brackets
    QString label; // as written
    int line;
};

class ScriptFacts
{
public:
    // A text with no label and no section header is a list of data, not a script: no faults.
    bool isScript = false;
    QList<Fault> ownFaults; // a label defined twice, #elseact or #elsesay without #if
    // Links and jumps to labels that neither the text (its labels and the labels of its #call
    // lines) nor the server provides, in the order of the text.
    std::vector<LabelUse> unresolved;
    std::vector<CallUse> calls;

    // Whether the text defines `label` in a label line (capitals A-Z ignored).
    bool defines(QStringView label) const;
    // Whether the text defines `label` or takes it in with #call.
    bool holds(QStringView label) const { return find(label) != nullptr; }

    // Calls `f` with each label the text defines or #calls, as compared (A-Z made small).
    template <typename F>
    void forEachLabelKey(F &&f) const
    {
        for (const Label &label : m_labels)
            f(key(label));
    }

private:
    friend class FactReader;
    struct Label {
        qsizetype at; // in m_keys
        qsizetype length;
        bool defined; // false: the label of a #call line
    };
    QStringView key(const Label &label) const { return QStringView(m_keys).sliced(label.at, label.length); }
    const Label *find(QStringView label) const;

    QString m_keys;             // the labels one after another, A-Z made small
    std::vector<Label> m_labels; // sorted by key
};

ScriptFacts readScriptFacts(QStringView text);

// A set of labels, looked up without making a new string each time (so from one thread at a time).
class LabelSet
{
public:
    void add(QStringView label);
    bool holds(QStringView label) const;   // capitals A-Z ignored
    bool holdsKey(QStringView key) const { return m_keys.contains(key); } // `key` in small letters
    bool isEmpty() const { return m_keys.isEmpty(); }

private:
    std::vector<QString> m_stored; // the keys the set's views point into
    QSet<QStringView> m_keys;
    mutable QString m_probe;
};

// Whether a link or jump to `name` leads somewhere, when `holds(label)` says whether the scripts the
// server would look in define `label`.
template <typename Holds>
bool referenceResolves(QStringView name, const Holds &holds)
{
    if (holds(name))
        return true;
    // "@@name" asks for an input first and then runs "@name", unless a script defines "@@name".
    if (name.startsWith(u"@@") && holds(name.sliced(1)))
        return true;
    return serverAnswersLabel(name);
}

} // namespace script
