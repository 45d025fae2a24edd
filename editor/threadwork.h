#pragma once
// Work that runs on a thread of its own while a window stays fully usable (reading a server folder,
// finding a text in it): unlike BackgroundWork nothing waits for it, and whoever started it is told
// on its own thread when it ends. Given-up work is told to stop and is not reported; this object
// waits for whatever still runs when it goes.

#include "script/checkprogress.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class ThreadWork : public QObject
{
public:
    explicit ThreadWork(QObject *parent) : QObject(parent) {}
    ~ThreadWork() override;

    // Runs `work` on another thread, then `done` on this object's thread, unless the work was given
    // up meanwhile. `work` must own what it uses and should stop early once `progress` says so.
    void start(std::shared_ptr<script::CheckProgress> progress, std::function<void()> work, std::function<void()> done);
    // Gives up every work still running: each is told to stop, and its `done` is not called.
    void giveUp();
    bool running() const { return m_running > 0; }

private:
    struct Job {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> ended;
        std::shared_ptr<std::atomic<bool>> givenUp;
        std::shared_ptr<script::CheckProgress> progress;
    };
    void joinEnded();

    std::vector<Job> m_jobs;
    int m_running = 0;
};
