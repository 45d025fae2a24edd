#pragma once
// 编辑 / 编码: the encoding the script is read and saved in. Choosing another one while the script is
// as it was opened or saved reads the same file again in it (for a file whose bytes were taken for
// the wrong encoding); once the script has been edited, it sets the encoding of the next save. A
// message says which of the two happened.

#include "platform/scriptencoding.h"

#include <QDateTime>
#include <QObject>

class QWidget;
class ScriptBox;
class ScriptFileActions;

class EncodingChoice : public QObject
{
    Q_OBJECT
public:
    EncodingChoice(QWidget *window, ScriptBox *scriptBox, ScriptFileActions *files);

    ScriptEncoding current() const;
    void choose(ScriptEncoding encoding);

signals:
    // The script's encoding, after every open, save, clearing or choice (the menu checks it).
    void encodingShown(ScriptEncoding encoding);

private:
    void noteFile();
    bool fileChangedOnDisk() const;
    QString readAgainAs(ScriptEncoding encoding);

    ScriptBox *m_scriptBox;
    ScriptFileActions *m_files;
    // The file as it was when last opened or saved.
    qint64 m_fileSize = -1;
    QDateTime m_fileTime;
};
