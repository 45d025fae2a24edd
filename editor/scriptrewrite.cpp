#include "editor/scriptrewrite.h"

#include "core/workprogresswindow.h"
#include "editor/scriptbox.h"
#include "editor/scriptpiece.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTextDocument>

#include <memory>
#include <utility>

namespace {

// As a long open: the progress window after a second, when the rest will take a while yet.
constexpr qint64 kShowProgressAfterMs = 1000;
constexpr qint64 kLeastRemainingMsToShow = 400;
// The box takes pieces for this long, then lets the program answer (paint, the progress window).
constexpr qint64 kTurnMs = 25;
constexpr qsizetype kPieceCharacters = 128 * 1024;

// Where the piece from `at` ends: after the first line end past kPieceCharacters, so that no piece
// but the last ends without one and no "\r\n" is split.
qsizetype pieceEnd(QStringView text, qsizetype at)
{
    qsizetype end = std::min(text.size(), at + kPieceCharacters);
    while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
        ++end;
    if (end == text.size())
        return end;
    if (text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n')
        ++end;
    return end + 1;
}

QString changeTitle(bool undoing)
{
    return undoing ? QStringLiteral("撤销") : QStringLiteral("重做");
}

} // namespace

// The step of the box's undo history that holds the text on its other side: the text before the
// change while the step can be undone, the text after it while it can be redone.
class RewriteStep : public QAbstractUndoItem
{
public:
    RewriteStep(ScriptRewriter &rewriter, QString text, int caret, int savedAt, bool skipNext)
        : m_text(std::move(text)), m_caret(caret), m_savedAt(savedAt), m_skipNext(skipNext), m_rewriter(&rewriter)
    {}

    void undo() override { act(true); }
    void redo() override { act(false); }

    const QString m_text;
    const int m_caret;   // in the document of that text
    const int m_savedAt; // the rewriter's save count when that text was last saved; -1 when not
    bool m_skipNext;     // Qt moves over the step without it acting: placing it, or putting it back

private:
    void act(bool undoing)
    {
        if (!std::exchange(m_skipNext, false) && m_rewriter)
            m_rewriter->turn(*this, undoing);
    }

    QPointer<ScriptRewriter> m_rewriter;
};

ScriptRewriter::ScriptRewriter(ScriptBox &box) : QObject(&box), m_box(box) {}

bool ScriptRewriter::rewrite(const QString &text, int caret, const QString &title)
{
    QTextDocument *left = m_box.document();
    const QString here = m_box.scriptText();
    const int hereCaret = m_box.textCursor().position();
    const int hereSavedAt = left->isModified() ? -1 : m_saves;
    if (!build(text, title))
        return false;
    disconnect(left, nullptr, this, nullptr);
    m_box.finishReplacement(new RewriteStep(*this, here, hereCaret, hereSavedAt, false), false);
    m_box.document()->setModified(true);
    watchSaves(m_box.document());
    m_box.placeCaret(caret);
    return true;
}

void ScriptRewriter::turn(RewriteStep &step, bool undoing)
{
    // Called by Qt from inside the undo or redo of the document that holds the step: that document
    // is put aside and deleted only once Qt is done with it.
    QTextDocument *left = m_box.document();
    const QString here = m_box.scriptText();
    const int hereCaret = m_box.textCursor().position();
    const int hereSavedAt = left->isModified() ? -1 : m_saves;
    if (!build(step.m_text, changeTitle(undoing))) {
        // Cancelled: Qt has already moved past the step; once it is done, it moves back over it.
        step.m_skipNext = true;
        QMetaObject::invokeMethod(
            this,
            [left = QPointer<QTextDocument>(left), undoing] {
                if (left)
                    undoing ? left->redo() : left->undo();
            },
            Qt::QueuedConnection);
        return;
    }
    const bool unmodified = step.m_savedAt >= 0 && step.m_savedAt == m_saves;
    const int caret = step.m_caret;
    disconnect(left, nullptr, this, nullptr);
    // After an undo the new step waits on the redo side: Qt undoes it at once, and it lets that pass.
    m_box.finishReplacement(new RewriteStep(*this, here, hereCaret, hereSavedAt, undoing), undoing);
    m_box.document()->setModified(!unmodified);
    watchSaves(m_box.document());
    m_box.placeCaret(caret);
}

bool ScriptRewriter::build(const QString &text, const QString &title)
{
    QElapsedTimer clock;
    clock.start();
    m_box.beginReplacement();
    std::unique_ptr<WorkProgressWindow> progress;
    bool cancelled = false;
    qsizetype at = 0;
    while (at < text.size() && !cancelled) {
        QElapsedTimer turn;
        turn.start();
        do {
            const qsizetype end = pieceEnd(text, at);
            m_box.appendToReplacement(scriptPieceOf(text.sliced(at, end - at)));
            at = end;
        } while (at < text.size() && turn.elapsed() < kTurnMs);
        const double done = double(at) / double(text.size());
        if (!progress && at < text.size() && clock.elapsed() >= kShowProgressAfterMs
            && double(clock.elapsed()) * (1 - done) / done >= kLeastRemainingMsToShow) {
            progress = std::make_unique<WorkProgressWindow>(
                title, QStringLiteral("正在改写脚本。按“取消”，脚本保持原样。"), m_box.window());
            connect(progress.get(), &WorkProgressWindow::cancelled, this, [&cancelled] { cancelled = true; });
            progress->show();
        }
        if (progress)
            progress->setFraction(done);
        // Until the progress window shows, the user's input waits, as it would for a short change.
        QCoreApplication::processEvents(progress ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    }
    if (progress) {
        progress->disconnect(this);
        progress->hide();
    }
    if (cancelled)
        m_box.abandonReplacement();
    return !cancelled;
}

void ScriptRewriter::watchSaves(QTextDocument *document)
{
    connect(document, &QTextDocument::modificationChanged, this, [this](bool modified) {
        if (!modified)
            ++m_saves;
    });
}
