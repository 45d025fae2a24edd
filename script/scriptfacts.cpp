#include "script/scriptfacts.h"

#include "platform/asciitext.h"
#include "script/faultmessages.h"
#include "script/linereader.h"
#include "script/textlines.h"

#include <QHash>

#include <algorithm>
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

} // namespace

// Reads the facts line by line, in the sections the server would see.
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
            case LineKind::Brace:
                // "{" opens a block that #call takes whole (or an old "{Quest" script of its own)
                // and "}" closes it: a label may stand once in each block.
                m_scope = line.trimmed().startsWith(u'{') ? ++m_scopes : 0;
                break;
            default:
                break;
            }
        }
        sortLabels();
        keepUnresolved();
    }

private:
    struct Use {
        QStringView name; // in the text
        int line;
        const JumpCommand *jump;
    };
    struct Definition {
        QStringView name; // in the text
        int line;
        bool defined; // false: the label of a #call line
        int scope;    // the "{" block it stands in; 0 outside any
    };

    void readLabel(QStringView line, const LineReading &reading, int number)
    {
        m_inBlock = true;
        m_conditionSeen = false;
        for (const Piece &piece : reading.pieces) {
            if (piece.kind != PieceKind::LabelDefinition)
                continue;
            const QStringView name = pieceText(line, piece);
            m_facts.isScript = m_facts.isScript || looksLikeScriptLabel(name);
            m_definitions.push_back({name, number, true, m_scope});
        }
    }

    void readHeader(QStringView line, const LineReading &reading, int number)
    {
        m_facts.isScript = true;
        switch (reading.header) {
        case Header::If:
        case Header::Or:
            m_conditionSeen = true;
            break;
        case Header::ElseAct:
        case Header::ElseSay:
            // Before the first label the server reads nothing at all; that is not this fault.
            if (m_inBlock && !m_conditionSeen)
                m_facts.ownFaults.append({number, QString::fromUtf16(messages::kElseWithoutIf)
                                                      .arg(asciiLowered(pieceText(line, reading.pieces[0])))});
            break;
        default:
            break;
        }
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
        m_definitions.push_back({label, number, false, m_scope});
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
            if (!name.isEmpty() && name != u"@")
                m_references.push_back({name, number, jump});
        }
    }

    // Puts the labels into the facts in the order of their keys, each once, and notes the ones
    // defined twice in one block.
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
        for (const Definition &definition : m_definitions)
            total += definition.name.size();
        keys.reserve(total);
        for (size_t i = 0; i < m_definitions.size(); ++i) {
            const Definition &definition = m_definitions[i];
            all.push_back({{keys.size(), definition.name.size(), definition.defined}, {}, i});
            for (QChar c : definition.name)
                keys.append(QChar(lowerAscii(c.unicode())));
        }
        for (Entry &entry : all) // the keys stay put now that all are in
            entry.key = std::u16string_view(reinterpret_cast<const char16_t *>(keys.utf16()) + entry.label.at,
                                            size_t(entry.label.length));
        // By key; within a key the definitions first, in the order of the text, so the first stays.
        std::stable_sort(all.begin(), all.end(), [](const Entry &a, const Entry &b) {
            const int byKey = a.key.compare(b.key);
            return byKey != 0 ? byKey < 0 : (a.label.defined && !b.label.defined);
        });
        std::vector<ScriptFacts::Label> &labels = m_facts.m_labels;
        labels.reserve(all.size());
        // The first definition of a key in each "{" block it stands in, by block.
        QHash<int, const Definition *> firstInScope;
        for (size_t keyStart = 0, keyEnd; keyStart < all.size(); keyStart = keyEnd) {
            labels.push_back(all[keyStart].label);
            keyEnd = keyStart + 1;
            while (keyEnd < all.size() && all[keyEnd].key == all[keyStart].key)
                ++keyEnd;
            if (keyEnd - keyStart == 1)
                continue;
            firstInScope.clear();
            for (size_t k = keyStart; k < keyEnd && all[k].label.defined; ++k) {
                const Definition &definition = m_definitions[all[k].definition];
                const Definition *&first = firstInScope[definition.scope];
                if (!first)
                    first = &definition;
                else
                    m_facts.ownFaults.append({definition.line,
                                              QString::fromUtf16(messages::kDuplicateLabel)
                                                  .arg(definition.name.toString(), QString::number(first->line))});
            }
        }
    }

    void keepUnresolved()
    {
        const auto here = [this](QStringView label) { return m_facts.holds(label); };
        for (const Use &use : m_references)
            if (!referenceResolves(use.name, here))
                m_facts.unresolved.push_back({use.name.toString(), use.line, use.jump});
    }

    QStringView m_text;
    ScriptFacts &m_facts;
    std::vector<Definition> m_definitions;
    std::vector<Use> m_references;
    int m_scope = 0;
    int m_scopes = 0;
    bool m_inBlock = false;
    bool m_conditionSeen = false;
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
