#pragma once
// Opening, saving and clearing the script: the file dialogs, the files on disk, and what the user is
// told when something goes wrong. The script box is never emptied by a failure.

#include "platform/scriptencoding.h"

#include <QObject>
#include <QString>

#include <optional>

class QWidget;
class ScriptBox;
class LowerCaseBox;

class ScriptFileActions : public QObject
{
    Q_OBJECT
public:
    // `siteDomain` completes the greeting shown after clearing.
    ScriptFileActions(QWidget *window, ScriptBox *scriptBox, LowerCaseBox *explanationBox, QString siteDomain);

    // Asks to save unsaved changes first, then for the file.
    void openScript();
    bool saveScript(); // true when the script was written
    void clearScript();

    // Loads `path` as the open dialog would after the user chose it; in `encoding` when given,
    // otherwise in the one its bytes show.
    bool openScriptFile(const QString &path, std::optional<ScriptEncoding> encoding = std::nullopt);
    bool saveScriptFile(const QString &path);

    // The file the script was last opened from or saved to; empty after clearing or before either.
    QString currentPath() const { return m_currentPath; }
    // The encoding the script is saved in: the opened file's own, GBK for a new script.
    ScriptEncoding encoding() const { return m_encoding; }
    void setEncoding(ScriptEncoding encoding) { m_encoding = encoding; }
    // Whether the last file opened held bytes that are not text in its encoding.
    bool openedWithInvalidBytes() const { return m_invalidBytes; }

    // Whether the script box holds changes made since it was last opened, saved or cleared, or
    // its file is to be saved in another encoding than it has.
    bool hasUnsavedChanges() const;
    // Before the program ends or another script replaces this one: asks to save unsaved changes.
    // False when the user chose to stay.
    bool confirmLeavingChanges();

signals:
    // The script was opened, saved or cleared: its file, its encoding or the file on disk changed.
    void scriptFileChanged();
    // The script was read from `path`, or written to it.
    void scriptOpened(const QString &path);
    void scriptSaved(const QString &path);

private:
    QWidget *m_window;
    ScriptBox *m_scriptBox;
    LowerCaseBox *m_explanationBox;
    QString m_siteDomain;
    // Each dialog opens with the path last confirmed in it; the save dialog with the current file's
    // when there is one.
    QString m_lastOpenPath;
    QString m_lastSavePath;
    QString m_currentPath;
    ScriptEncoding m_encoding = ScriptEncoding::Gbk;
    ScriptEncoding m_fileEncoding = ScriptEncoding::Gbk; // of the file as last opened or saved
    bool m_invalidBytes = false;
};
