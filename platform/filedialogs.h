#pragma once
// Which open and save dialogs the program shows: on Windows the system's own, with the Quick Access,
// Desktop and recent folders users know; elsewhere Qt's own, which looks the same on every desktop.

// Whether the file dialogs are the system's own.
bool systemFileDialogs();
