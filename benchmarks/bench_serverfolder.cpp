// The 服务端目录 window's work on a whole server folder, each as a ratio to reading and decoding the
// same files in the same run: the index with the window's tree, find in the folder, and the filter
// per keystroke; find in one very long line and in one very large file.
//
// Usage: bench_serverfolder [--quick] [--large] [FOLDER...]
//   FOLDER: a server folder to measure as well; /work/shared/corpus is taken when it exists.
//   --quick: fewer repetitions, no 200 MB file.
//   --large: a folder of 50,000 files as well.

#include "benchtiming.h"
#include "editor/serverfoldertree.h"
#include "generatedfolder.h"
#include "platform/filestore.h"
#include "platform/gbkcodec.h"
#include "platform/scriptencoding.h"
#include "script/serverfolderindex.h"
#include "script/serverfoldersearch.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeView>

#include <cstdio>

namespace {

struct Ratio {
    double referenceMs;
    double measuredMs;
    double ratio;          // median of the per-repetition ratios
    double processorRatio; // the same in processor time
};

// `measured` against readAndDecode(folder), taking turns.
Ratio againstReading(const QString &folder, int repetitions, const std::function<void()> &measured)
{
    std::vector<double> references, times, ratios, processorRatios;
    for (int i = 0; i < repetitions; ++i) {
        const Timing reference = timed([&] { readAndDecode(folder); });
        const Timing taken = timed(measured);
        references.push_back(reference.wallMs);
        times.push_back(taken.wallMs);
        ratios.push_back(taken.wallMs / reference.wallMs);
        if (reference.processorMs > 0)
            processorRatios.push_back(taken.processorMs / reference.processorMs);
    }
    return {median(references), median(times), median(ratios), processorRatios.empty() ? 0.0 : median(processorRatios)};
}

void printRatio(const char *what, const QString &name, const Ratio &r, const char *aim)
{
    std::printf("%-22s %-24s read+decode %8.1f ms   %8.1f ms = %.2fx (processor time %.2fx; aim %s)\n", what,
                qPrintable(name), r.referenceMs, r.measuredMs, r.ratio, r.processorRatio, aim);
}

void benchmarkFolder(const QString &name, const QString &folder, int repetitions)
{
    readAndDecode(folder); // the files' pages are in memory for both from here on
    // The model with the filter and the view on it, as the window has them.
    QStandardItemModel model;
    ServerFolderFilter filter(nullptr);
    filter.setSourceModel(&model);
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setModel(&filter);
    size_t files = 0;
    const Ratio tree = againstReading(folder, repetitions, [&] {
        const auto index = script::ServerFolderIndex::build(folder);
        const auto snapshot = index->snapshot();
        filter.setSourceModel(nullptr); // as the window does
        serverfoldertree::fill(model, *snapshot);
        filter.setSourceModel(&model);
        view.expandToDepth(0);
        files = snapshot->files.size();
    });
    printRatio("tree + index", QStringLiteral("%1 (%2 files)").arg(name).arg(files), tree, "2x");

    // The part the window's own thread does: the index is built on another.
    const auto index = script::ServerFolderIndex::build(folder);
    std::vector<double> fills;
    for (int i = 0; i < 3; ++i) {
        fills.push_back(timedMs([&] {
            filter.setSourceModel(nullptr); // as the window does
            serverfoldertree::fill(model, *index->snapshot());
            filter.setSourceModel(&model);
            view.expandToDepth(0);
        }));
    }
    std::printf("%-22s %-24s %8.1f ms on the window's thread (the index is read on others)\n", "tree alone",
                qPrintable(name), median(fills));
    for (const QString &needle : {QStringLiteral("没有这个标签"), QStringLiteral("不在任何文件里的字")}) {
        int matches = 0;
        const Ratio search = againstReading(folder, repetitions, [&] {
            matches = script::searchFolder(*index, needle, [](const script::FileMatches &) {}).matches;
        });
        printRatio("find", QStringLiteral("%1: %2 lines").arg(name).arg(matches), search, "1.5x");
    }

    // The filter as a word is typed, a character a keystroke, the matching rows unfolded.
    const QString typed = QStringLiteral("商人12");
    std::vector<double> keys;
    for (int round = 0; round < 3; ++round) {
        for (qsizetype i = 0; i <= typed.size(); ++i) {
            keys.push_back(timedMs([&] {
                filter.setText(typed.first(i));
                if (filter.filtering())
                    view.expandAll();
                else
                    view.expandToDepth(0);
            }));
        }
    }
    std::printf("%-22s %-24s %.1f ms a keystroke (median), %.1f ms at most (aim: instant, under 50 ms)\n", "filter",
                qPrintable(name), median(keys), *std::max_element(keys.begin(), keys.end()));
}

// One line of `megabytes` MB: the time per MB stays flat as the line grows.
void benchmarkLongLine(int megabytes)
{
    const qsizetype size = qsizetype(megabytes) << 20;
    QString line(size, u'啊');
    for (qsizetype at = 4096; at < size; at += 4096)
        line[at] = u'龙'; // a match every 4096 characters: one result for the line
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        QString text = line;
        times.push_back(timedMs([&] { script::findInText(text, u"龙"); }));
    }
    std::printf("%-22s %3d MB line              %8.1f ms = %.1f ms per MB\n", "find in one line", megabytes,
                median(times), median(times) / megabytes);
}

// One file of 200 MB in a folder of its own, searched against reading and decoding it.
void benchmarkLargeFile(const QString &scratch)
{
    const QString folder = scratch + QStringLiteral("/large");
    QDir().mkpath(folder);
    QByteArray line = gbk::encode(u"#act\r\ngive 金创药(小量) 10\r\nsendmsg 6 恭喜你获得了本次活动的奖励！\r\n");
    QByteArray bytes;
    bytes.reserve(200 << 20);
    while (bytes.size() < (200 << 20))
        bytes += line;
    bytes += gbk::encode(u"目标\r\n");
    writeFileAtomically(folder + QStringLiteral("/大文件.txt"), bytes);
    bytes = {};
    const auto index = script::ServerFolderIndex::build(folder);
    int matches = 0;
    const Ratio search = againstReading(folder, 3, [&] {
        matches = script::searchFolder(*index, QStringLiteral("目标"), [](const script::FileMatches &) {}).matches;
    });
    printRatio("find", QStringLiteral("one 200 MB file: %1 line").arg(matches), search, "1.5x");
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // the tree's items carry fonts
    QStringList arguments = app.arguments().mid(1);
    const bool quick = arguments.removeAll(QStringLiteral("--quick")) > 0;
    const bool large = arguments.removeAll(QStringLiteral("--large")) > 0;
    const QString corpus = QStringLiteral("/work/shared/corpus");
    if (arguments.isEmpty() && QFileInfo(corpus).isDir())
        arguments.append(corpus);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    const int repetitions = quick ? 3 : 7;
    std::printf("medians of %d runs, each against reading and decoding the same files in the same run\n", repetitions);
    QTemporaryDir scratch;
    makeServerFolder(scratch.filePath(QStringLiteral("Envir")), 5000);
    benchmarkFolder(QStringLiteral("generated"), scratch.filePath(QStringLiteral("Envir")), repetitions);
    for (const QString &given : std::as_const(arguments))
        benchmarkFolder(QFileInfo(given).fileName(), given, repetitions);
    if (large) {
        makeServerFolder(scratch.filePath(QStringLiteral("Large")), 50000);
        benchmarkFolder(QStringLiteral("generated"), scratch.filePath(QStringLiteral("Large")), 3);
    }
    for (const int megabytes : {1, 5, 20})
        benchmarkLongLine(megabytes);
    if (!quick)
        benchmarkLargeFile(scratch.path());
    return 0;
}
