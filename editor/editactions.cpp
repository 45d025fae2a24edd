#include "editor/editactions.h"

#include "core/messagebox.h"
#include "editor/editorsettings.h"
#include "editor/findreplacewindow.h"
#include "editor/linepickerwindow.h"
#include "editor/scriptbox.h"
#include "editor/scriptfileactions.h"
#include "script/labels.h"

#include <QInputDialog>
#include <QTextBlock>

EditActions::EditActions(QWidget *window, ScriptBox *scriptBox, ScriptFileActions *files)
    : QObject(window), m_window(window), m_scriptBox(scriptBox), m_files(files)
{
}

FindReplaceWindow &EditActions::findReplaceWindow()
{
    if (!m_findWindow)
        m_findWindow = new FindReplaceWindow(m_window, *m_scriptBox);
    return *m_findWindow;
}

// A selection within one line is what the user most likely wants to look for.
QString EditActions::selectedWord() const
{
    const QString selected = m_scriptBox->textCursor().selectedText();
    return selected.contains(QChar::ParagraphSeparator) ? QString() : selected;
}

void EditActions::find() { findReplaceWindow().open(false, selectedWord()); }

void EditActions::replace() { findReplaceWindow().open(true, selectedWord()); }

void EditActions::findNext() { findReplaceWindow().findAgain(false); }

void EditActions::findPrevious() { findReplaceWindow().findAgain(true); }

void EditActions::goToLine()
{
    const int lines = m_scriptBox->blockCount();
    bool ok = false;
    const int line = QInputDialog::getInt(m_window, QStringLiteral("转到行"), QStringLiteral("行号（1 - %1）：").arg(lines),
                                          m_scriptBox->textCursor().blockNumber() + 1, 1, lines, 1, &ok);
    if (ok)
        m_scriptBox->goToLine(line);
}

void EditActions::listLabels()
{
    const QList<script::LabelDefinition> labels = script::labelDefinitions(m_scriptBox->document()->toPlainText());
    if (labels.isEmpty()) {
        showMessage(QStringLiteral("脚本中还没有标签。\r\n标签单独写在一行，比如 [@main]。"));
        return;
    }
    QList<LineEntry> entries;
    for (const script::LabelDefinition &label : labels)
        entries.append({label.line, QStringLiteral("[%1]　　第 %2 行").arg(label.name).arg(label.line), label.name});
    const int line = pickLine(m_window,
                              {QStringLiteral("标签列表"),
                               QStringLiteral("脚本中有 %1 个标签。选一个，转到它所在的行：").arg(labels.size()), true},
                              entries);
    if (line)
        m_scriptBox->goToLabelLine(line);
}

void EditActions::goToLabelDefinition() { m_scriptBox->jumpToLabelAt(m_scriptBox->textCursor()); }

QList<script::Fault> EditActions::faults() const
{
    return script::checkScript(m_scriptBox->document()->toPlainText(), m_files->currentPath());
}

void EditActions::checkScript()
{
    const QList<script::Fault> faults = this->faults();
    if (faults.isEmpty()) {
        showMessage(QStringLiteral("检查完毕，没有发现问题。"), QStringLiteral("检查脚本"));
        return;
    }
    QList<LineEntry> entries;
    for (const script::Fault &fault : faults)
        entries.append({fault.line, QStringLiteral("第 %1 行：%2").arg(fault.line).arg(fault.message)});
    const int line = pickLine(m_window,
                              {QStringLiteral("检查脚本"),
                               QStringLiteral("发现 %1 个问题。选一个，转到它所在的行：").arg(faults.size()), false},
                              entries);
    if (line)
        m_scriptBox->goToLine(line);
}

void EditActions::setColouring(bool on)
{
    m_scriptBox->setColouring(on);
    editorsettings::setColouring(on);
}
