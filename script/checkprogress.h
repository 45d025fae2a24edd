#pragma once
// How far a check has come, for whoever shows it from another thread (the command line's progress
// line, the editor's progress window), and the way to stop it. The check itself updates it.

#include <QString>

#include <atomic>
#include <mutex>

namespace script {

class CheckProgress
{
public:
    struct State {
        int filesDone = 0;
        int files = 0;        // the files to read, as far as they are known
        QString file;         // the file being read, as the check names it
        qint64 fileRead = 0;  // its bytes read so far
        qint64 fileBytes = 0; // its size
    };

    void addFiles(int files);
    void startFile(const QString &file);
    // False once the check is to stop.
    bool readBytes(qint64 read, qint64 size);
    void fileDone();
    State state() const;

    // Asks the check to stop at the next file or the next piece read. Thread-safe.
    void stop() { m_stopped = true; }
    bool stopped() const { return m_stopped; }

private:
    mutable std::mutex m_mutex; // guards m_state
    State m_state;
    std::atomic<bool> m_stopped{false};
};

} // namespace script
