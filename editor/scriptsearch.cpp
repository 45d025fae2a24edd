#include "editor/scriptsearch.h"

#include "editor/scriptbox.h"
#include "platform/asciitext.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

bool isWordCharacter(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool holdsLineBreak(QStringView text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar::ParagraphSeparator)
        || text.contains(QChar::LineSeparator);
}

bool isWholeWord(QStringView text, qsizetype at, qsizetype length)
{
    return (at == 0 || !isWordCharacter(text[at - 1]))
        && (at + length == text.size() || !isWordCharacter(text[at + length]));
}

// Where `needle` next occurs in `text` from `from` on (or before it), -1 when nowhere. The
// document's own text is searched as one string: far quicker than line by line on large scripts.
qsizetype findIn(QStringView text, QStringView needle, qsizetype from, bool backward, bool wholeWords)
{
    for (;;) {
        const qsizetype at = backward ? (from < 0 ? -1 : text.lastIndexOf(needle, from))
                                      : text.indexOf(needle, from);
        if (at < 0 || !wholeWords || isWholeWord(text, at, needle.size()))
            return at;
        from = backward ? at - 1 : at + 1;
    }
}

} // namespace

QString ScriptSearch::needle(const SearchRequest &request) const
{
    QString text = request.text;
    lowerAscii(text);
    return text;
}

bool ScriptSearch::selectionMatches(const SearchRequest &request) const
{
    const QTextCursor selection = m_box.textCursor();
    const QString wanted = needle(request);
    if (!selection.hasSelection() || selection.selectedText() != wanted)
        return false;
    if (!request.wholeWords)
        return true;
    const QString line = selection.block().text();
    return isWholeWord(line, selection.selectionStart() - selection.block().position(), wanted.size());
}

ScriptSearch::Found ScriptSearch::find(const SearchRequest &request, bool backward)
{
    const QString wanted = needle(request);
    if (wanted.isEmpty())
        return Found::Nothing;
    const QString text = m_box.document()->toRawText(); // lines end in U+2029, which no search holds
    const QTextCursor caret = m_box.textCursor();
    const qsizetype from = backward ? caret.selectionStart() - 1 : caret.selectionEnd();
    Found found = Found::Match;
    qsizetype at = findIn(text, wanted, from, backward, request.wholeWords);
    if (at < 0) {
        found = Found::MatchAfterWrapping;
        at = findIn(text, wanted, backward ? text.size() - 1 : 0, backward, request.wholeWords);
    }
    if (at < 0)
        return Found::Nothing;
    QTextCursor match(m_box.document());
    match.setPosition(int(at));
    match.setPosition(int(at + wanted.size()), QTextCursor::KeepAnchor);
    m_box.setTextCursor(match);
    m_box.centerCursor();
    return found;
}

ScriptSearch::Found ScriptSearch::replace(const SearchRequest &request, const QString &replacement)
{
    if (selectionMatches(request)) {
        QString with = replacement;
        lowerAscii(with);
        QTextCursor selection = m_box.textCursor();
        selection.insertText(with);
        m_box.setTextCursor(selection);
    }
    return find(request);
}

int ScriptSearch::replaceAll(const SearchRequest &request, const QString &replacement)
{
    const QString wanted = needle(request);
    if (wanted.isEmpty())
        return 0;
    QString with = replacement;
    lowerAscii(with);
    const QString text = m_box.document()->toRawText();
    QList<qsizetype> matches;
    for (qsizetype at = findIn(text, wanted, 0, false, request.wholeWords); at >= 0;
         at = findIn(text, wanted, at + wanted.size(), false, request.wholeWords))
        matches.append(at);
    if (matches.isEmpty())
        return 0;
    if (matches.size() > kMatchesReplacedInPlace && matches.size() * 2 > m_box.document()->blockCount()
        && !holdsLineBreak(wanted) && !holdsLineBreak(with))
        return rewriteAll(request.wholeWords, wanted, with, int(matches.size()));
    // From the last match back, so that the places of the others stay where they were found.
    QTextCursor edit(m_box.document());
    edit.beginEditBlock();
    for (auto match = matches.crbegin(); match != matches.crend(); ++match) {
        edit.setPosition(int(*match));
        edit.setPosition(int(*match + wanted.size()), QTextCursor::KeepAnchor);
        edit.insertText(with);
    }
    edit.endEditBlock();
    return int(matches.size());
}

// The same through ScriptBox::rewrite(): the script's text with every match replaced, built anew.
int ScriptSearch::rewriteAll(bool wholeWords, const QString &wanted, const QString &with, int count)
{
    const QString text = m_box.scriptText();
    QString replaced;
    replaced.reserve(text.size() + qsizetype(count) * (with.size() - wanted.size()));
    qsizetype from = 0;
    for (qsizetype at = findIn(text, wanted, 0, false, wholeWords); at >= 0;
         at = findIn(text, wanted, at + wanted.size(), false, wholeWords)) {
        replaced.append(QStringView(text).sliced(from, at - from)).append(with);
        from = at + wanted.size();
    }
    replaced.append(QStringView(text).sliced(from));
    return m_box.rewrite(replaced, m_box.textCursor().position(), QStringLiteral("全部替换")) ? count : kCancelled;
}
