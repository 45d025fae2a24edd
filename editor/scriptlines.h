#pragma once
// What the lines of a script box mean, read by the script reader one line at a time and only when
// asked. A line's meaning depends on the section it stands in, which the nearest line above that
// opens a section decides ("[@main]", "#if", "#act" ...). Which lines open one is remembered, a
// byte a line, and forgotten only for the lines an edit touches: finding the section of a line on
// screen reads a few lines above it, never the whole script.

#include "script/linereader.h"

#include <QObject>
#include <QPointer>
#include <QTextBlock>

#include <vector>

class QTextDocument;

class ScriptLines : public QObject
{
    Q_OBJECT
public:
    ScriptLines(QTextDocument *document, QObject *parent);

    // Reads `document` from now on, the box having been given it (nothing of it is remembered yet).
    void follow(QTextDocument *document);

    struct SectionFound {
        script::Section section = script::Section::Outside;
        // False when the search stopped before reaching a line that opens a section: the lines
        // above are read further at each call, so a later call finds it.
        bool certain = true;
    };
    // The section that `block` stands in.
    SectionFound sectionOf(const QTextBlock &block);

    // The section the line after `block` stands in, given the one `block` stands in.
    script::Section sectionAfter(const QTextBlock &block, script::Section before);

    // The pieces of `block`'s line, read in the section it stands in.
    script::LineReading read(const QTextBlock &block);
    // The same as far as the piece at `column`: a long line is not read whole to tell what stands
    // near its start.
    script::LineReading readTo(const QTextBlock &block, int column);

    // Lines whose text is read in one search before it gives up for now (about a millisecond).
    static constexpr int kLinesReadPerSearch = 4096;

signals:
    // After an edit, once the lines it touched are forgotten: the first and last block it reached.
    void linesChanged(int firstBlock, int lastBlock);

private:
    enum Opens : quint8 { Unknown = 0, Nothing = 1, FirstSection = 2 }; // FirstSection + Section
    void keepInStep();
    quint8 opensAt(const QTextBlock &block, int number);
    void forget(int position, int charsRemoved, int charsAdded);

    QPointer<QTextDocument> m_document;
    std::vector<quint8> m_opens; // by block number
};
