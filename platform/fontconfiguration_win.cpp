#include "platform/fontconfiguration.h"

// Windows keeps its font list in the system: there is nothing to read ahead.
void loadFontConfiguration() {}
