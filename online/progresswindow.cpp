#include "online/progresswindow.h"

#include "core/modalwindow.h"
#include "online/updatecompletion.h"
#include "online/updateprogress.h"
#include "online/updatesession.h"
#include "online/updatewindowicon.h"

#include <QApplication>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {

struct Layout {
    QSize window{428, 81};
    QRect bar{8, 8, 408, 16};
    QRect cancel{136, 24, 128, 24};
    int timerMs = 1000;
};
constexpr Layout kWindowLayout;

} // namespace

ProgressWindow::ProgressWindow(UpdateSession &session, QString baseAddress, const UpdateCompletion &completion,
                               QWidget *parent)
    : QDialog(parent), m_session(session), m_baseAddress(std::move(baseAddress)), m_bar(new QProgressBar(this)), m_cancel(new QPushButton(this)), m_timer(new QTimer(this))
{
    prepareModalWindow(*this, QStringLiteral("自动更新"), kWindowLayout.window);
    setWindowIcon(updateWindowIcon());

    m_bar->setObjectName(QStringLiteral("进度条1"));
    m_bar->setGeometry(kWindowLayout.bar);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);

    m_cancel->setObjectName(QStringLiteral("取消更新"));
    m_cancel->setText(QStringLiteral("取消更新"));
    m_cancel->setGeometry(kWindowLayout.cancel);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::cancelUpdate);

    m_timer->setObjectName(QStringLiteral("时钟"));
    m_timer->setInterval(kWindowLayout.timerMs);
    connect(m_timer, &QTimer::timeout, this, &ProgressWindow::onProgressTimer);
    m_timer->start();

    connect(&completion, &UpdateCompletion::settled, this, [this](bool complete) {
        if (complete)
            m_bar->setValue(100);
        accept();
    });
    startUpdateDownload();
}

void ProgressWindow::startUpdateDownload()
{
    UpdateTask &task = m_session.task();
    // The folder where the program works, as the system writes it (C:\... on Windows).
    const std::string folder = QDir::toNativeSeparators(QDir::currentPath()).toStdString();
    applyUpdateValues(task, m_baseAddress.toStdString(), folder, m_session.eventRoutine());
    m_session.handle().add(task); // a busy handle refuses: the bar then shows the running task
}

void ProgressWindow::onProgressTimer()
{
    // Once the task has left the handle the bar keeps what it showed, or shows the whole file arrived.
    if (!m_session.handle().holdsTask()) {
        if (m_session.downloadComplete())
            m_bar->setValue(100);
        return;
    }
    m_bar->setValue(progressPercent(double(m_session.handle().doneLength()), m_session.totalSize()));
}

void ProgressWindow::cancelUpdate()
{
    // Stops the task (it then ends in silence) and closes the window; no process is ended by name.
    m_session.handle().destroy();
    reject();
}

void openProgressWindow(UpdateSession &session, const QString &baseAddress, const UpdateCompletion &completion)
{
    ProgressWindow window(session, baseAddress, completion);
    window.exec();
}
