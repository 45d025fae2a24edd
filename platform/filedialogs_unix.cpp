#include "platform/filedialogs.h"

// Desktop portals and GTK dialogs differ from one desktop to the next; Qt's own is the same everywhere.
bool systemFileDialogs() { return false; }
