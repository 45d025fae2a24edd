#include "standinprogram.h"

#include "testfiles.h"

#include <QCoreApplication>

QByteArray standInProgram(const QString &marker)
{
    // Built beside the test programs (tests/support/CMakeLists.txt). Windows ignores what follows
    // the program's image in its file: the marker's path goes there.
    const QByteArray program = readFile(QCoreApplication::applicationDirPath() + QStringLiteral("/suichuan-stand-in.exe"));
    if (program.isEmpty())
        return {};
    return program + "\nSUICHUAN-STAND-IN-MARKER=" + marker.toUtf8() + '\n';
}
