#include "catalogue/categorywindow.h"

#include "catalogue/catalogueentry.h"
#include "core/buttonname.h"
#include "core/captionfit.h"
#include "core/modalwindow.h"
#include "core/scripttarget.h"
#include "core/tabletext.h"
#include "core/wrappingbutton.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPointer>

namespace {

// While a category window is open every other window of the program takes no input; each gets back
// the enabled state it had before, so a window that was already disabled stays so.
class OtherWindowsDisabled
{
public:
    explicit OtherWindowsDisabled(const QWidget *modal)
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            const Qt::WindowType type = window->windowType();
            if (window == modal || !window->isVisible() || (type != Qt::Window && type != Qt::Dialog))
                continue; // menus and tool tips are not windows the user works in
            m_windows.append({window, window->isEnabled()});
            window->setEnabled(false);
        }
    }
    ~OtherWindowsDisabled() { restore(); }
    OtherWindowsDisabled(const OtherWindowsDisabled &) = delete;
    OtherWindowsDisabled &operator=(const OtherWindowsDisabled &) = delete;

    void restore()
    {
        for (const auto &[window, wasEnabled] : m_windows) {
            if (window)
                window->setEnabled(wasEnabled);
        }
        m_windows.clear();
    }

private:
    struct Disabled {
        QPointer<QWidget> window;
        bool wasEnabled;
    };
    QList<Disabled> m_windows;
};

void addDecorations(QDialog &window, const CommandCategory &category)
{
    for (const Decoration &decoration : category.decorations) {
        QWidget *control = decoration.kind == Decoration::Kind::GroupBox
            ? static_cast<QWidget *>(new QGroupBox(fromTable(decoration.caption), &window))
            : new QLabel(captionText(decoration.caption), &window);
        control->setObjectName(fromTable(decoration.name));
        control->setGeometry(decoration.place);
    }
}

void addButtons(QDialog &window, const CommandCategory &category, ScriptTarget &target)
{
    // The boxes belong to the main window; a click after it has gone does nothing.
    const QPointer<ScriptTarget> boxes(&target);
    for (const CatalogueEntry &entry : category.entries) {
        // Made after the decorations, so a button lies above the group box that frames it.
        auto *button = new WrappingButton(captionText(entry.caption), &window);
        button->setObjectName(buttonName(entry.number));
        button->setGeometry(entry.place);
        // A Song face at 12 px: its lines are tight enough for two-line captions in 32-pixel buttons.
        button->setFont(layoutFont("宋体", 12));
        fitCaption(button);
        if (entry.isInert()) {
            button->setEnabled(false);
            continue;
        }
        QObject::connect(button, &QPushButton::clicked, button, [&entry, boxes] {
            if (boxes)
                applyEntry(entry, *boxes);
        });
    }
}

} // namespace

void openCategory(const CommandCategory &category, ScriptTarget &target)
{
    // No parent: the window belongs to no other window; modality alone keeps the main window still.
    auto *window = new QDialog;
    prepareModalWindow(*window, fromTable(category.title), {category.outerWidth, category.outerHeight});
    addDecorations(*window, category);
    addButtons(*window, category, target);
    // The window's "created" step has nothing to do.

    OtherWindowsDisabled others(window);
    // Given back before the window goes, so the main window is the one activated after it.
    QObject::connect(window, &QDialog::finished, window, [&others] { others.restore(); });
    runModalWindow(window);
}

void applyEntry(const CatalogueEntry &entry, ScriptTarget &target)
{
    for (int i = 0; i < entry.snippetCount(); ++i)
        target.appendSnippet(fromTable(entry.snippets[i]));
    if (entry.explanation)
        target.showExplanation(fromTable(*entry.explanation));
}
