#include "app/startup.h"

#include "app/commandline.h"
#include "app/lifecycle.h"
#include "app/skin.h"
#include "app/windowwiring.h"
#include "core/presslabel.h"
#include "core/version.h"
#include "editor/mainwindow.h"
#include "editor/scriptfileactions.h"
#include "online/servertext.h"
#include "online/updatesession.h"
#include "platform/filenames.h"
#include "platform/fontwarmup.h"
#include "platform/qttranslations.h"
#include "platform/windowframe.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QTimer>
#include <QTranslator>

#include <future>

namespace {

// The main window's "created" step: the version check, which may end the program, then the notice
// ticker. The skin was applied before the window was built, so that its fonts are set once.
void onMainWindowCreated(MainWindow &window, const StartupTexts &texts, const OpenProgressWindow &openProgressWindow)
{
    if (runStartupVersionCheck(window.label(u"标签4"), texts.version, window.site().baseAddress, openProgressWindow)
        == CheckOutcome::ProgramEnds) {
        endAfterVersionCheck(&window);
        return;
    }
    window.startNoticeTicker(texts.notice.text);
}

// Runs `step` once `window` has drawn itself for the first time, so that nothing built meanwhile
// delays the first sight of it.
void afterFirstPaint(QWidget *window, std::function<void()> step)
{
    class FirstPaint : public QObject
    {
    public:
        FirstPaint(QWidget *window, std::function<void()> step) : QObject(window), m_step(std::move(step)) {}
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint && m_step) {
                QTimer::singleShot(0, parent(), std::exchange(m_step, {}));
                deleteLater();
            }
            return false;
        }

    private:
        std::function<void()> m_step;
    };
    window->installEventFilter(new FirstPaint(window, std::move(step)));
}

} // namespace

int startProgram(int argc, char *argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("燧川脚本编辑器"));
    QCoreApplication::setApplicationVersion(QLatin1StringView(CURRENT_VERSION));
    CommandLine commandLine;
    {
        // --help and --version need no display: read the command line before the GUI starts.
        QCoreApplication console(argc, argv);
        commandLine = parseCommandLine(console, commandLineArguments(argc, argv));
    }
    if (!commandLine.ok)
        return commandLine.exitCode;
    // Begun before the application connects to the display, which is mostly waiting.
    FontWarmUp fontWarmUp;
    QApplication app(argc, argv);
    fontWarmUp.applicationStands();
    // Both server texts at once, while the window is being built: a server that never answers
    // delays the start by one time-out, not two, and a quick one costs next to nothing. Started once
    // the application stands: the transfer library is loaded with it, and two threads loading
    // libraries at once wait for each other.
    std::future<StartupTexts> serverTexts = std::async(std::launch::async, fetchStartupTexts,
                                                       commandLine.site.baseAddress);
    // The dialogs' own buttons ("确定", "取消", ...) in Chinese, like every other text of the program.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     qtTranslationsFolder()))
        QCoreApplication::installTranslator(&qtTexts);
    // A script named on the command line is relative to where the user started us.
    const QString scriptPath = commandLine.scriptPath.isEmpty() ? QString() : absoluteFilePath(commandLine.scriptPath);

    // The program works in its own folder, however it was started: the update lands there.
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    initGlobals();
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &exitCleanup);

    // Closing a message box shown while the main window is still hidden must not end the program.
    app.setQuitOnLastWindowClosed(false);
    applySkin(kSkinInUse);
    QPointer<MainWindow> window = new MainWindow(commandLine.site);
    fontWarmUp.finish(); // long done: the window's first text waited for the font database
    UpdateCompletion &completion = connectUpdateCompletion(window, updateSession());
    connectMainWindow(window, updateSession(), completion);
    onMainWindowCreated(*window, serverTexts.get(), progressWindowOpener(window, updateSession(), completion));
    int code = 0;
    if (!programIsEnding() && window) {
        centreOnPrimaryScreen(window);
        afterFirstPaint(window, [window, scriptPath] {
            if (!window)
                return;
            window->showWelcomeMessage();
            if (window && !scriptPath.isEmpty())
                window->fileActions()->openScriptFile(scriptPath);
        });
        window->show();
        app.setQuitOnLastWindowClosed(true);
        code = app.exec();
    }
    exitCleanup();
    delete window.data();
    return programIsEnding() ? code : 0;
}
