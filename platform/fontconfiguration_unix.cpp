#include "platform/fontconfiguration.h"

#include <fontconfig/fontconfig.h>

void loadFontConfiguration() { FcInit(); }
