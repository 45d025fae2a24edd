// The script box on large scripts: opening and saving 1, 10 and 50 MB GBK scripts through the
// program's own file actions, colours on, as ratios to QPlainTextEdit::setPlainText of the same text
// in the same run; on the 10 MB script a keystroke, a keyword click, a catalogue snippet, a 100-byte
// append, scrolling to another place, and checking the script as the editor does; peak memory with
// the 50 MB script against a bare QPlainTextEdit holding it (each measured in a child process of its
// own). Single lines of 10 KB, 1 MB and 5 MB shown, coloured and typed in, per MB against a bare
// QPlainTextEdit; replace-all, its undo and redo, select-all and typing, and that undone, on 50 MB;
// the label list's filter on a script of 500,000 labels.
//
// Usage: bench_editor [--quick] [--only long-lines|big-edits|labels]
//   --quick: 1 and 10 MB only, fewer repetitions
//   --only: one of the later parts alone

#include "app/scriptvocabulary.h"
#include "catalogue/catalogue.h"
#include "catalogue/categorywindow.h"
#include "core/scripttarget.h"
#include "editor/editactions.h"
#include "editor/mainwindow.h"
#include "editor/scriptbox.h"
#include "editor/scriptfileactions.h"
#include "editor/scriptsearch.h"
#include "platform/filestore.h"
#include "platform/gbkcodec.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;

// Lines as NPC and quest scripts have them: sections, conditions, actions, dialogue with links.
constexpr const char16_t *kScriptLines[] = {
    u"[@main]",
    u"#IF",
    u"CHECKLEVEL 35",
    u"CHECKITEM 屠龙 1",
    u"checkgold 100000",
    u"#ACT",
    u"TAKE 金币 100000",
    u"GIVE 金创药(小量) 10",
    u"MAPMOVE 3 330 330",
    u"SENDMSG 6 恭喜你获得了本次活动的奖励，请到盟重土城领取！",
    u"goto @next_step",
    u"#ELSEACT",
    u"break",
    u"#SAY",
    u"欢迎来到盟重土城，勇士！我是这里的传送员，可以把你送到任何地方。\\",
    u"<传送到比奇城/@bq>  <传送到沃玛寺庙/@wm>  <离开/@exit>\\",
    u"你的等级还不够，等你到了<$USERNAME>三十五级再来找我吧。",
    u";这一段检查玩家背包里有没有足够的空位",
    u"MOV D1 100",
    u"INC N1 1",
    u"[@exit]",
    u"",
};

QByteArray makeScript(qsizetype size)
{
    QList<QByteArray> lines;
    for (const char16_t *line : kScriptLines)
        lines << gbk::encode(QStringView(line)) + "\r\n";
    QRandomGenerator random(20240611); // the same script in every run
    QByteArray script;
    script.reserve(size + 256);
    while (script.size() < size)
        script += lines[random.bounded(int(lines.size()))];
    return script;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Handles what the call left pending (layout, painting) so that it counts as part of the call.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times `measured` with what it left pending, after handling what was pending before it.
double timedMs(const std::function<void()> &measured)
{
    settle();
    const auto start = Clock::now();
    measured();
    settle();
    return msSince(start);
}

double medianMs(int repetitions, const std::function<void()> &measured)
{
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i)
        times.push_back(timedMs(measured));
    return median(times);
}

double processorMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Medians of the wall time and of this process's processor time, which holds better while other
// programs share the machine. Both include what the call left pending.
struct Times {
    double wallMs;
    double processorMs;
};

Times medianTimes(int repetitions, const std::function<void()> &measured)
{
    std::vector<double> wall, processor;
    for (int i = 0; i < repetitions; ++i) {
        settle();
        const auto start = Clock::now();
        const double startProcessor = processorMs();
        measured();
        settle();
        wall.push_back(msSince(start));
        processor.push_back(processorMs() - startProcessor);
    }
    return {median(wall), median(processor)};
}

QByteArray shown(Times times)
{
    return QStringLiteral("%1 ms (processor %2 ms)").arg(times.wallMs, 0, 'f', 3).arg(times.processorMs, 0, 'f', 3).toUtf8();
}

// The reference: a plain QPlainTextEdit shown like the script box, with its font and wrapping.
std::unique_ptr<QPlainTextEdit> makeReferenceBox(const ScriptBox &like)
{
    auto box = std::make_unique<QPlainTextEdit>();
    box->setFont(like.font());
    box->setLineWrapMode(like.lineWrapMode());
    box->setHorizontalScrollBarPolicy(like.horizontalScrollBarPolicy());
    box->setVerticalScrollBarPolicy(like.verticalScrollBarPolicy());
    box->resize(like.size());
    box->show();
    return box;
}

// The main window as the program builds it, colours on whatever the user's choice.
std::unique_ptr<MainWindow> makeMainWindow()
{
    auto window = std::make_unique<MainWindow>(defaultSite());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setVocabulary(programVocabulary());
    window->scriptBox()->setColouring(true);
    window->show();
    return window;
}

// Whether the line at the top of the view has its colours, as a sanity check of the figures.
bool topLineColoured(ScriptBox &box)
{
    for (QTextBlock block = box.document()->findBlockByNumber(box.verticalScrollBar()->value()); block.isValid();
         block = block.next()) {
        if (!block.text().isEmpty())
            return !block.layout()->formats().isEmpty();
    }
    return false;
}

// One key typed at the caret, delivered as the window system delivers it.
void typeKey(QWidget *target, char letter)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QChar(letter)));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (letter - 'a'), Qt::NoModifier, QString(QChar(letter)));
    QApplication::sendEvent(target, &release);
}

// Peak resident memory of a child process running this program with `arguments`, in MB. The child
// reports its own high-water mark: getrusage would count the parent's memory as well, which the
// child shares until it runs its own image.
double childPeakMb(const QStringList &arguments)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        return 0;
    return child.readAllStandardOutput().trimmed().toDouble() / 1024;
}

// This process's peak resident memory in KB (VmHWM), for the parent to read.
void printPeakMemory()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            std::printf("%s\n", line.mid(6).trimmed().split(' ').constFirst().constData());
    }
}

// The child side of childPeakMb: holds the script in a bare box or opens it in the main window.
int holdScript(const QString &how, const QString &path)
{
    if (how == u"bare") {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        std::unique_ptr<QPlainTextEdit> box;
        {
            // A box set up like the script box (a shown box whose scroll bars come and go lays
            // out every line to learn the widest, which takes twice the memory).
            const auto window = std::make_unique<MainWindow>(defaultSite());
            box = makeReferenceBox(*window->scriptBox());
        }
        box->setPlainText(gbk::decode(file.readAll()));
        settle();
        printPeakMemory();
        return box->document()->isEmpty() ? 1 : 0;
    }
    auto window = makeMainWindow();
    const bool opened = window->fileActions()->openScriptFile(path);
    settle();
    printPeakMemory();
    return opened ? 0 : 1;
}

void benchmarkSize(int megabytes, int repetitions, const QString &folder, bool withClicks)
{
    const QString path = folder + QStringLiteral("/script-%1mb.txt").arg(megabytes);
    const QByteArray bytes = makeScript(qsizetype(megabytes) * 1024 * 1024);
    if (!writeFileAtomically(path, bytes).isEmpty()) {
        std::printf("cannot write %s\n", qPrintable(path));
        return;
    }
    const QString text = gbk::decode(bytes);
    // What the box holds and a save writes: the same script with capitals made small.
    const QString lowered = gbk::decode(bytes, gbk::Case::LowerAscii);

    // The reference and the program's own open and save take turns, so that a change in the
    // machine's load between them shows in both; each ratio is taken within one repetition.
    const QString savedPath = folder + QStringLiteral("/saved-%1mb.txt").arg(megabytes);
    std::unique_ptr<MainWindow> window = makeMainWindow();
    std::vector<double> setPlainTextTimes, openTimes, saveTimes, openRatios, saveRatios;
    for (int i = 0; i < repetitions; ++i) {
        std::unique_ptr<QPlainTextEdit> reference = makeReferenceBox(*window->scriptBox());
        const double referenceMs = timedMs([&] { reference->setPlainText(text); });
        reference.reset();
        window = makeMainWindow();
        const double openMs = timedMs([&] { window->fileActions()->openScriptFile(path); });
        const double saveMs = timedMs([&] { window->fileActions()->saveScriptFile(savedPath); });
        setPlainTextTimes.push_back(referenceMs);
        openTimes.push_back(openMs);
        saveTimes.push_back(saveMs);
        openRatios.push_back(openMs / referenceMs);
        saveRatios.push_back(saveMs / referenceMs);
    }
    if (window->scriptBox()->scriptText() != lowered)
        std::printf("  warning: the opened script differs from the file\n");
    if (!topLineColoured(*window->scriptBox()))
        std::printf("  warning: the lines on screen were not coloured\n");
    if (readUpToFirstZero(savedPath).bytes != gbk::encode(lowered))
        std::printf("  warning: the saved file differs from the opened one\n");
    QFile::remove(savedPath);

    std::printf("%3d MB  setPlainText %8.1f ms   open, colours on %8.1f ms = %.2fx   save %7.1f ms = %.2fx\n", megabytes,
                median(setPlainTextTimes), median(openTimes), median(openRatios), median(saveTimes),
                median(saveRatios));

    if (withClicks) {
        ScriptBox *box = window->scriptBox();
        box->setFocus();
        // A keystroke in the middle of the view, on the script box and on a bare box holding the same.
        QTextCursor caret(box->document()->findBlockByNumber(5));
        caret.movePosition(QTextCursor::EndOfBlock);
        box->setTextCursor(caret);
        const Times key = medianTimes(20, [&] { typeKey(box, 'a'); });
        std::unique_ptr<QPlainTextEdit> reference = makeReferenceBox(*box);
        reference->setPlainText(text);
        reference->setFocus();
        QTextCursor referenceCaret(reference->document()->findBlockByNumber(5));
        referenceCaret.movePosition(QTextCursor::EndOfBlock);
        reference->setTextCursor(referenceCaret);
        const Times referenceKey = medianTimes(20, [&] { typeKey(reference.get(), 'a'); });
        reference.reset();
        std::printf("        keystroke %s; bare QPlainTextEdit %s\n", shown(key).constData(), shown(referenceKey).constData());

        // A keyword click, a catalogue click (按钮14 of the first window: four snippets, each its own
        // append) and a 100-byte append, with colours on and, for comparison, off.
        auto *button = window->findChild<QPushButton *>(QStringLiteral("按钮8"));
        const CatalogueEntry &entry = *std::ranges::find(kCatalogue[0].entries, 14, &CatalogueEntry::number);
        const QString snippet = gbk::decode(bytes.left(100)); // 100 bytes of script
        for (const bool colours : {true, false}) {
            box->setColouring(colours);
            const Times click = medianTimes(20, [&] { button->click(); });
            const Times catalogueClick = medianTimes(20, [&] { applyEntry(entry, *window->scriptTarget()); });
            const Times append = medianTimes(20, [&] { box->appendSnippet(snippet); });
            std::printf("        colours %-3s keyword click (按钮8) %s   catalogue click (按钮14) %s   append 100 bytes %s\n",
                        colours ? "on" : "off", shown(click).constData(), shown(catalogueClick).constData(),
                        shown(append).constData());
        }
        box->setColouring(true);

        // Scrolling a page into view: the lines that appear are read and coloured.
        int page = 0;
        const Times scroll = medianTimes(20, [&] {
            box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum() / 3 + 40 * ++page);
        });
        const bool coloured = topLineColoured(*box);
        std::printf("        scroll to another place %s%s\n", shown(scroll).constData(), coloured ? "" : " (warning: not coloured)");
        // 检查脚本: the check alone, and the check with its window built and shown (closed at once).
        const double checkMs = medianMs(5, [&] { window->editActions()->faults(); });
        const double windowMs = medianMs(3, [&] {
            QTimer::singleShot(0, [] {
                if (QWidget *shown = QApplication::activeModalWidget())
                    shown->close();
            });
            window->editActions()->checkScript();
        });
        std::printf("        check the script %.1f ms (%lld faults); with the list of faults shown %.1f ms\n", checkMs,
                    (long long)window->editActions()->faults().size(), windowMs);
    }
    QFile::remove(path);
}

// Above this a row's larger sizes are not measured: the time already tells that it is not linear.
constexpr double kGiveUpMs = 20000;

// A line of dialogue links `bytes` long in GBK under a label, with a few short lines around it.
QString scriptWithLongLine(qsizetype bytes)
{
    const QString unit = QStringLiteral("<传送/@去处> ");
    const qsizetype unitBytes = gbk::encode(unit).size();
    return QStringLiteral("[@main]\r\n") + unit.repeated(bytes / unitBytes)
        + QStringLiteral("\r\n#act\r\ngoto @去处\r\n[@去处]\r\n");
}

// The caret at the start of the long line (line 2), in view.
void caretInLongLine(QPlainTextEdit &box)
{
    box.setFocus();
    box.setTextCursor(QTextCursor(box.document()->findBlockByNumber(1)));
    box.ensureCursorVisible();
}

// Lines of 10 KB, 1 MB and 5 MB: shown (read, coloured, drawn), drawn again, and typed in, against a
// bare QPlainTextEdit doing the same with the same text. Figures per MB of the line.
void benchmarkLongLines(int repetitions)
{
    std::printf("single long lines of links: figures per MB of the line; colours on; bare = a plain QPlainTextEdit\n");
    bool gaveUp = false;
    for (const qsizetype bytes : {qsizetype(10 * 1024), qsizetype(1024 * 1024), qsizetype(5 * 1024 * 1024)}) {
        const double megabytes = double(bytes) / (1024 * 1024);
        if (gaveUp) {
            std::printf("  %5.2f MB  not measured\n", megabytes);
            continue;
        }
        const QString text = scriptWithLongLine(bytes);
        std::unique_ptr<MainWindow> window = makeMainWindow();
        ScriptBox *box = window->scriptBox();
        std::unique_ptr<QPlainTextEdit> bare = makeReferenceBox(*box);
        std::vector<double> bareShow, show, bareKey, key, bareDraw, draw;
        bool coloured = true;
        for (int i = 0; i < repetitions && !gaveUp; ++i) {
            bareShow.push_back(timedMs([&] { bare->setPlainText(text); }));
            show.push_back(timedMs([&] { box->setScriptText(text); }));
            coloured = coloured && !box->document()->findBlockByNumber(1).layout()->formats().isEmpty();
            caretInLongLine(*bare);
            caretInLongLine(*box);
            bareKey.push_back(timedMs([&] { typeKey(bare.get(), 'a'); }));
            key.push_back(timedMs([&] { typeKey(box, 'a'); }));
            bareDraw.push_back(timedMs([&] { bare->viewport()->repaint(); }));
            draw.push_back(timedMs([&] { box->viewport()->repaint(); }));
            gaveUp = show.back() + key.back() + draw.back() > kGiveUpMs;
        }
        const auto perMb = [megabytes](const std::vector<double> &times) { return median(times) / megabytes; };
        std::printf("  %5.2f MB  shown %8.1f ms/MB (bare %7.1f)   drawn again %8.1f ms/MB (bare %7.1f)   "
                    "a key %8.1f ms = %8.1f ms/MB (bare %7.1f ms)%s\n",
                    megabytes, perMb(show), perMb(bareShow), perMb(draw), perMb(bareDraw), median(key), perMb(key),
                    median(bareKey), coloured ? "" : "   warning: the long line has no colours");
    }
}

// Replace-all, its undo and redo, select-all and typing a letter, and that undone, on a 50 MB script
// opened in the main window; the reference is setPlainText of the same text in the same run. One
// replacement has a match in one line of fourteen (made in place), the other about one a line
// (built anew, with the progress window).
void benchmarkBigEdits(const QString &folder, int repetitions)
{
    const QString path = folder + QStringLiteral("/edits-50mb.txt");
    const QByteArray bytes = makeScript(50LL * 1024 * 1024);
    writeFileAtomically(path, bytes);
    const QString lowered = gbk::decode(bytes, gbk::Case::LowerAscii);
    struct Replacement {
        QString wanted, with, replaced;
    };
    std::vector<Replacement> replacements{{QStringLiteral("give"), QStringLiteral("take"), {}},
                                          {QStringLiteral(" "), QStringLiteral("\t"), {}}};
    for (Replacement &each : replacements)
        each.replaced = QString(lowered).replace(each.wanted, each.with);
    std::printf("big edits on 50 MB, colours on, against setPlainText of the same text\n");
    for (int i = 0; i < repetitions; ++i) {
        std::unique_ptr<MainWindow> window = makeMainWindow();
        ScriptBox *box = window->scriptBox();
        double referenceMs;
        {
            std::unique_ptr<QPlainTextEdit> reference = makeReferenceBox(*box);
            referenceMs = timedMs([&] { reference->setPlainText(gbk::decode(bytes)); });
        }
        window->fileActions()->openScriptFile(path);
        box->setFocus();
        std::printf("  setPlainText %7.0f ms\n", referenceMs);
        const auto shown = [referenceMs](const char *what, double ms) {
            return QStringLiteral("%1 %2 ms = %3x").arg(QLatin1StringView(what)).arg(ms, 7, 'f', 0).arg(ms / referenceMs, 0, 'f', 2).toUtf8();
        };
        ScriptSearch search(*box);
        for (const Replacement &each : replacements) {
            int count = 0;
            const double replaceMs = timedMs([&] { count = search.replaceAll({each.wanted}, each.with); });
            bool right = box->scriptText() == each.replaced;
            const double undoMs = timedMs([&] { box->undo(); });
            right = right && box->scriptText() == lowered;
            const double redoMs = timedMs([&] { box->redo(); });
            right = right && box->scriptText() == each.replaced;
            box->undo();
            right = right && box->scriptText() == lowered;
            std::printf("    replace all (%7d) %s   its undo %s   redo %s%s\n", count, shown("", replaceMs).constData(),
                        shown("", undoMs).constData(), shown("", redoMs).constData(),
                        right ? "" : "   warning: a text differs from what it should be");
        }
        const double typeMs = timedMs([&] {
            box->selectAll();
            typeKey(box, 'a');
        });
        bool right = box->scriptText() == u"a";
        const double typeUndoMs = timedMs([&] { box->undo(); });
        right = right && box->scriptText() == lowered;
        std::printf("    select all + a key %s   its undo %s%s\n", shown("", typeMs).constData(), shown("", typeUndoMs).constData(),
                    right ? "" : "   warning: a text differs from what it should be");
        box->document()->setModified(false);
    }
    QFile::remove(path);
}

// The label list (Ctrl+L) of a script with 500,000 labels: the time from a key typed in its filter
// to the list drawn, against filtering the same entries' texts in a plain loop.
void benchmarkLabelFilter(int repetitions)
{
    constexpr int kLabels = 500000;
    QString text;
    QStringList entries;
    for (int i = 0; i < kLabels; ++i) {
        text += QStringLiteral("[@标签%1]\r\n#act\r\ngoto @标签%2\r\n").arg(i).arg((i + 1) % kLabels);
        entries << QStringLiteral("[@标签%1]").arg(i);
    }
    std::unique_ptr<MainWindow> window = makeMainWindow();
    window->scriptBox()->setScriptText(text);
    settle();
    std::vector<double> firstKeys, keys, plain;
    double openMs = 0;
    int shownAfterKeys = -1;
    const auto start = Clock::now();
    QTimer::singleShot(0, [&] {
        openMs = msSince(start);
        QWidget *list = QApplication::activeModalWidget();
        auto *filter = list ? list->findChild<QLineEdit *>(QStringLiteral("筛选")) : nullptr;
        auto *view = list ? list->findChild<QListView *>(QStringLiteral("列表")) : nullptr;
        if (!filter || !view)
            return;
        for (int i = 0; i < repetitions; ++i) {
            for (const QString &typed : {QStringLiteral("标签4"), QStringLiteral("标签42"), QStringLiteral("标签424")}) {
                (typed.size() == 3 ? firstKeys : keys).push_back(timedMs([&] {
                    filter->setText(typed);
                    view->repaint();
                }));
                int found = 0;
                plain.push_back(timedMs([&] {
                    for (const QString &entry : std::as_const(entries))
                        found += entry.contains(typed);
                }));
            }
            shownAfterKeys = view->model()->rowCount();
            filter->clear();
            settle();
        }
        list->close();
    });
    window->editActions()->listLabels();
    std::printf("label list of %d labels: opened %.0f ms; a first key in the filter %.1f ms, the next keys %.1f ms; "
                "a plain loop over the texts %.1f ms = %.1fx (%d shown for \"标签424\")\n",
                kLabels, openMs, median(firstKeys), median(keys), median(plain), median(keys) / median(plain),
                shownAfterKeys);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 4 && arguments[1] == u"--hold")
        return holdScript(arguments[2], arguments[3]);
    const bool quick = arguments.contains(QStringLiteral("--quick"));
    const qsizetype only = arguments.indexOf(QStringLiteral("--only"));
    const QString part = only > 0 ? arguments.value(only + 1) : QString();

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir folder;
    std::printf("scripts in %s, platform %s; each figure the median of several runs\n",
                qPrintable(folder.path()), qPrintable(QGuiApplication::platformName()));
    if (part == u"long-lines" || part.isEmpty())
        benchmarkLongLines(quick ? 3 : 5);
    if (part == u"labels" || part.isEmpty())
        benchmarkLabelFilter(quick ? 1 : 3);
    if (part == u"big-edits" || (part.isEmpty() && !quick))
        benchmarkBigEdits(folder.path(), 3);
    if (!part.isEmpty())
        return 0;
    benchmarkSize(1, quick ? 3 : 7, folder.path(), false);
    benchmarkSize(10, quick ? 3 : 5, folder.path(), true);
    if (quick)
        return 0;
    benchmarkSize(50, 3, folder.path(), false);

    const QString path = folder.path() + QStringLiteral("/script-50mb.txt");
    writeFileAtomically(path, makeScript(50LL * 1024 * 1024));
    const double bareMb = childPeakMb({QStringLiteral("--hold"), QStringLiteral("bare"), path});
    const double oursMb = childPeakMb({QStringLiteral("--hold"), QStringLiteral("open"), path});
    std::printf(" 50 MB  peak memory: bare QPlainTextEdit %.0f MB, opened in the main window %.0f MB = %.2fx\n",
                bareMb, oursMb, bareMb > 0 ? oursMb / bareMb : 0.0);
    return 0;
}
