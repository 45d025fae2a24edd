#pragma once
// What one script text holds for the checks: the faults visible in the text alone, the labels it
// defines and on which lines, its links and jumps, the files it calls, and where the blocks end
// that #call takes from it. Kept small, with the names in strings of their own: a folder check
// holds these for thousands of files at once.

#include "script/checker.h"
#include "script/jumpcommands.h"
#include "script/serverlabels.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace script {

struct LabelUse {
    QString name;            // the label looked up, as written, e.g. "@Main"
    int line;
    const JumpCommand *jump; // the command that jumps to it; nullptr for a link
    QString arguments = {};  // what it passes, "(铂金盾牌,6400000)", when it passes something

    QString written() const { return name + arguments; }
};

struct CallUse {
    QString path;  // as written between the brackets
    QString label; // as written
    int line;
};

// The lines of a file that "#call [file] @label" puts into the script that calls it: from the
// label's line up to the next "}" line, or to the end of the file.
struct CalledBlock {
    int first = 0; // the label's line; 0 when the file does not define the label
    int end = 0;   // the line after the block
    bool found() const { return first > 0; }
    bool holds(int line) const { return line >= first && line < end; }
};

class ScriptFacts
{
public:
    // A text with no label and no section header is a list of data, not a script: no faults.
    bool isScript = false;
    QList<Fault> ownFaults; // found in the text alone, by line
    // Faults that count only in a file that #call takes blocks from: a block that runs on.
    QList<Fault> calledFileFaults;
    // Links and jumps to labels that neither the text (its labels and the labels of its #call
    // lines) nor the server provides, in the order of the text.
    std::vector<LabelUse> unresolved;
    std::vector<CallUse> calls; // in the order of the text

    // Whether the text defines `label` in a label line (capitals A-Z ignored).
    bool defines(QStringView label) const;
    // Whether the text defines `label` or takes it in with #call.
    bool holds(QStringView label) const { return find(label) != nullptr; }

    // Calls `f(key, defined)` with each label the text defines (`defined`) or #calls, as compared
    // (A-Z made small).
    template <typename F>
    void forEachLabelKey(F &&f) const
    {
        for (const Label &label : m_labels)
            f(key(label), label.defined);
    }

    // What "#call [this file] @label" takes in.
    CalledBlock blockOf(QStringView label) const;
    // Whether a label line within `block` defines `label`.
    bool definesWithin(QStringView label, const CalledBlock &block) const;

    // Every link and jump of the text that the server does not answer itself, by line, as indices
    // [first, second) for those within `block`.
    struct Reference {
        QStringView name;
        QStringView arguments;
        int line;
        const JumpCommand *jump;
    };
    int referenceCount() const { return int(m_references.size()); }
    Reference reference(int index) const;
    std::pair<int, int> referencesWithin(const CalledBlock &block) const;
    // The #call lines within `block`, as indices into `calls`.
    std::pair<int, int> callsWithin(const CalledBlock &block) const;

private:
    friend class FactReader;
    struct Label {
        qsizetype at; // in m_keys
        qsizetype length;
        int line;
        bool defined; // false: the label of a #call line
    };
    struct StoredReference {
        qsizetype at; // in m_referenceNames: the name, then its arguments
        int nameLength;
        int argumentsLength;
        int line;
        const JumpCommand *jump;
    };
    QStringView key(const Label &label) const { return QStringView(m_keys).sliced(label.at, label.length); }
    const Label *find(QStringView label) const;

    QString m_keys;              // the labels one after another, A-Z made small
    std::vector<Label> m_labels; // by key; within a key the definitions first, each in the order of the text
    QString m_referenceNames;
    std::vector<StoredReference> m_references; // by line
    std::vector<int> m_blockEnds;              // the lines of "}", in order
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
