#include "editor/editactions.h"

#include "core/messagebox.h"
#include "editor/backgroundwork.h"
#include "editor/editorsettings.h"
#include "editor/findreplacewindow.h"
#include "editor/folderchecklist.h"
#include "editor/folderdialog.h"
#include "editor/linepickerwindow.h"
#include "editor/scriptbox.h"
#include "editor/scriptfileactions.h"
#include "editor/scripttexts.h"
#include "editor/serverfolderactions.h"
#include "script/checker.h"
#include "script/faultmessages.h"
#include "script/labels.h"
#include "script/serverfolder.h"

#include <QDir>
#include <QInputDialog>
#include <QTextBlock>

#include <limits>

EditActions::EditActions(QWidget *window, ScriptBox *scriptBox, ScriptFileActions *files)
    : QObject(window), m_window(window), m_scriptBox(scriptBox), m_files(files), m_background(new BackgroundWork(this)),
      m_serverFolder(new ServerFolderActions(window, scriptBox, files))
{
    m_scriptBox->setCalledLabelAnswer(
        [this](const QString &callPath, const QString &label) { return whereCalledLabelIs(callPath, label); });
    m_scriptBox->setElsewhereLabelAnswer([this](const QString &label) { return m_serverFolder->jumpElsewhere(label); });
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
    // Any number may be typed: a spin box held to the last line would silently take another one.
    const int line = QInputDialog::getInt(m_window, QStringLiteral("转到行"), QStringLiteral("行号（1 - %1）：").arg(lines),
                                          m_scriptBox->textCursor().blockNumber() + 1, 1, std::numeric_limits<int>::max(),
                                          1, &ok);
    if (!ok)
        return;
    m_scriptBox->goToLine(std::min(line, lines));
    if (line > lines)
        showMessage(QStringLiteral("脚本只有 %1 行，没有第 %2 行。已转到最后一行。").arg(lines).arg(line),
                    QStringLiteral("转到行"));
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

QString EditActions::whereCalledLabelIs(const QString &callPath, const QString &label)
{
    const QString scriptPath = m_files->currentPath();
    auto answer = std::make_shared<script::CallCheck>();
    auto progress = std::make_shared<script::CheckProgress>();
    const bool done = m_background->run(m_window,
                                        {QStringLiteral("转到标签定义"), QStringLiteral("正在读取 #call 的文件…")},
                                        progress, [answer, progress, callPath, label, scriptPath] {
                                            *answer = script::checkCall(callPath, label, scriptPath, progress.get());
                                        });
    if (!done)
        return {};
    switch (answer->outcome) {
    case script::CallCheck::Outcome::Found:
        return QString::fromUtf16(scripttexts::kLabelInCalledFile).arg(callPath);
    case script::CallCheck::Outcome::Unknown:
        return QString::fromUtf16(scripttexts::kCalledFileUnknown).arg(callPath);
    default:
        return answer->text;
    }
}

QList<script::Fault> EditActions::faults() const
{
    return script::checkScript(m_scriptBox->document()->toPlainText(), m_files->currentPath());
}

void EditActions::checkScript()
{
    // The text is taken at once (a quick copy), so that what is checked is what the box holds now.
    struct Job {
        QString text;
        QString path;
        script::ScriptCheck result;
    };
    auto job = std::make_shared<Job>(Job{m_scriptBox->document()->toPlainText(), m_files->currentPath(), {}});
    auto progress = std::make_shared<script::CheckProgress>();
    const bool done = m_background->run(m_window, {QStringLiteral("检查脚本"), QStringLiteral("正在检查脚本…")},
                                        progress, [job, progress] {
                                            job->result = script::checkText(job->text, job->path, progress.get());
                                            job->text.clear();
                                        });
    if (!done)
        return;
    const script::ScriptCheck &check = job->result;
    QString leftOut;
    if (check.referencesLeftOut > 0)
        leftOut = QString::fromUtf16(script::messages::kReferencesLeftOut).arg(check.referencesLeftOut) + u'\n';
    if (check.faults.isEmpty() && check.unreadable.isEmpty()) {
        showMessage(leftOut + QStringLiteral("检查完毕，没有发现问题。"), QStringLiteral("检查脚本"));
        return;
    }
    QList<LineEntry> entries;
    for (const script::Fault &fault : check.faults)
        entries.append({fault.line, QStringLiteral("第 %1 行：%2").arg(fault.line).arg(fault.message)});
    for (const script::UnreadableFile &file : check.unreadable) {
        const QString unreadable =
            QString::fromUtf16(script::messages::kUnreadable).arg(QDir::toNativeSeparators(file.path), file.reason);
        entries.append({file.line, QStringLiteral("第 %1 行：%2").arg(file.line).arg(unreadable)});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const LineEntry &a, const LineEntry &b) { return a.line < b.line; });
    QString prompt = check.faults.isEmpty() ? QStringLiteral("没有发现问题，")
                                            : QStringLiteral("发现 %1 个问题。").arg(check.faults.size());
    if (!check.unreadable.isEmpty())
        prompt += QStringLiteral("有 %1 个文件无法读取。").arg(check.unreadable.size());
    const int line = pickLine(
        m_window, {QStringLiteral("检查脚本"), leftOut + prompt + QStringLiteral("选一个，转到它所在的行："), false},
        entries);
    if (line)
        m_scriptBox->goToLine(line);
}

void EditActions::checkServerFolder()
{
    const QString scriptPath = m_files->currentPath();
    QString folder = scriptPath.isEmpty() ? QString() : script::serverFolderOf(scriptPath);
    if (folder.isEmpty()) {
        folder = askForServerFolder(m_window, QStringLiteral("选择要检查的服务端目录"), {});
        if (folder.isEmpty())
            return;
    }
    // The files as they are saved: what the box holds unsaved is not read.
    auto result = std::make_shared<script::FolderCheck>();
    auto progress = std::make_shared<script::CheckProgress>();
    const bool done = m_background->run(
        m_window, {QStringLiteral("检查服务端目录"), QStringLiteral("正在检查服务端目录…")}, progress,
        [result, progress, folder] { *result = script::checkFolder(folder, progress.get()); });
    if (!done)
        return;
    const FolderCheckList list = folderCheckList(folder, *result);
    QString heading = QStringLiteral("%1\n%2").arg(QDir::toNativeSeparators(folder), list.heading);
    if (m_scriptBox->document()->isModified())
        heading += QStringLiteral("\n（检查的是已保存的文件：编辑框里还没保存的修改不在其中）");
    if (list.entries.isEmpty()) {
        showMessage(heading, QStringLiteral("检查服务端目录"));
        return;
    }
    const int picked = pickLine(
        m_window,
        {QStringLiteral("检查服务端目录"), heading + QStringLiteral("\n选一个，打开它所在的文件并转到那一行："), true},
        list.entries);
    if (picked <= 0)
        return;
    const FolderFaultPlace &place = list.places[picked - 1];
    if (!place.path.isEmpty())
        m_serverFolder->openScript(place.path, place.line);
}

void EditActions::setColouring(bool on)
{
    m_scriptBox->setColouring(on);
    editorsettings::setColouring(on);
}

void EditActions::commandReference()
{
    if (!m_referenceWindow)
        m_referenceWindow = new CommandReferenceWindow(m_window, *m_scriptBox);
    m_referenceWindow->open(m_scriptBox->commandWordAt(m_scriptBox->textCursor()));
}

void EditActions::serverFolder() { m_serverFolder->openWindow(); }
