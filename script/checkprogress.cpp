#include "script/checkprogress.h"

namespace script {

void CheckProgress::addFiles(int files)
{
    const std::lock_guard lock(m_mutex);
    m_state.files += files;
}

void CheckProgress::startFile(const QString &file)
{
    const std::lock_guard lock(m_mutex);
    m_state.file = file;
    m_state.fileRead = 0;
    m_state.fileBytes = 0;
}

bool CheckProgress::readBytes(qint64 read, qint64 size)
{
    const std::lock_guard lock(m_mutex);
    m_state.fileRead = read;
    m_state.fileBytes = size;
    return !m_stopped;
}

void CheckProgress::fileDone()
{
    const std::lock_guard lock(m_mutex);
    ++m_state.filesDone;
    m_state.file.clear();
    m_state.fileRead = m_state.fileBytes = 0;
}

CheckProgress::State CheckProgress::state() const
{
    const std::lock_guard lock(m_mutex);
    return m_state;
}

} // namespace script
