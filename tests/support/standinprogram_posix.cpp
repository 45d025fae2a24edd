#include "standinprogram.h"

QByteArray standInProgram(const QString &marker)
{
    return "#!/bin/sh\necho \"$0\" > '" + marker.toUtf8() + "'\n";
}
