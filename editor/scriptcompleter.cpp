#include "editor/scriptcompleter.h"

#include "editor/scriptcolours.h"
#include "editor/scriptlines.h"
#include "platform/tabletext.h"
#include "script/commandreference.h"
#include "script/vocabulary.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTextBlock>

#include <algorithm>

using script::Section;

namespace {

constexpr int kVisibleWords = 9;
constexpr int kListWidth = 420;
constexpr int kExplanationLength = 30; // characters of the explanation's first line shown in the list

bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'_';
}

QString shortened(QString explanation)
{
    explanation = explanation.section(QRegularExpression(QStringLiteral("[\\r\\n]+")), 0, 0, QString::SectionSkipEmpty).trimmed();
    if (explanation.size() > kExplanationLength)
        explanation = explanation.left(kExplanationLength) + u'…';
    return explanation;
}

// "mapmove 地图号 X坐标 Y坐标    传送到指定地图的指定坐标。": the word in its form, then what it does;
// a word only the catalogue knows shows the start of the catalogue's explanation.
QString listText(const script::Vocabulary &vocabulary, const QString &word)
{
    if (const script::CommandEntry *entry = vocabulary.command(word))
        return script::firstForm(*entry) + QStringLiteral("    ") + shortened(fromTable(entry->explanation));
    const script::WordSense *sense = vocabulary.lookup(word);
    return word + QStringLiteral("    ") + shortened(sense->explanation.isEmpty() ? sense->origin : sense->explanation);
}

// Under #if the conditions come first, under #act the actions; each group keeps its sorted order.
void preferKind(QStringList &words, const script::Vocabulary &vocabulary, Section section)
{
    if (section != Section::Condition && section != Section::Action)
        return;
    const script::CommandKind wanted = section == Section::Condition ? script::CommandKind::Condition
                                                                     : script::CommandKind::Action;
    std::stable_partition(words.begin(), words.end(), [&](const QString &word) {
        const script::CommandEntry *entry = vocabulary.command(word);
        return entry && (entry->kind == wanted || entry->kind == script::CommandKind::Both);
    });
}

} // namespace

ScriptCompleter::ScriptCompleter(QPlainTextEdit *box, ScriptLines &lines) : QObject(box), m_box(box), m_lines(lines) {}

void ScriptCompleter::setVocabulary(const script::Vocabulary *vocabulary)
{
    m_vocabulary = vocabulary;
    if (m_words)
        m_words->clear();
}

QAbstractItemView *ScriptCompleter::list() const
{
    return m_completer ? m_completer->popup() : nullptr;
}

bool ScriptCompleter::listTakes(const QKeyEvent *event) const
{
    if (!m_completer || !m_completer->popup()->isVisible())
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

void ScriptCompleter::hideList()
{
    if (m_completer)
        m_completer->popup()->hide();
}

void ScriptCompleter::afterKey(const QKeyEvent *event)
{
    const bool typed = (!event->text().isEmpty() && event->text().front().isPrint())
        || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete;
    const bool shown = m_completer && m_completer->popup()->isVisible();
    if (!typed && !shown)
        return;
    const std::optional<TypedWord> word = wordBeingTyped();
    if (word)
        offer(*word);
    else
        hideList();
}

// The word from the line's first character to the caret, when the caret ends it and a command or
// a section header belongs there.
std::optional<ScriptCompleter::TypedWord> ScriptCompleter::wordBeingTyped() const
{
    if (!m_vocabulary)
        return std::nullopt;
    const QTextCursor caret = m_box->textCursor();
    if (caret.hasSelection())
        return std::nullopt;
    const QTextBlock block = caret.block();
    const QString line = block.text();
    const int column = caret.positionInBlock();
    int start = 0;
    while (start < column && script::isBlank(line[start]))
        ++start;
    if (start == column || (column < line.size() && isWordCharacter(line[column])))
        return std::nullopt;
    const bool header = line[start] == u'#';
    Section section = Section::Outside;
    if (!header) {
        section = m_lines.sectionOf(block).section;
        if (section != Section::Condition && section != Section::Action && section != Section::Outside)
            return std::nullopt;
        // The command word may stand after a prefix: "not checkitem", "h.give", "s99.give".
        const QStringView typed = QStringView(line).first(column);
        const script::LineReading reading = script::readLine(typed, section, script::Detail::Labels);
        const auto command = std::find_if(reading.pieces.begin(), reading.pieces.end(), [](const script::Piece &piece) {
            return piece.kind == script::PieceKind::Command;
        });
        if (reading.kind != script::LineKind::Command || command == reading.pieces.end()
            || command->offset + command->length != column)
            return std::nullopt;
        start = command->offset;
    }
    const QStringView word = QStringView(line).sliced(start, column - start);
    for (qsizetype i = header ? 1 : 0; i < word.size(); ++i)
        if (!isWordCharacter(word[i]))
            return std::nullopt;
    if (!header && !word.front().isLetter())
        return std::nullopt;
    return TypedWord{block.position() + start, word.toString(), section};
}

QCompleter *ScriptCompleter::completer()
{
    if (m_completer)
        return m_completer;
    m_words = new QStandardItemModel(this);
    m_completer = new QCompleter(m_words, this);
    m_completer->setWidget(m_box);
    m_completer->setCompletionMode(QCompleter::PopupCompletion);
    m_completer->setCompletionRole(Qt::UserRole);
    m_completer->setCaseSensitivity(Qt::CaseSensitive);
    m_completer->setMaxVisibleItems(kVisibleWords);
    m_completer->setWrapAround(false);
    QAbstractItemView *list = m_completer->popup();
    list->setObjectName(QStringLiteral("补全列表"));
    QPalette colours = list->palette();
    colours.setColor(QPalette::Highlight, QColor(kChosenEntryColour));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    list->setPalette(colours);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this, &ScriptCompleter::take);
    return m_completer;
}

void ScriptCompleter::offer(const TypedWord &word)
{
    QStringList known = m_vocabulary->completions(word.text);
    if (known.isEmpty() || (known.size() == 1 && known.front() == word.text)) {
        hideList();
        return;
    }
    preferKind(known, *m_vocabulary, word.section);
    QCompleter *list = completer();
    // The list holds just the words offered, in the order wanted; the completer keeps that order.
    m_words->clear();
    for (const QString &each : known) {
        auto *item = new QStandardItem(listText(*m_vocabulary, each));
        item->setData(each, Qt::UserRole);
        m_words->appendRow(item);
    }
    list->setCompletionPrefix(word.text);
    list->popup()->setCurrentIndex(list->completionModel()->index(0, 0));
    // The list opens below the word, in the box's coordinates (the caret's are the viewport's).
    QRect under = m_box->cursorRect().translated(m_box->viewport()->pos());
    under.setLeft(under.left() - m_box->fontMetrics().horizontalAdvance(word.text));
    under.setWidth(kListWidth);
    list->complete(under);
}

void ScriptCompleter::take(const QString &word)
{
    const std::optional<TypedWord> typed = wordBeingTyped();
    if (!typed)
        return;
    QTextCursor replace = m_box->textCursor();
    replace.setPosition(typed->start, QTextCursor::KeepAnchor);
    replace.insertText(word);
    m_box->setTextCursor(replace);
}
