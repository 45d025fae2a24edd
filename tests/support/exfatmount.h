#pragma once
// An exFAT file system mounted for one test, as on a USB stick: no hard links and no unnamed files.
// Made in an image file (exfatprogs) and mounted through FUSE (exfat-fuse) on a loop device. Needs
// root; where mounting is refused, isMounted() is false and reason() says why.

#include <QString>
#include <QTemporaryDir>

class ExfatMount
{
public:
    explicit ExfatMount(qint64 sizeBytes);
    ~ExfatMount();
    ExfatMount(const ExfatMount &) = delete;
    ExfatMount &operator=(const ExfatMount &) = delete;

    bool isMounted() const { return m_mounted; }
    QString reason() const { return m_reason; }
    QString path() const { return m_dir.path(); }

private:
    bool run(const QString &program, const QStringList &arguments, QString *output = nullptr);

    QTemporaryDir m_image;
    QTemporaryDir m_dir;
    QString m_device;
    bool m_mounted = false;
    QString m_reason;
};
