#pragma once
// The window of work that takes a while (opening a long script): what is being done, how far it
// has come, and a 取消 button. Modal for the whole program while it is shown, so that nothing else
// happens meanwhile; closing it is cancelling. When to show it is the worker's business.

#include <QDialog>

class QLabel;
class QProgressBar;

class WorkProgressWindow : public QDialog
{
    Q_OBJECT
public:
    WorkProgressWindow(const QString &title, const QString &text, QWidget *parent);

    // How far the work has come, from 0 to 1.
    void setFraction(double fraction);
    // For work that cannot tell how far it has come: the bar moves without a measure.
    void setBusy();

signals:
    void cancelled();

private:
    QProgressBar *m_bar;
};
