#include "editor/lineendkeeper.h"

#include "editor/scriptpiece.h"

#include <QTextDocument>

#include <algorithm>

namespace {

bool isOtherEnd(int state)
{
    return state == Lf || state == Cr;
}

bool holdsOtherEnd(const std::vector<qint8> &ends)
{
    return std::any_of(ends.begin(), ends.end(), isOtherEnd);
}

} // namespace

LineEndKeeper::LineEndKeeper(QObject *parent) : QObject(parent) {}

void LineEndKeeper::follow(QTextDocument *document)
{
    if (m_document)
        disconnect(m_document, nullptr, this, nullptr);
    m_document = document;
    m_paused = false;
    m_ends.clear();
    m_ends.reserve(size_t(document->blockCount()));
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        m_ends.push_back(qint8(std::max(block.userState(), int(CrLf))));
    forgetSteps();
    m_undoPosition = document->availableUndoSteps();
    connect(document, &QTextDocument::contentsChange, this, &LineEndKeeper::keepAcrossChange);
    connect(document, &QTextDocument::undoCommandAdded, this, [this] { m_stepAdded = true; });
    // Emptied stacks (a keyword or a snippet was inserted): no step is left to undo or redo.
    connect(document, &QTextDocument::undoAvailable, this, [this](bool available) {
        if (!available && m_document && !m_document->isRedoAvailable()) {
            forgetSteps();
            m_undoPosition = 0;
        }
    });
}

void LineEndKeeper::pause()
{
    m_paused = true;
}

void LineEndKeeper::forgetSteps()
{
    m_steps.clear();
    m_stepAdded = false;
}

// Qt splits a block by leaving the old block, with its user state, on the first part and giving
// the new parts -1, though the old line end now follows the last part; a join keeps the state of
// the last block, which is already right. So in the range an edit touched, a "\n" or "\r" line
// followed by new blocks was split: its line end moves to the last of them and the line ends made
// before it are "\r\n". Lines that an edit only passes over (a replacement in many lines, or the
// undoing of one, reported as one change) are no new blocks and keep their line ends.
void LineEndKeeper::placeNewLines(QTextBlock first, QTextBlock last)
{
    for (QTextBlock block = first; block != last; block = block.next()) {
        if (!isOtherEnd(block.userState()) || block.next().userState() != Fresh)
            continue;
        QTextBlock runEnd = block.next();
        while (runEnd != last && runEnd.next().userState() == Fresh) {
            runEnd.setUserState(CrLf);
            runEnd = runEnd.next();
        }
        runEnd.setUserState(block.userState());
        block.setUserState(CrLf);
        block = runEnd;
        if (block == last)
            break;
    }
    // Keep -1 meaning "new" after every "\n" or "\r" line the edit reached (a deleted empty line
    // can bring a line that was never marked next to one).
    const QTextBlock before = first.previous();
    for (QTextBlock block = before.isValid() ? before : first; block.isValid(); block = block.next()) {
        if (isOtherEnd(block.userState()) && block.next().userState() == Fresh)
            block.next().setUserState(CrLf);
        if (block == last)
            break;
    }
}

void LineEndKeeper::keepAcrossChange(int position, int /*charsRemoved*/, int charsAdded)
{
    if (m_paused || !m_document)
        return;
    QTextDocument *doc = m_document;
    QTextBlock first = doc->findBlock(position);
    QTextBlock last = doc->findBlock(position + std::max(charsAdded, 0));
    if (!last.isValid())
        last = doc->lastBlock();
    if (!first.isValid())
        first = last;
    placeNewLines(first, last);

    // Undo and redo move the undo position down or up without adding a step; an edit adds one, or
    // grows the last (typing), or comes with the undo history off.
    const int undoPosition = doc->availableUndoSteps();
    const int undoPositionBefore = m_undoPosition;
    const bool undo = undoPosition < undoPositionBefore;
    const bool redo = undoPosition > undoPositionBefore && !m_stepAdded;
    const bool newStep = undoPosition > undoPositionBefore && m_stepAdded;

    // The copy of the line ends follows: the lines from `first` on replace as many lines as there
    // were before, by the change in the number of lines.
    const int firstLine = first.blockNumber();
    const int newCount = last.blockNumber() - firstLine + 1;
    const int oldCount = newCount - (doc->blockCount() - int(m_ends.size()));
    std::vector<qint8> before, after;
    if (oldCount >= 1 && firstLine + oldCount <= int(m_ends.size())) {
        before.assign(m_ends.begin() + firstLine, m_ends.begin() + firstLine + oldCount);
        after.reserve(size_t(newCount));
        for (QTextBlock block = first;; block = block.next()) {
            after.push_back(qint8(std::max(block.userState(), int(CrLf))));
            if (block == last)
                break;
        }
        m_ends.erase(m_ends.begin() + firstLine, m_ends.begin() + firstLine + oldCount);
        m_ends.insert(m_ends.begin() + firstLine, after.begin(), after.end());
    } else { // never expected: start again from the blocks, whose ends are right here
        const auto steps = std::move(m_steps);
        follow(doc);
        m_steps = steps;
    }

    if (undo) {
        if (const auto step = m_steps.find(undoPositionBefore); step != m_steps.end())
            restore(step->second.firstLine, step->second.before);
    } else if (redo) {
        if (const auto step = m_steps.find(undoPosition); step != m_steps.end())
            restore(step->second.firstLine, step->second.after);
    } else {
        // An edit ends what could be redone.
        m_steps.erase(m_steps.upper_bound(undoPositionBefore), m_steps.end());
        if (newStep && (oldCount > 1 || newCount > 1) && (holdsOtherEnd(before) || holdsOtherEnd(after)))
            m_steps[undoPosition] = {firstLine, std::move(before), std::move(after)};
    }
    m_undoPosition = undoPosition;
    m_stepAdded = false;
}

void LineEndKeeper::restore(int firstLine, const std::vector<qint8> &ends)
{
    QTextBlock block = m_document->findBlockByNumber(firstLine);
    for (size_t i = 0; i < ends.size() && block.isValid() && size_t(firstLine) + i < m_ends.size();
         ++i, block = block.next()) {
        block.setUserState(ends[i]);
        m_ends[size_t(firstLine) + i] = ends[i];
    }
}
