#include "editor/threadwork.h"

#include <QMetaObject>

ThreadWork::~ThreadWork()
{
    for (Job &job : m_jobs) {
        job.progress->stop();
        job.thread.join();
    }
}

void ThreadWork::joinEnded()
{
    std::erase_if(m_jobs, [](Job &job) {
        if (!*job.ended)
            return false;
        job.thread.join();
        return true;
    });
}

void ThreadWork::start(std::shared_ptr<script::CheckProgress> progress, std::function<void()> work,
                       std::function<void()> done)
{
    joinEnded();
    auto ended = std::make_shared<std::atomic<bool>>(false);
    auto givenUp = std::make_shared<std::atomic<bool>>(false);
    ++m_running;
    // The report is posted to this object: should it go first, Qt drops the report with it.
    const auto report = [this, givenUp, done = std::move(done)] {
        --m_running;
        if (!*givenUp)
            done();
    };
    m_jobs.push_back({std::thread([this, work = std::move(work), report, ended] {
                          work();
                          QMetaObject::invokeMethod(this, report, Qt::QueuedConnection);
                          *ended = true;
                      }),
                      ended, givenUp, std::move(progress)});
}

void ThreadWork::giveUp()
{
    for (Job &job : m_jobs) {
        if (*job.ended || *job.givenUp)
            continue;
        *job.givenUp = true;
        job.progress->stop();
    }
}
