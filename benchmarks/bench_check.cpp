// The script checker: checking a server folder as a ratio to reading and decoding the same files
// in the same run (a generated folder of several thousand scripts, and a real server folder when
// one is at hand), and checking one 10 MB script; the line reader against a regular-expression
// scan of the same lines.
//
// Usage: bench_check [--quick] [FOLDER...]
//   FOLDER: a server folder to measure as well; /work/shared/corpus is taken when it exists.
//   --quick: fewer files and repetitions.

#include "benchtiming.h"
#include "generatedfolder.h"
#include "platform/filestore.h"
#include "platform/gbkcodec.h"
#include "platform/scriptencoding.h"
#include "script/checker.h"
#include "script/linereader.h"
#include "script/textlines.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <functional>

namespace {

void benchmarkFolder(const QString &name, const QString &folder, int repetitions)
{
    int faults = 0, files = 0;
    std::vector<double> referenceTimes, checkTimes, ratios, processorRatios;
    for (int i = 0; i < repetitions; ++i) {
        const Timing reference = timed([&] { readAndDecode(folder); });
        const Timing check = timed([&] {
            const script::FolderCheck result = script::checkFolder(folder);
            faults = result.faultCount();
            files = result.filesRead;
        });
        referenceTimes.push_back(reference.wallMs);
        checkTimes.push_back(check.wallMs);
        ratios.push_back(check.wallMs / reference.wallMs);
        if (reference.processorMs > 0)
            processorRatios.push_back(check.processorMs / reference.processorMs);
    }
    std::printf("%-24s %5d files  read+decode %7.1f ms   check %7.1f ms = %.2fx (processor time %.2fx)   %d faults\n",
                qPrintable(name), files, median(referenceTimes), median(checkTimes), median(ratios),
                processorRatios.empty() ? 0.0 : median(processorRatios), faults);
}

// Every line through the reader, with the section carried along as a colouring would.
int readEveryLine(QStringView text)
{
    int pieces = 0;
    script::Section section = script::Section::Outside;
    script::LineCursor lines(text);
    while (lines.next()) {
        const script::LineReading reading = script::readLine(lines.line(), section);
        section = reading.sectionAfter;
        pieces += int(reading.pieces.size());
    }
    return pieces;
}

// What a regular expression would do of the same lines, and less: only links, variables and the
// first word, with no sections.
int matchEveryLine(QStringView text)
{
    static const QRegularExpression pieces(QStringLiteral(R"(<[^<>/]*/@[^<>]*>|<\$[^<>]*>|^\s*[#\w]+)"));
    int found = 0;
    script::LineCursor lines(text);
    while (lines.next()) {
        auto matches = pieces.globalMatch(lines.line());
        while (matches.hasNext()) {
            matches.next();
            ++found;
        }
    }
    return found;
}

void benchmarkLargeScript(int repetitions)
{
    QString text;
    qsizetype bytes = 0;
    for (int n = 0; bytes < 10LL * 1024 * 1024; ++n) {
        const QString block = QString::fromUtf16(kBlock).arg(n).arg(n % 300);
        bytes += gbk::encode(block).size();
        text += block;
    }
    const double megabytes = double(bytes) / (1024 * 1024);
    std::vector<double> checkTimes, readerTimes, regexTimes;
    int faults = 0;
    for (int i = 0; i < repetitions; ++i) {
        checkTimes.push_back(timedMs([&] { faults = int(script::checkScript(text).size()); }));
        readerTimes.push_back(timedMs([&] { readEveryLine(text); }));
        regexTimes.push_back(timedMs([&] { matchEveryLine(text); }));
    }
    std::printf("one script of %.1f MB      check %7.1f ms   (%d faults; aim: under 1000 ms)\n", megabytes,
                median(checkTimes), faults);
    std::printf("  every line through the reader %.1f ms; a regular expression that finds less: %.1f ms = %.1fx\n",
                median(readerTimes), median(regexTimes), median(regexTimes) / median(readerTimes));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool quick = arguments.removeAll(QStringLiteral("--quick")) > 0;
    const QString corpus = QStringLiteral("/work/shared/corpus");
    if (arguments.isEmpty() && QFileInfo(corpus).isDir())
        arguments.append(corpus);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir folder;
    const int files = quick ? 2000 : 6000;
    const QString envir = folder.path() + QStringLiteral("/Envir");
    makeServerFolder(envir, files);
    std::printf("checking a folder against reading and decoding its files; medians of %d runs; aim: 2x\n", quick ? 3 : 7);
    readAndDecode(envir); // the files' pages are in memory for both from here on
    benchmarkFolder(QStringLiteral("generated server folder"), envir, quick ? 3 : 7);
    for (const QString &given : std::as_const(arguments)) {
        readAndDecode(given);
        benchmarkFolder(QFileInfo(given).fileName(), given, quick ? 3 : 7);
    }
    benchmarkLargeScript(quick ? 3 : 5);
    return 0;
}
