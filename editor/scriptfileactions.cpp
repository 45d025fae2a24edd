#include "editor/scriptfileactions.h"

#include "core/messagebox.h"
#include "editor/scriptbox.h"
#include "editor/scriptloader.h"
#include "platform/filedialogs.h"
#include "platform/filestore.h"

#include <QDir>
#include <QFileDialog>

namespace {

const QString kTextFilter = QStringLiteral("*.txt");

// Qt's own dialog on Linux, the system's on Windows (platform/filedialogs.h). Neither may move the
// current directory, where an update lands: the folder is put back should a dialog have changed it.
QString askForPath(QWidget *parent, QFileDialog::AcceptMode mode, const QString &startPath)
{
    QFileDialog dialog(parent);
    if (!systemFileDialogs())
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setNameFilter(kTextFilter);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("txt"));
    }
    if (!startPath.isEmpty())
        dialog.selectFile(startPath);
    const QString currentDirectory = QDir::currentPath();
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    if (QDir::currentPath() != currentDirectory)
        QDir::setCurrent(currentDirectory);
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}

} // namespace

ScriptFileActions::ScriptFileActions(QWidget *window, ScriptBox *scriptBox, LowerCaseBox *explanationBox,
                                     QString siteDomain)
    : QObject(window), m_window(window), m_scriptBox(scriptBox), m_explanationBox(explanationBox),
      m_siteDomain(std::move(siteDomain))
{
}

void ScriptFileActions::openScript()
{
    if (!confirmLeavingChanges())
        return;
    const QString path = askForPath(m_window, QFileDialog::AcceptOpen, m_lastOpenPath);
    if (path.isEmpty())
        return;
    m_lastOpenPath = path;
    openScriptFile(path);
}

bool ScriptFileActions::openScriptFile(const QString &path, std::optional<ScriptEncoding> encoding)
{
    const ScriptLoad load = loadScriptFile(path, *m_scriptBox, m_window, encoding);
    if (load.outcome == ScriptLoad::Outcome::Cancelled)
        return false;
    if (load.outcome == ScriptLoad::Outcome::Failed) {
        showMessage(QStringLiteral("无法打开文件：\r\n%1\r\n原因：%2\r\n脚本框中的内容没有改变。")
                        .arg(QDir::toNativeSeparators(path), load.error),
                    kDefaultMessageTitle, QMessageBox::Warning);
        return false;
    }
    m_scriptBox->document()->setModified(false);
    m_currentPath = path;
    m_encoding = load.encoding;
    m_fileEncoding = load.fileEncoding;
    m_invalidBytes = load.invalidBytes;
    emit scriptFileChanged();
    emit scriptOpened(path);
    if (load.cutAtZero) {
        showMessage(QStringLiteral("文件 %1 的第 %2 个字节是零字节，只读入了它前面的内容。\r\n"
                                   "如果保存到这个文件，零字节后面的内容将会丢失。")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(load.bytesRead + 1),
                    kDefaultMessageTitle, QMessageBox::Warning);
    }
    return true;
}

bool ScriptFileActions::saveScript()
{
    // The script opened or saved last is the one most likely saved again.
    const QString path =
        askForPath(m_window, QFileDialog::AcceptSave, m_currentPath.isEmpty() ? m_lastSavePath : m_currentPath);
    if (path.isEmpty())
        return false;
    m_lastSavePath = path;
    return saveScriptFile(path);
}

bool ScriptFileActions::saveScriptFile(const QString &path)
{
    QString unencodable;
    const QByteArray bytes = encodeScriptAs(m_encoding, m_scriptBox->scriptText(), &unencodable);
    if (!unencodable.isEmpty()) {
        showMessage(QStringLiteral("脚本中有 %1 编码无法保存的字符：%2\r\n请删除或替换这些字符后再保存。文件没有写入。")
                        .arg(encodingName(m_encoding), unencodable),
                    kDefaultMessageTitle, QMessageBox::Warning);
        return false;
    }
    const QString error = writeFileAtomically(path, bytes);
    if (!error.isEmpty()) {
        showMessage(QStringLiteral("无法保存文件：\r\n%1\r\n原因：%2\r\n磁盘上的文件没有改变。")
                        .arg(QDir::toNativeSeparators(path), error),
                    kDefaultMessageTitle, QMessageBox::Warning);
        return false;
    }
    m_scriptBox->document()->setModified(false);
    m_currentPath = path;
    m_fileEncoding = m_encoding;
    emit scriptFileChanged();
    emit scriptSaved(path);
    return true;
}

void ScriptFileActions::clearScript()
{
    m_currentPath.clear();
    m_encoding = m_fileEncoding = ScriptEncoding::Gbk;
    m_scriptBox->setBoxText(QString());
    m_explanationBox->setBoxText(QString());
    m_scriptBox->document()->setModified(false);
    emit scriptFileChanged();
    showMessage(QStringLiteral("内容已经清空"));
    m_explanationBox->setBoxText(QStringLiteral("欢迎使用本燧川脚本编辑器\r\n") + m_siteDomain);
}

bool ScriptFileActions::hasUnsavedChanges() const
{
    return m_scriptBox->document()->isModified() || (!m_currentPath.isEmpty() && m_encoding != m_fileEncoding);
}

bool ScriptFileActions::confirmLeavingChanges()
{
    if (!hasUnsavedChanges())
        return true;
    switch (askYesNoCancel(QStringLiteral("脚本已经修改，还没有保存。\r\n要先保存吗？"))) {
    case QMessageBox::Yes:
        return saveScript();
    case QMessageBox::No:
        return true;
    default:
        return false;
    }
}
