#include "platform/filedialogs.h"

bool systemFileDialogs() { return true; }
