#pragma once
// Completion of command words: typing the start of a word where a command or a section header
// belongs (first on a line under #if or #act, after a prefix such as "not" or "h.", or a "#" word
// anywhere) offers the known words that start so, each in its form with its explanation, the
// conditions first under #if and the actions first under #act; Enter or Tab takes the chosen one,
// Escape closes the list.

#include "script/linereader.h"

#include <QObject>
#include <QString>

#include <optional>

class QAbstractItemView;
class QCompleter;
class QKeyEvent;
class QPlainTextEdit;
class QStandardItemModel;
class ScriptLines;

namespace script {
class Vocabulary;
}

class ScriptCompleter : public QObject
{
    Q_OBJECT
public:
    ScriptCompleter(QPlainTextEdit *box, ScriptLines &lines);

    void setVocabulary(const script::Vocabulary *vocabulary);

    // Whether the list is shown and `event` is one of its keys, which the box must leave to it.
    bool listTakes(const QKeyEvent *event) const;
    // After the box has handled a key: offers or updates the list for the word being typed.
    void afterKey(const QKeyEvent *event);
    void hideList();

    // The list, once it has been made (for tests and screenshots); nullptr before.
    QAbstractItemView *list() const;

private:
    struct TypedWord {
        int start; // where the word starts in the document
        QString text;
        script::Section section; // the line's section (Outside for a "#" word)
    };
    std::optional<TypedWord> wordBeingTyped() const;
    void offer(const TypedWord &word);
    void take(const QString &word);
    QCompleter *completer();

    QPlainTextEdit *m_box;
    ScriptLines &m_lines;
    const script::Vocabulary *m_vocabulary = nullptr;
    QCompleter *m_completer = nullptr; // made when first needed
    QStandardItemModel *m_words = nullptr;
};
