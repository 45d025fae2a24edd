#pragma once
// The system's own font configuration, where it has one apart from Qt (fontconfig on Linux).

// Parses the configuration and maps the font caches, as the font database's first use would.
// Safe on any thread; the second and later calls cost nothing.
void loadFontConfiguration();
