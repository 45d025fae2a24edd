#pragma once
// Files and folders made with the system's own calls, where Qt cannot make them: names in bytes
// that are not UTF-8 (a server folder unpacked from a Windows archive), and folders nested deeper
// than the longest path the system takes. Linux only: on Windows (under Wine) every call fails.

#include <QByteArray>
#include <QString>

bool makeFolderAtBytes(const QByteArray &path);
bool writeFileAtBytes(const QByteArray &path, const QByteArray &content);
// The whole file, or "<unreadable>".
QByteArray readFileAtBytes(const QByteArray &path);
// Makes `path` the current folder.
bool enterFolderAtBytes(const QByteArray &path);

// Folders inside `folder`, each named `name`, nested `depth` deep, made one inside the other so
// that no call needs their whole path; `content` written as "x.txt" in the deepest. False when any
// of it failed.
bool makeDeepFolders(const QString &folder, const QString &name, int depth, const QByteArray &content);
// Removes `folder` with everything in it, however deep.
bool removeDeepFolder(const QString &folder);
