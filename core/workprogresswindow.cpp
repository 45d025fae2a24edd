#include "core/workprogresswindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kSteps = 1000;
}

WorkProgressWindow::WorkProgressWindow(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent), m_bar(new QProgressBar(this))
{
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::ApplicationModal);
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("说明"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    m_bar->setRange(0, kSteps);
    auto *cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("取消"));
    cancel->setAutoDefault(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_bar);
    layout->addWidget(cancel, 0, Qt::AlignRight);
    setMinimumWidth(360);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(this, &QDialog::rejected, this, &WorkProgressWindow::cancelled);
}

void WorkProgressWindow::setFraction(double fraction)
{
    m_bar->setValue(int(std::clamp(fraction, 0.0, 1.0) * kSteps));
}

void WorkProgressWindow::setBusy()
{
    m_bar->setRange(0, 0);
}
