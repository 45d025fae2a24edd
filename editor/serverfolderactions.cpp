#include "editor/serverfolderactions.h"

#include "editor/backgroundwork.h"
#include "editor/editorsettings.h"
#include "editor/linepickerwindow.h"
#include "editor/scriptbox.h"
#include "editor/scriptfileactions.h"
#include "editor/scripttexts.h"
#include "editor/serverfolderindexes.h"
#include "platform/filenames.h"
#include "script/labels.h"
#include "script/serverfolder.h"

#include <QDir>

ServerFolderActions::ServerFolderActions(QWidget *window, ScriptBox *scriptBox, ScriptFileActions *files)
    : QObject(window), m_mainWindow(window), m_scriptBox(scriptBox), m_files(files),
      m_indexes(new ServerFolderIndexes(this)), m_background(new BackgroundWork(this))
{
    const auto remember = [this](const QString &path) {
        editorsettings::rememberScript(absoluteFilePath(path));
        if (m_window)
            m_window->refreshRecentScripts();
    };
    connect(m_files, &ScriptFileActions::scriptOpened, this, [this, remember](const QString &path) {
        remember(path);
        // The window, while it is shown, follows the script box into another server folder.
        if (!m_window || !m_window->isVisible())
            return;
        const QString holding = script::serverFolderOf(path);
        if (!holding.isEmpty() && holding != m_window->folder())
            m_window->showFolder(holding);
    });
    connect(m_files, &ScriptFileActions::scriptSaved, this, [this, remember](const QString &path) {
        remember(path);
        m_indexes->scriptSaved(absoluteFilePath(path));
    });
}

void ServerFolderActions::openWindow()
{
    if (!m_window) {
        m_window = new ServerFolderWindow(m_mainWindow, *m_indexes);
        connect(m_window, &ServerFolderWindow::openRequested, this, [this](const QString &path, int line) {
            if (!openScript(path, line))
                return;
            m_mainWindow->raise();
            m_mainWindow->activateWindow();
            m_scriptBox->setFocus();
        });
    }
    m_window->open(m_files->currentPath());
}

bool ServerFolderActions::openScript(const QString &path, int line)
{
    const bool already = !m_files->currentPath().isEmpty()
        && absoluteFilePath(m_files->currentPath()) == absoluteFilePath(path);
    if (!already && (!m_files->confirmLeavingChanges() || !m_files->openScriptFile(path)))
        return false;
    if (line > 0)
        m_scriptBox->goToLine(std::min(line, m_scriptBox->blockCount()));
    return true;
}

std::shared_ptr<script::ServerFolderIndex> ServerFolderActions::indexOf(const QString &folder)
{
    if (auto known = m_indexes->index(folder))
        return known;
    auto built = std::make_shared<std::shared_ptr<script::ServerFolderIndex>>();
    auto progress = std::make_shared<script::CheckProgress>();
    const bool done = m_background->run(
        m_mainWindow, {QStringLiteral("转到标签定义"), QStringLiteral("正在读取服务端目录…")}, progress,
        [built, progress, folder] { *built = script::ServerFolderIndex::build(folder, progress.get()); });
    if (!done)
        return nullptr;
    m_indexes->keep(*built);
    return *built;
}

QString ServerFolderActions::jumpElsewhere(const QString &label)
{
    const QString notHere = QString::fromUtf16(scripttexts::kNoSuchLabel).arg(label);
    const QString scriptPath = m_files->currentPath();
    if (scriptPath.isEmpty())
        return notHere;
    const QString folder = script::serverFolderOf(scriptPath);
    if (folder.isEmpty())
        return notHere;
    const std::shared_ptr<script::ServerFolderIndex> index = indexOf(folder);
    if (!index)
        return {}; // the user gave the reading up
    // A link to @@name asks the player for a text, then runs @name.
    QStringList files = index->filesDefining(label);
    if (files.isEmpty() && label.startsWith(u"@@"))
        files = index->filesDefining(QStringView(label).sliced(1));
    files.removeAll(index->relativePathOf(scriptPath));
    if (files.isEmpty())
        return QString::fromUtf16(scripttexts::kNoSuchLabelInFolder).arg(label);
    QString chosen = files.constFirst();
    if (files.size() > 1) {
        QList<LineEntry> entries;
        for (qsizetype i = 0; i < files.size(); ++i)
            entries.append({int(i + 1), QDir::toNativeSeparators(files[i])});
        const int picked = pickLine(
            m_mainWindow,
            {QStringLiteral("转到标签定义"),
             QStringLiteral("标签 %1 定义在 %2 个文件中。选一个打开：").arg(label).arg(files.size()), true},
            entries);
        if (!picked)
            return {};
        chosen = files[picked - 1];
    }
    if (!openScript(index->absolutePath(chosen)))
        return {};
    const QString text = m_scriptBox->document()->toPlainText();
    int line = script::findLabelDefinition(text, label);
    if (!line && label.startsWith(u"@@"))
        line = script::findLabelDefinition(text, QStringView(label).sliced(1));
    if (line)
        m_scriptBox->goToLabelLine(line);
    return {};
}
