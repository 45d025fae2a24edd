#pragma once
// The program's one lasting window: the script box, the explanation box, the labels that open the
// category windows, the keyword buttons and the menu bar. Each behaviour lives in a collaborator;
// this class lays the window out and wires it.

#include "core/site.h"

#include <QMainWindow>

namespace script {
class Vocabulary;
}

class ClockDisplay;
class EditActions;
class EncodingChoice;
class HyperlinkBox;
class LowerCaseBox;
class NoticeTicker;
class PressLabel;
class ScriptBox;
class ScriptFileActions;
class ScriptTarget;

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // `site` names the window's web site in its title, its messages and the banner's link.
    explicit MainWindow(Site site, QWidget *parent = nullptr);

    // The notice ticker starts with `notice`, linked to the site.
    void startNoticeTicker(const QString &notice);
    // "欢迎使用本软件 ...": OK alone; returns when the user has closed it.
    void showWelcomeMessage();
    void showSite();
    const Site &site() const { return m_site; }

    ScriptBox *scriptBox() const { return m_scriptBox; }
    LowerCaseBox *explanationBox() const { return m_explanationBox; }
    ScriptFileActions *fileActions() const { return m_fileActions; }
    EditActions *editActions() const { return m_editActions; }
    // The words of the script language that the script box colours, completes and explains.
    void setVocabulary(script::Vocabulary vocabulary);
    // The two boxes as the catalogue reaches them.
    ScriptTarget *scriptTarget() const { return m_scriptTarget; }
    PressLabel *label(QStringView name) const;
    HyperlinkBox *ticker() const { return m_tickerBox; }
    ClockDisplay *clock() const { return m_clock; }

signals:
    void categoryRequested(int index); // 0..5: the six opening labels, left button
    void aboutRequested();
    void authorRequested();
    void historyRequested();
    void onlineUpdateRequested();
    void quitRequested();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createMenus();
    void createControls(QWidget *client);

    const Site m_site;
    ScriptBox *m_scriptBox = nullptr;
    LowerCaseBox *m_explanationBox = nullptr;
    ScriptFileActions *m_fileActions = nullptr;
    EditActions *m_editActions = nullptr;
    EncodingChoice *m_encodingChoice = nullptr;
    ScriptTarget *m_scriptTarget = nullptr;
    HyperlinkBox *m_tickerBox = nullptr;
    NoticeTicker *m_ticker = nullptr;
    ClockDisplay *m_clock = nullptr;
};
