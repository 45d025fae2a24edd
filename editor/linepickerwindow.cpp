#include "editor/linepickerwindow.h"

#include "core/modalwindow.h"
#include "editor/scriptcolours.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

#include <numeric>

namespace {

constexpr QSize kOuterSize{460, 400};

// The entries as the list shows them, each text made when it is drawn: a script with a hundred
// thousand faults opens its list at once. Filtering keeps the entries whose text (or the part of it
// meant for filtering) holds what is typed, in any case: each key looks through the texts once, and
// only through those still shown when it adds to what was typed.
class EntryModel : public QAbstractListModel
{
public:
    EntryModel(const QList<LineEntry> &entries, QObject *parent) : QAbstractListModel(parent), m_entries(entries)
    {
        showAll();
    }

    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_shown.size()); }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_shown.size())
            return {};
        const LineEntry &entry = m_entries[m_shown[index.row()]];
        // A long fault is cut at the window's edge: the pointer over it shows it whole.
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
            return entry.text;
        if (role == Qt::UserRole)
            return entry.line;
        return {};
    }

    void filter(const QString &typed)
    {
        const QString wanted = typed.toCaseFolded();
        beginResetModel();
        if (wanted.isEmpty()) {
            showAll();
        } else {
            if (m_folded.isEmpty()) {
                m_folded.reserve(m_entries.size());
                for (const LineEntry &entry : m_entries)
                    m_folded.append((entry.filtered.isEmpty() ? entry.text : entry.filtered).toCaseFolded());
            }
            if (m_wanted.isEmpty() || !wanted.contains(m_wanted))
                showAll();
            QList<qsizetype> kept;
            for (const qsizetype row : std::as_const(m_shown))
                if (m_folded[row].contains(wanted))
                    kept.append(row);
            m_shown = std::move(kept);
        }
        m_wanted = wanted;
        endResetModel();
    }

private:
    void showAll()
    {
        m_shown.resize(m_entries.size());
        std::iota(m_shown.begin(), m_shown.end(), qsizetype(0));
    }

    const QList<LineEntry> &m_entries;
    QList<QString> m_folded;  // by entry, made at the first filtering
    QList<qsizetype> m_shown; // the entries shown, by row
    QString m_wanted;         // what they hold, case-folded
};

// Up and Down in the filter field move through the list, so that the hands stay on the keys.
class ListKeys : public QObject
{
public:
    ListKeys(QLineEdit *field, QListView *list) : QObject(field), m_list(list) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown)
            return false;
        QApplication::sendEvent(m_list, event);
        return true;
    }

private:
    QListView *m_list;
};

} // namespace

int pickLine(QWidget *mainWindow, const LinePickerLayout &layout, const QList<LineEntry> &entries)
{
    auto *window = new QDialog(mainWindow);
    prepareModalWindow(*window, layout.title, kOuterSize);
    auto *column = new QVBoxLayout(window);
    auto *heading = new QLabel(layout.heading, window);
    heading->setObjectName(QStringLiteral("标题"));
    heading->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0);"));
    heading->setWordWrap(true);
    column->addWidget(heading);

    auto *filter = new QLineEdit(window);
    filter->setObjectName(QStringLiteral("筛选"));
    filter->setPlaceholderText(QStringLiteral("输入文字，只列出含有它的项"));
    filter->setVisible(layout.filterable);
    column->addWidget(filter);

    auto *shown = new EntryModel(entries, window);
    auto *list = new QListView(window);
    list->setObjectName(QStringLiteral("列表"));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setModel(shown);
    QPalette colours = list->palette();
    colours.setColor(QPalette::Highlight, QColor(kChosenEntryColour));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    list->setPalette(colours);
    list->setCurrentIndex(shown->index(0, 0));
    column->addWidget(list);

    auto *buttons = new QHBoxLayout;
    auto *go = new QPushButton(QStringLiteral("转到"), window);
    go->setObjectName(QStringLiteral("转到"));
    go->setDefault(true);
    auto *close = new QPushButton(QStringLiteral("关闭"), window);
    close->setObjectName(QStringLiteral("关闭"));
    buttons->addStretch();
    buttons->addWidget(go);
    buttons->addWidget(close);
    column->addLayout(buttons);

    int chosen = 0;
    const auto choose = [&chosen, list, window] {
        if (const QModelIndex current = list->currentIndex(); current.isValid()) {
            chosen = current.data(Qt::UserRole).toInt();
            window->accept();
        }
    };
    QObject::connect(list, &QListView::activated, window, choose);
    QObject::connect(go, &QPushButton::clicked, window, choose);
    QObject::connect(close, &QPushButton::clicked, window, &QDialog::reject);
    QObject::connect(filter, &QLineEdit::textChanged, window, [shown, list](const QString &typed) {
        shown->filter(typed);
        list->setCurrentIndex(shown->index(0, 0));
    });
    new ListKeys(filter, list);
    if (layout.filterable)
        filter->setFocus();
    else
        list->setFocus();

    runModalWindow(window);
    return chosen;
}
