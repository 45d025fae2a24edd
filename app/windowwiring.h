#pragma once
// Connects the main window to the windows and services it opens: the menu's windows, the category
// windows, the version checks and the update download.

#include "online/versioncheck.h"

class MainWindow;
class UpdateCompletion;
class UpdateSession;

// What follows the end of a download of `session`: made once, owned by the session. The program
// ends for the new version only once an unsaved script in `window` has been saved or given up.
UpdateCompletion &connectUpdateCompletion(MainWindow *window, UpdateSession &session);

// "马上更新" in the update prompt: the progress window, fetching from the window's site.
OpenProgressWindow progressWindowOpener(MainWindow *window, UpdateSession &session, UpdateCompletion &completion);

// A version check's answer ends the program, once an unsaved script has been saved or given up.
void endAfterVersionCheck(MainWindow *window);

// The six opening labels of `window` open their category windows over its two boxes.
void openCategoriesFromLabels(MainWindow &window);

void connectMainWindow(MainWindow *window, UpdateSession &session, UpdateCompletion &completion);
