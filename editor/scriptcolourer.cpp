#include "editor/scriptcolourer.h"

#include "editor/scriptbox.h"
#include "editor/scriptcolours.h"
#include "editor/scriptlines.h"
#include "script/vocabulary.h"

#include <QEvent>
#include <QTextBlock>
#include <QTimer>

using script::LineKind;
using script::PieceKind;
using script::Section;

static_assert(int(PieceKind::Comment) + 1 == 11, "one format for each kind of piece");

ScriptColourer::ScriptColourer(ScriptBox *box, ScriptLines &lines) : QObject(box), m_box(box), m_lines(lines)
{
    for (const PieceColour &entry : kPieceColours)
        m_formats[size_t(entry.kind)].setForeground(QColor(entry.colour));
    box->viewport()->installEventFilter(this);
    connect(&lines, &ScriptLines::linesChanged, this, &ScriptColourer::colourEditedLines);
}

void ScriptColourer::setVocabulary(const script::Vocabulary *vocabulary)
{
    m_vocabulary = vocabulary;
    colourVisibleLines();
}

void ScriptColourer::setEnabled(bool enabled)
{
    m_enabled = enabled;
    colourVisibleLines();
}

QList<QTextLayout::FormatRange> ScriptColourer::formatsFor(QStringView line, Section section) const
{
    QList<QTextLayout::FormatRange> ranges;
    if (!m_enabled)
        return ranges;
    const bool tooLong = line.size() > kColouredColumns;
    const script::LineReading reading =
        tooLong ? script::readLineStart(line, section, kColouredColumns) : script::readLine(line, section);
    for (script::Piece piece : reading.pieces) {
        if (tooLong) {
            if (piece.offset >= kColouredColumns)
                break;
            piece.length = std::min(piece.length, kColouredColumns - piece.offset);
        }
        const QTextCharFormat &format = m_formats[size_t(piece.kind)];
        if (!format.hasProperty(QTextFormat::ForegroundBrush))
            continue;
        // Command words, and "#" words other than the section headers, only when they are known.
        const bool mustBeKnown = piece.kind == PieceKind::Command
            || (piece.kind == PieceKind::Header && reading.kind == LineKind::Directive);
        if (mustBeKnown && !(m_vocabulary && m_vocabulary->knows(script::pieceText(line, piece))))
            continue;
        ranges.append({piece.offset, piece.length, format});
    }
    return ranges;
}

bool ScriptColourer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && watched == m_box->viewport())
        colourVisibleLines();
    return false;
}

// Lines that fit in the view, and one more that shows in part (the box does not wrap lines; if it
// did, this would be more lines than are shown, which costs a little and colours nothing wrong).
int ScriptColourer::visibleLineCount() const
{
    return m_box->viewport()->height() / std::max(1, m_box->fontMetrics().lineSpacing()) + 1;
}

void ScriptColourer::colourVisibleLines()
{
    const QTextBlock first = m_box->firstShownBlock();
    if (first.isValid())
        colourLines(first, first.blockNumber() + visibleLineCount());
}

// An edit's lines are coloured before Qt lays them out again, so that they are drawn once, in their
// colours. Only those on screen: lines scrolled to later are coloured when they appear.
void ScriptColourer::colourEditedLines(int firstBlock, int lastBlock)
{
    const int firstVisible = m_box->firstShownBlock().blockNumber();
    const int from = std::max(firstBlock, firstVisible);
    const int to = std::min(lastBlock, firstVisible + visibleLineCount());
    if (from > to)
        return;
    colourLines(m_box->document()->findBlockByNumber(from), to);
}

void ScriptColourer::colourLines(QTextBlock block, int lastNumber)
{
    const ScriptLines::SectionFound found = m_lines.sectionOf(block);
    Section section = found.section;
    for (int number = block.blockNumber(); block.isValid() && number <= lastNumber; ++number) {
        colourLine(block, section);
        section = m_lines.sectionAfter(block, section);
        block = block.next();
    }
    // The lines above were not all read: read on after the events waiting now, colour again then.
    if (!found.certain && !m_readingOnPending) {
        m_readingOnPending = true;
        QTimer::singleShot(0, this, [this] {
            m_readingOnPending = false;
            colourVisibleLines();
        });
    }
}

void ScriptColourer::colourLine(const QTextBlock &block, Section section)
{
    QList<QTextLayout::FormatRange> wanted = formatsFor(block.text(), section);
    QTextLayout *layout = block.layout();
    // While an input method composes text in the line, the layout holds that text too, and the
    // formats Qt gave it (its underline): the colours move around it and its formats stay.
    const int preeditStart = layout->preeditAreaPosition();
    const int preeditLength = int(layout->preeditAreaText().size());
    if (preeditLength > 0) {
        for (QTextLayout::FormatRange &range : wanted) {
            if (range.start >= preeditStart)
                range.start += preeditLength;
            else if (range.start + range.length > preeditStart)
                range.length += preeditLength;
        }
        for (const QTextLayout::FormatRange &range : layout->formats())
            if (range.start >= preeditStart && range.start + range.length <= preeditStart + preeditLength)
                wanted.append(range);
    }
    if (layout->formats() == wanted)
        return;
    layout->setFormats(wanted);
    // Lays the line out again now, without taking the change for an edit of the text.
    m_box->document()->markContentsDirty(block.position(), block.length());
}
