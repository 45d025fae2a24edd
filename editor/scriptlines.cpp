#include "editor/scriptlines.h"

#include <QTextDocument>

#include <algorithm>

using script::Section;

ScriptLines::ScriptLines(QTextDocument *document, QObject *parent) : QObject(parent), m_document(nullptr)
{
    follow(document);
}

void ScriptLines::follow(QTextDocument *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    m_opens.assign(size_t(document->blockCount()), Unknown);
    connect(document, &QTextDocument::contentsChange, this, &ScriptLines::forget);
    emit linesChanged(0, document->blockCount() - 1);
}

// Qt reports no change made while it reports another; should the lines and the bytes ever part, the
// bytes are forgotten rather than read at the wrong line.
void ScriptLines::keepInStep()
{
    if (int(m_opens.size()) != m_document->blockCount())
        m_opens.assign(size_t(m_document->blockCount()), Unknown);
}

quint8 ScriptLines::opensAt(const QTextBlock &block, int number)
{
    quint8 &known = m_opens[size_t(number)];
    if (known == Unknown) {
        const std::optional<Section> opened = script::sectionOpenedBy(block.text());
        known = opened ? quint8(FirstSection + quint8(*opened)) : quint8(Nothing);
    }
    return known;
}

ScriptLines::SectionFound ScriptLines::sectionOf(const QTextBlock &block)
{
    // Remembered lines cost a byte each; a line not yet read costs its text, so those are counted.
    keepInStep();
    QTextBlock at = block;
    int atNumber = block.blockNumber();
    int linesRead = 0;
    for (int number = atNumber - 1; number >= 0; --number) {
        quint8 opens = m_opens[size_t(number)];
        if (opens == Unknown) {
            if (linesRead == kLinesReadPerSearch)
                return {Section::Outside, false};
            at = atNumber == number + 1 ? at.previous() : m_document->findBlockByNumber(number);
            atNumber = number;
            opens = opensAt(at, number);
            ++linesRead;
        }
        if (opens >= FirstSection)
            return {Section(opens - FirstSection), true};
    }
    return {Section::Outside, true};
}

Section ScriptLines::sectionAfter(const QTextBlock &block, Section before)
{
    keepInStep();
    const quint8 opens = opensAt(block, block.blockNumber());
    return opens >= FirstSection ? Section(opens - FirstSection) : before;
}

script::LineReading ScriptLines::read(const QTextBlock &block)
{
    return script::readLine(block.text(), sectionOf(block).section);
}

script::LineReading ScriptLines::readTo(const QTextBlock &block, int column)
{
    return script::readLineStart(block.text(), sectionOf(block).section, column + 1);
}

// An edit replaced the blocks it reached by as many or more or fewer: the remembered lines after
// them move with them, the ones it reached are read again when needed.
void ScriptLines::forget(int position, int /*charsRemoved*/, int charsAdded)
{
    const int count = m_document->blockCount();
    QTextBlock first = m_document->findBlock(position);
    QTextBlock last = m_document->findBlock(position + std::max(charsAdded, 0));
    if (!first.isValid())
        first = m_document->lastBlock();
    if (!last.isValid())
        last = m_document->lastBlock();
    const int firstNumber = first.blockNumber();
    const int lastNumber = std::max(firstNumber, last.blockNumber());
    const int added = count - int(m_opens.size());
    if (added > 0)
        m_opens.insert(m_opens.begin() + firstNumber, size_t(added), Unknown);
    else if (added < 0 && firstNumber - added <= int(m_opens.size()))
        m_opens.erase(m_opens.begin() + firstNumber, m_opens.begin() + firstNumber - added);
    if (int(m_opens.size()) != count)
        m_opens.assign(size_t(count), Unknown); // never expected; forgetting everything is safe
    else
        std::fill(m_opens.begin() + firstNumber, m_opens.begin() + lastNumber + 1, quint8(Unknown));
    emit linesChanged(firstNumber, lastNumber);
}
