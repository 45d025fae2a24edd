// Linked into every test program: the user's choices it remembers go to a folder of its own, made
// anew for each run and removed at its end. Never the user's own settings, and never those of a test
// running beside it (under Wine all programs share one registry).
#include <QCoreApplication>
#include <QSettings>
#include <QTemporaryDir>

namespace {

void keepSettingsApart()
{
    static QTemporaryDir folder;
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder.path());
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(keepSettingsApart)
