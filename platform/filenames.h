#pragma once
// Paths as the program holds them, whatever bytes the system keeps for the names in them.
//
// On Windows a name is UTF-16 and Qt holds it as it is. On Linux a name is bytes, and Qt reads them
// as UTF-8: a name in GBK bytes (a server folder unpacked from a Windows archive) comes back with
// U+FFFD in place of its characters, or is left out of Qt's folder listings altogether. The program
// therefore holds each name readable, as UTF-8 when its bytes are UTF-8 and as GBK otherwise (bytes
// that are neither travel as the GBK codec's private characters), and finds the exact bytes again
// when it goes to the system (see filenames_posix.h). Text shown to the user and text handed back
// by the user (a path copied from a check's report) are both the readable path.
//
// Qt's own file dialog lists folders through Qt, which leaves such names out, and checks a typed
// path through Qt's UTF-8: it can neither show them nor return them. They are reached from the
// command line, by #call and by the checker.

#include <QString>
#include <QStringList>

// The program's arguments, the program's own name first: on Linux each decoded as a path would be
// (above), on Windows as the system gives them. A QCoreApplication must exist.
QStringList commandLineArguments(int argc, char **argv);

// `path` made absolute against the current folder, with "." and ".." taken out.
QString absoluteFilePath(const QString &path);

// The folder above the absolute `path`: "/a/b" -> "/a", "/a" -> "/", "C:/a" -> "C:/"; a root stays.
inline QString parentFolderOf(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return path;
    const bool root = slash == 0 || (slash == 2 && path[1] == u':');
    return path.first(root ? slash + 1 : slash);
}
