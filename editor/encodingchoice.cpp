#include "editor/encodingchoice.h"

#include "core/messagebox.h"
#include "editor/scriptbox.h"
#include "editor/scriptfileactions.h"

#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBlock>

EncodingChoice::EncodingChoice(QWidget *window, ScriptBox *scriptBox, ScriptFileActions *files)
    : QObject(window), m_scriptBox(scriptBox), m_files(files)
{
    connect(files, &ScriptFileActions::scriptFileChanged, this, &EncodingChoice::noteFile);
}

ScriptEncoding EncodingChoice::current() const
{
    return m_files->encoding();
}

void EncodingChoice::noteFile()
{
    const QFileInfo file(m_files->currentPath());
    m_fileSize = file.exists() ? file.size() : -1;
    m_fileTime = file.exists() ? file.lastModified() : QDateTime();
    emit encodingShown(current());
}

bool EncodingChoice::fileChangedOnDisk() const
{
    const QFileInfo file(m_files->currentPath());
    return !file.exists() || file.size() != m_fileSize || file.lastModified() != m_fileTime;
}

void EncodingChoice::choose(ScriptEncoding encoding)
{
    const ScriptEncoding was = current();
    const QString name = encodingName(encoding);
    QString message;
    if (encoding == was) {
        // Nothing to do; the menu shows it checked again.
    } else if (m_files->currentPath().isEmpty() || m_scriptBox->document()->isModified()) {
        m_files->setEncoding(encoding);
        message = m_files->currentPath().isEmpty()
            ? QStringLiteral("以后保存脚本时按 %1 编码写入。").arg(name)
            : QStringLiteral("脚本已经修改过，所以没有按 %1 重新读入文件。\r\n下次保存时按 %1 编码写入。").arg(name);
        QString unencodable;
        encodeScriptAs(encoding, m_scriptBox->scriptText(), &unencodable);
        if (!unencodable.isEmpty())
            message += QStringLiteral("\r\n注意：脚本中有 %1 编码无法保存的字符：%2\r\n保存前请删除或替换这些字符。")
                           .arg(name, unencodable);
    } else if (isUtf8(encoding) && isUtf8(was)) {
        // The same text either way: only the mark at the start of the file differs.
        m_files->setEncoding(encoding);
        message = encoding == ScriptEncoding::Utf8WithBom
            ? QStringLiteral("保存时按 %1 编码写入：文件开头加上字节顺序标记（BOM）。").arg(name)
            : QStringLiteral("保存时按 %1 编码写入：去掉文件开头的字节顺序标记（BOM）。").arg(name);
    } else {
        message = readAgainAs(encoding);
    }
    emit encodingShown(current());
    if (!message.isEmpty())
        showMessage(message);
}

// Reads the unchanged script's file again as `encoding`, keeping the caret's line and the view.
// Returns what to tell the user, or nothing when the open failed (it said why itself).
QString EncodingChoice::readAgainAs(ScriptEncoding encoding)
{
    const QString path = m_files->currentPath();
    const bool changed = fileChangedOnDisk();
    const QTextCursor caret = m_scriptBox->textCursor();
    const int line = caret.blockNumber(), column = caret.positionInBlock();
    const int scrolled = m_scriptBox->verticalScrollBar()->value();
    if (!m_files->openScriptFile(path, encoding))
        return {};
    const QTextBlock block = m_scriptBox->document()->findBlockByNumber(line);
    if (block.isValid()) {
        QTextCursor back(block);
        back.setPosition(block.position() + std::min(column, block.length() - 1));
        m_scriptBox->setTextCursor(back);
        m_scriptBox->verticalScrollBar()->setValue(scrolled);
    }
    const QString name = encodingName(encoding);
    QString message = QStringLiteral("已按 %1 编码重新读入 %2。\r\n保存时也按 %1 编码写入。")
                          .arg(name, QDir::toNativeSeparators(path));
    if (m_files->openedWithInvalidBytes())
        message += QStringLiteral(
                       "\r\n文件中有些字节不是 %1 文字：它们显示为方框，保存时原样写回。"
                       "如果看到的是乱码，这个文件可能不是 %1 编码。")
                       .arg(name);
    if (changed)
        message += QStringLiteral("\r\n注意：这个文件在打开或保存之后被改过，读入的是它现在的内容。");
    return message;
}
