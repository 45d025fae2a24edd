#pragma once
// Colours the script box's lines by what they mean, and only the lines on screen: before the box
// paints, each line about to be drawn gets its colours (QTextLayout::setFormats), which stay with the
// line until its text or section changes. Opening a 50 MB script costs nothing more than opening it
// without colours; a line scrolled into view is read when it first appears.

#include "script/linereader.h"

#include <QObject>
#include <QTextCharFormat>
#include <QTextLayout>

#include <array>

class QTextBlock;
class ScriptBox;
class ScriptLines;

namespace script {
class Vocabulary;
}

class ScriptColourer : public QObject
{
    Q_OBJECT
public:
    ScriptColourer(ScriptBox *box, ScriptLines &lines);

    // The words coloured as known commands; none while null.
    void setVocabulary(const script::Vocabulary *vocabulary);
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // The colours `line` gets when it stands in `section` (none while colouring is off).
    QList<QTextLayout::FormatRange> formatsFor(QStringView line, script::Section section) const;

    // A longer line is coloured this far and plain after: each colour costs Qt time whenever it lays
    // the line out, and the line is read again whenever it is drawn.
    static constexpr int kColouredColumns = 4000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void colourVisibleLines();
    void colourEditedLines(int firstBlock, int lastBlock);
    void colourLines(QTextBlock block, int lastNumber);
    void colourLine(const QTextBlock &block, script::Section section);
    int visibleLineCount() const;

    ScriptBox *m_box;
    ScriptLines &m_lines;
    const script::Vocabulary *m_vocabulary = nullptr;
    bool m_enabled = true;
    bool m_readingOnPending = false;
    std::array<QTextCharFormat, 11> m_formats; // by script::PieceKind; no foreground: left alone
};
