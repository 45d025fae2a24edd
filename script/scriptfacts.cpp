#include "script/scriptfacts.h"

#include "platform/asciitext.h"
#include "script/checkunits.h"
#include "script/linereader.h"
#include "script/textlines.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace script {

namespace {

bool looksLikeScriptLabel(QStringView name)
{
    return name.startsWith(u'@') || name.startsWith(u'~');
}

// `name` with capitals made small against `key`: <0, 0 or >0 as for a sort.
int compareLowered(QStringView name, QStringView key)
{
    const qsizetype n = std::min(name.size(), key.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t a = lowerAscii(name[i].unicode()), b = key[i].unicode();
        if (a != b)
            return a < b ? -1 : 1;
    }
    return name.size() == key.size() ? 0 : (name.size() < key.size() ? -1 : 1);
}

void addFaults(CheckKind kind, const QList<Finding> &found, QList<Fault> &faults)
{
    for (const Finding &finding : found)
        faults.append(faultOf(kind, finding.line, finding.words));
}

void sortByLine(QList<Fault> &faults)
{
    std::stable_sort(faults.begin(), faults.end(), [](const Fault &a, const Fault &b) { return a.line < b.line; });
}

} // namespace

// Reads the facts line by line, in the sections the server would see, and runs the checks that look
// at a line on each line and those that look at a whole script at the end.
class FactReader
{
public:
    FactReader(QStringView text, ScriptFacts &facts) : m_text(text), m_facts(facts) {}

    void read()
    {
        Section section = Section::Outside;
        LineCursor lines(m_text);
        while (lines.next()) {
            const QStringView line = lines.line();
            const LineReading reading = readLine(line, section, Detail::Labels);
            checkLine({line, reading, section}, lines.number());
            section = reading.sectionAfter;
            switch (reading.kind) {
            case LineKind::Label:
                readLabel(line, reading, lines.number());
                break;
            case LineKind::Header:
                readHeader(line, reading, lines.number());
                break;
            case LineKind::Call:
                readCall(line, reading, lines.number());
                break;
            case LineKind::Command:
            case LineKind::Text:
                readReferences(line, reading, lines.number());
                break;
            case LineKind::Brace: {
                // "{" opens a block that #call takes whole and "}" closes it: a label may stand once in
                // each block.
                const bool opens = line.trimmed().startsWith(u'{');
                m_scope = opens ? ++m_scopes : 0;
                m_braces.push_back({lines.number(), opens});
                if (!opens)
                    m_facts.m_blockEnds.push_back(lines.number());
                break;
            }
            default:
                break;
            }
        }
        sortLabels();
        checkScript();
        keepReferences();
    }

private:
    struct Use {
        QStringView name; // in the text
        QStringView arguments;
        int line;
        const JumpCommand *jump;
    };

    void checkLine(const LineSight &sight, int number)
    {
        // One list of words for all: a unit fills it only when it finds something.
        const quint16 kind = quint16(1u << unsigned(sight.reading.kind));
        forEachUnit<LookAtLine>([&](CheckKind checkKind, const LookAtLine &unit) {
            if ((unit.lineKinds & kind) && unit.find(sight, m_words)) {
                m_facts.ownFaults.append(faultOf(checkKind, number, m_words));
                m_words.clear();
            }
            return false;
        });
    }

    void checkScript()
    {
        const ScriptSight sight{m_byName, m_sections, m_braces};
        forEachUnit<LookAtScript>([&](CheckKind kind, const LookAtScript &unit) {
            QList<Finding> found;
            unit.find(sight, found);
            addFaults(kind, found, m_facts.ownFaults);
            return false;
        });
        forEachUnit<LookAtCalledFile>([&](CheckKind kind, const LookAtCalledFile &unit) {
            QList<Finding> found;
            unit.find(sight, found);
            addFaults(kind, found, m_facts.calledFileFaults);
            return false;
        });
        sortByLine(m_facts.ownFaults);
        sortByLine(m_facts.calledFileFaults);
    }

    void readLabel(QStringView line, const LineReading &reading, int number)
    {
        m_sections.push_back({number, Header::None, {}});
        for (const Piece &piece : reading.pieces) {
            if (piece.kind != PieceKind::LabelDefinition)
                continue;
            const QStringView name = pieceText(line, piece);
            m_facts.isScript = m_facts.isScript || looksLikeScriptLabel(name);
            m_definitions.push_back({name, number, m_scope, true});
        }
    }

    void readHeader(QStringView line, const LineReading &reading, int number)
    {
        m_facts.isScript = true;
        m_sections.push_back({number, reading.header, pieceText(line, reading.pieces[0])});
    }

    void readCall(QStringView line, const LineReading &reading, int number)
    {
        QStringView path, label;
        for (const Piece &piece : reading.pieces) {
            if (piece.kind == PieceKind::FilePath)
                path = pieceText(line, piece);
            else if (piece.kind == PieceKind::LabelReference)
                label = pieceText(line, piece).trimmed();
        }
        if (label.isEmpty())
            return;
        // The server puts the called block under this script: its label is one of the script's.
        m_definitions.push_back({label, number, m_scope, false});
        if (!path.isEmpty())
            m_facts.calls.push_back({path.toString(), label.toString(), number});
    }

    void readReferences(QStringView line, const LineReading &reading, int number)
    {
        const JumpCommand *jump =
            reading.kind == LineKind::Command ? findJumpCommand(pieceText(line, reading.pieces[0])) : nullptr;
        for (const Piece &piece : reading.pieces) {
            if (piece.kind != PieceKind::LabelReference)
                continue;
            const QStringView name = pieceText(line, piece).trimmed();
            if (name.isEmpty() || name == u"@")
                continue;
            const QStringView written = labelAsWritten(line, piece);
            const QStringView arguments = written.sliced(piece.length);
            m_references.push_back({name, arguments, number, jump});
        }
    }

    // Puts the labels into the facts in the order of their keys, each once a line, and lists them by
    // name for the checks.
    void sortLabels()
    {
        QString &keys = m_facts.m_keys;
        struct Entry {
            ScriptFacts::Label label;
            std::u16string_view key;
            size_t definition; // in m_definitions
        };
        std::vector<Entry> all;
        all.reserve(m_definitions.size());
        qsizetype total = 0;
        for (const LabelMark &definition : m_definitions)
            total += definition.name.size();
        keys.reserve(total);
        for (size_t i = 0; i < m_definitions.size(); ++i) {
            const LabelMark &definition = m_definitions[i];
            all.push_back({{keys.size(), definition.name.size(), definition.line, definition.defined}, {}, i});
            for (QChar c : definition.name)
                keys.append(QChar(lowerAscii(c.unicode())));
        }
        for (Entry &entry : all) // the keys stay put now that all are in
            entry.key = std::u16string_view(reinterpret_cast<const char16_t *>(keys.utf16()) + entry.label.at,
                                            size_t(entry.label.length));
        // By key; within a key the definitions first, in the order of the text.
        std::stable_sort(all.begin(), all.end(), [](const Entry &a, const Entry &b) {
            const int byKey = a.key.compare(b.key);
            return byKey != 0 ? byKey < 0 : (a.label.defined && !b.label.defined);
        });
        m_facts.m_labels.reserve(all.size());
        m_byName.reserve(all.size());
        for (const Entry &entry : all) {
            m_facts.m_labels.push_back(entry.label);
            m_byName.push_back(&m_definitions[entry.definition]);
        }
    }

    // The links and jumps that the server does not answer itself, all of them for the blocks that
    // #call takes, and apart those that the text does not resolve itself.
    void keepReferences()
    {
        const auto here = [this](QStringView label) { return m_facts.holds(label); };
        qsizetype total = 0;
        for (const Use &use : m_references)
            total += use.name.size() + use.arguments.size();
        m_facts.m_referenceNames.reserve(total);
        for (const Use &use : m_references) {
            if (serverAnswersLabel(use.name))
                continue;
            m_facts.m_references.push_back({m_facts.m_referenceNames.size(), int(use.name.size()),
                                             int(use.arguments.size()), use.line, use.jump});
            m_facts.m_referenceNames.append(use.name);
            m_facts.m_referenceNames.append(use.arguments);
            if (!referenceResolves(use.name, here))
                m_facts.unresolved.push_back({use.name.toString(), use.line, use.jump, use.arguments.toString()});
        }
    }

    QStringView m_text;
    ScriptFacts &m_facts;
    std::vector<LabelMark> m_definitions;
    std::vector<const LabelMark *> m_byName;
    std::vector<SectionMark> m_sections;
    std::vector<BraceMark> m_braces;
    std::vector<Use> m_references;
    QStringList m_words; // for the line checks
    int m_scope = 0;
    int m_scopes = 0;
};

ScriptFacts readScriptFacts(QStringView text)
{
    ScriptFacts facts;
    FactReader(text, facts).read();
    return facts;
}

const ScriptFacts::Label *ScriptFacts::find(QStringView label) const
{
    const auto at = std::lower_bound(m_labels.begin(), m_labels.end(), label, [this](const Label &l, QStringView n) {
        return compareLowered(n, key(l)) > 0;
    });
    return (at != m_labels.end() && compareLowered(label, key(*at)) == 0) ? &*at : nullptr;
}

bool ScriptFacts::defines(QStringView label) const
{
    const Label *found = find(label);
    return found && found->defined;
}

CalledBlock ScriptFacts::blockOf(QStringView label) const
{
    const Label *found = find(label);
    if (!found || !found->defined)
        return {};
    const auto end = std::upper_bound(m_blockEnds.begin(), m_blockEnds.end(), found->line);
    return {found->line, end == m_blockEnds.end() ? std::numeric_limits<int>::max() : *end};
}

bool ScriptFacts::definesWithin(QStringView label, const CalledBlock &block) const
{
    const Label *at = find(label);
    if (!at)
        return false;
    for (const Label *end = m_labels.data() + m_labels.size(); at != end && at->defined && compareLowered(label, key(*at)) == 0;
         ++at)
        if (block.holds(at->line))
            return true;
    return false;
}

ScriptFacts::Reference ScriptFacts::reference(int index) const
{
    const StoredReference &stored = m_references[size_t(index)];
    const QStringView names(m_referenceNames);
    return {names.sliced(stored.at, stored.nameLength), names.sliced(stored.at + stored.nameLength, stored.argumentsLength),
            stored.line, stored.jump};
}

std::pair<int, int> ScriptFacts::referencesWithin(const CalledBlock &block) const
{
    const auto byLine = [](const StoredReference &reference, int line) { return reference.line < line; };
    const auto first = std::lower_bound(m_references.begin(), m_references.end(), block.first, byLine);
    const auto end = std::lower_bound(first, m_references.end(), block.end, byLine);
    return {int(first - m_references.begin()), int(end - m_references.begin())};
}

std::pair<int, int> ScriptFacts::callsWithin(const CalledBlock &block) const
{
    const auto byLine = [](const CallUse &call, int line) { return call.line < line; };
    const auto first = std::lower_bound(calls.begin(), calls.end(), block.first, byLine);
    const auto end = std::lower_bound(first, calls.end(), block.end, byLine);
    return {int(first - calls.begin()), int(end - calls.begin())};
}

void LabelSet::add(QStringView label)
{
    if (holds(label))
        return;
    m_stored.push_back(asciiLowered(label));
    m_keys.insert(m_stored.back()); // a QString keeps its characters where they are when moved
}

bool LabelSet::holds(QStringView label) const
{
    m_probe.resize(label.size());
    char16_t *d = reinterpret_cast<char16_t *>(m_probe.data());
    for (qsizetype i = 0; i < label.size(); ++i)
        d[i] = lowerAscii(label[i].unicode());
    return m_keys.contains(QStringView(m_probe));
}

} // namespace script
