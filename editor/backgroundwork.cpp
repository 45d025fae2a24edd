#include "editor/backgroundwork.h"

#include "core/workprogresswindow.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {

// How often the waiting side looks whether the work is done: the work's thread never touches the
// GUI's objects, which may be gone by the time a given-up work ends.
constexpr auto kLookEvery = std::chrono::milliseconds(15);
// What the loop returns when the waiting itself wakes it.
constexpr int kWake = 1;

} // namespace

BackgroundWork::~BackgroundWork()
{
    for (Job &job : m_jobs) {
        job.progress->stop();
        job.thread.join();
    }
}

void BackgroundWork::joinFinished()
{
    std::erase_if(m_jobs, [](Job &job) {
        if (!*job.done)
            return false;
        job.thread.join();
        return true;
    });
}

bool BackgroundWork::run(QWidget *window, const Texts &texts, std::shared_ptr<script::CheckProgress> progress,
                         std::function<void()> work, std::chrono::milliseconds showProgressAfter)
{
    joinFinished();
    auto done = std::make_shared<std::atomic<bool>>(false);
    m_jobs.push_back({std::thread([work = std::move(work), done] {
                          work();
                          *done = true;
                      }),
                      done, progress});

    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    std::unique_ptr<WorkProgressWindow> progressWindow;
    QTimer look;
    look.setInterval(kLookEvery);
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (*done || (!progressWindow && std::chrono::milliseconds(clock.elapsed()) >= showProgressAfter))
            loop.exit(kWake);
    });
    look.start();
    bool givenUp = false;
    while (!*done && !givenUp) {
        if (!progressWindow && std::chrono::milliseconds(clock.elapsed()) >= showProgressAfter) {
            progressWindow = std::make_unique<WorkProgressWindow>(texts.title, texts.text, window);
            progressWindow->setBusy();
            QObject::connect(progressWindow.get(), &WorkProgressWindow::cancelled, &loop, [&] {
                givenUp = true;
                loop.exit(kWake);
            });
            progressWindow->show();
        }
        // Until the progress window shows, the user's input waits, as it would for quick work.
        // Anything but our own wake-up is the program ending: the work is given up.
        if (loop.exec(progressWindow ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents) != kWake)
            givenUp = true;
    }
    if (progressWindow) {
        progressWindow->disconnect(&loop);
        progressWindow->hide();
    }
    if (givenUp)
        progress->stop();
    return !givenUp;
}
