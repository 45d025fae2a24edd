#include "app/windowwiring.h"

#include "app/lifecycle.h"
#include "app/scriptvocabulary.h"
#include "catalogue/catalogue.h"
#include "catalogue/categorywindow.h"
#include "editor/aboutwindow.h"
#include "editor/authorwindow.h"
#include "editor/historywindow.h"
#include "editor/mainwindow.h"
#include "editor/scriptfileactions.h"
#include "online/onlineupdatewindow.h"
#include "online/progresswindow.h"
#include "online/updatecompletion.h"
#include "online/updatesession.h"

#include <QPointer>

namespace {

// The program ends for an update only once an unsaved script has been saved or given up.
bool mayEnd(const QPointer<MainWindow> &window)
{
    return !window || window->fileActions()->confirmLeavingChanges();
}

} // namespace

UpdateCompletion &connectUpdateCompletion(MainWindow *window, UpdateSession &session)
{
    const QPointer<MainWindow> guarded(window);
    return *new UpdateCompletion(session, {[guarded] { return mayEnd(guarded); }, [] { endProgram(0); }, {}},
                                 &session);
}

OpenProgressWindow progressWindowOpener(MainWindow *window, UpdateSession &session, UpdateCompletion &completion)
{
    return [baseAddress = window->site().baseAddress, &session, &completion] {
        openProgressWindow(session, baseAddress, completion);
    };
}

void endAfterVersionCheck(MainWindow *window)
{
    if (mayEnd(window))
        endProgram(0);
}

void openCategoriesFromLabels(MainWindow &window)
{
    QObject::connect(&window, &MainWindow::categoryRequested, &window, [&window](int index) {
        openCategory(kCatalogue.at(size_t(index)), *window.scriptTarget());
    });
}

void connectMainWindow(MainWindow *window, UpdateSession &session, UpdateCompletion &completion)
{
    const Site &site = window->site();
    window->setVocabulary(programVocabulary());
    QObject::connect(window, &MainWindow::quitRequested, window, [window] { quitProgram(window); });
    QObject::connect(window, &MainWindow::aboutRequested, window, [window, host = site.host] {
        openAboutWindow(window, host);
    });
    QObject::connect(window, &MainWindow::authorRequested, window, [window, host = site.host] {
        openAuthorWindow(window, host);
    });
    QObject::connect(window, &MainWindow::historyRequested, window, [window, domain = site.domain] {
        openHistoryWindow(window, domain);
    });
    openCategoriesFromLabels(*window);
    QObject::connect(window, &MainWindow::onlineUpdateRequested, window, [window, &session, &completion] {
        const CheckOutcome outcome = openOnlineUpdateWindow(window->site().baseAddress,
                                                            progressWindowOpener(window, session, completion));
        if (outcome == CheckOutcome::ProgramEnds)
            endAfterVersionCheck(window);
    });
}
