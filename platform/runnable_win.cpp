#include "platform/runnable.h"

// The .exe name is all Windows needs.
bool makeRunnable(const QString &) { return true; }
