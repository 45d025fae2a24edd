#include "editor/clockdisplay.h"

#include "core/captionfit.h"
#include "editor/clocktext.h"

#include <QLabel>
#include <QTimer>

ClockDisplay::ClockDisplay(QLabel *label7) : QObject(label7), m_label(label7), m_timer(new QTimer(this))
{
    // The label's font is fitted to the clock's longest text once, so that no moment of the year is
    // cut, whatever the system's Song face measures.
    label7->setText(clockText(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))));
    fitCaption(label7);
    label7->clear();
    m_timer->setObjectName(QStringLiteral("时钟2"));
    connect(m_timer, &QTimer::timeout, this, &ClockDisplay::onClockTimer);
    m_timer->start(1000);
}

void ClockDisplay::onClockTimer() { m_label->setText(clockText(QDateTime::currentDateTime())); }
