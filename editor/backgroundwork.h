#pragma once
// Work that must not freeze the window (checking a long script, reading the files its #call lines
// name) runs on a thread of its own while the program keeps drawing itself. The user's input waits
// meanwhile, as it does for an open, until a progress window shows after about a second; its 取消
// gives the work up at once. Given-up work is told to stop and left to end on its own: this object
// waits for whatever still runs when it goes, before the program ends.

#include "script/checkprogress.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

class QWidget;

class BackgroundWork : public QObject
{
public:
    explicit BackgroundWork(QObject *parent) : QObject(parent) {}
    ~BackgroundWork() override;

    struct Texts {
        QString title; // the progress window's
        QString text;
    };

    // Runs `work` on another thread and returns true once it is done, or false when the user gave it
    // up (or the program is ending). `work` must own what it uses (captured by value or by shared
    // pointer) and should stop early once `progress` says so. `window` is the progress window's parent.
    bool run(QWidget *window, const Texts &texts, std::shared_ptr<script::CheckProgress> progress,
             std::function<void()> work, std::chrono::milliseconds showProgressAfter = std::chrono::seconds(1));

private:
    struct Job {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
        std::shared_ptr<script::CheckProgress> progress;
    };
    void joinFinished();

    std::vector<Job> m_jobs;
};
