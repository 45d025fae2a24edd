#pragma once
// The indexes of the server folders the user has worked with in this run, one a folder, shared by
// the 服务端目录 window, find in the folder and label jumps across files. Nothing is read before
// one of them asks for a folder; each folder is read once, on a thread, and a script saved in it
// afterwards is read again on its own (ScriptFileActions::scriptSaved).

#include "script/checkprogress.h"
#include "script/serverfolderindex.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>

class ThreadWork;

class ServerFolderIndexes : public QObject
{
    Q_OBJECT
public:
    explicit ServerFolderIndexes(QObject *parent);

    // The index of `folder` once read (and not given up part way); nullptr before.
    std::shared_ptr<script::ServerFolderIndex> index(const QString &folder) const;
    // Reads `folder` on a thread unless it is read or being read; indexReady tells when it is.
    void build(const QString &folder);
    // How far the reading of `folder` has come; nullptr when it is not being read.
    std::shared_ptr<script::CheckProgress> progress(const QString &folder) const;
    // Stops the reading of `folder`; it is read anew when asked for again.
    void giveUp(const QString &folder);
    // Drops what was read of `folder`: it is read anew when asked for again.
    void forget(const QString &folder);
    // Keeps an index read elsewhere (by a label jump that waited for it).
    void keep(std::shared_ptr<script::ServerFolderIndex> index);

    // A script was written to `path`: the index of the folder that holds it reads it again.
    void scriptSaved(const QString &path);

signals:
    void indexReady(const QString &folder); // folder made absolute
    void indexChanged(const QString &folder);

private:
    void refreshNext();

    QHash<QString, std::shared_ptr<script::ServerFolderIndex>> m_indexes; // by absolute folder
    QHash<QString, std::shared_ptr<script::CheckProgress>> m_building;
    ThreadWork *m_builder;
    ThreadWork *m_refreshing;
    // Saved files still to read again, one after another: a later save is read after an earlier one.
    QStringList m_saved;
    // Files saved in a folder while it is being read, by folder: read again once it is read.
    QHash<QString, QStringList> m_savedWhileBuilding;
};
