#pragma once
// The system's font list, read on a second thread while the application connects to the display.
// The first text the main window measures would otherwise wait on the main thread for the font
// configuration to be parsed and every installed face to be listed: about a fifth of the start.

#include <future>
#include <thread>

class FontWarmUp
{
public:
    FontWarmUp(); // starts reading the font configuration
    ~FontWarmUp() { finish(); }
    FontWarmUp(const FontWarmUp &) = delete;
    FontWarmUp &operator=(const FontWarmUp &) = delete;

    // The application object exists: the thread may fill Qt's font database, which the main thread's
    // first use of a font then finds ready (or waits for, behind the database's own lock).
    void applicationStands() { tell(true); }

    // Waits for the thread; call it while the application object still exists. Without
    // applicationStands() before, the thread only reads the configuration.
    void finish();

private:
    void tell(bool applicationStands);

    std::promise<bool> m_application;
    bool m_told = false;
    std::thread m_thread;
};
