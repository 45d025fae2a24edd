// The script checker: checking a server folder as a ratio to reading and decoding the same files
// in the same run (a generated folder of several thousand scripts, and a real server folder when
// one is at hand), and checking one 10 MB script; the line reader against a regular-expression
// scan of the same lines; single lines of 10 KB, 1 MB and 5 MB read and checked, per MB against
// decoding them.
//
// Usage: bench_check [--quick] [--long-lines | --growth] [FOLDER...]
//   FOLDER: a server folder to measure as well; /work/shared/corpus is taken when it exists.
//   --quick: fewer files and repetitions.
//   --long-lines: only the single long lines.
//   --growth: only folders of 5,000 and 50,000 files and scripts of 20 and 200 MB (some minutes).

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

// One line of dialogue or of a command, `bytes` long in GBK, made of `unit` repeated.
struct LongLineShape {
    const char *name;
    const char16_t *head; // the line before it, which sets its section
    const char16_t *unit;
};

constexpr LongLineShape kLongLineShapes[] = {
    {"links", u"[@main]", u"<传送/@去处> "},
    {"unclosed <", u"[@main]", u"<传送 "},
    {"arguments", u"#act", u"<$STR(S1)> 100 "},
    {"unclosed <$", u"#act", u"sendmsg <$STR(S1) "},
};

// Above this a row's larger lines are not measured: the time already tells that it is not linear.
constexpr double kLongLineGiveUpMs = 20000;

void benchmarkLongLines(int repetitions)
{
    std::printf("single long lines: each figure per MB of the line; the reference decodes the same bytes\n");
    for (const LongLineShape &shape : kLongLineShapes) {
        const QByteArray unit = gbk::encode(QStringView(shape.unit));
        bool gaveUp = false;
        for (const qsizetype size : {qsizetype(10 * 1024), qsizetype(1024 * 1024), qsizetype(5 * 1024 * 1024)}) {
            const double megabytes = double(size) / (1024 * 1024);
            if (gaveUp) {
                std::printf("  %-18s %5.2f MB  not measured\n", shape.name, megabytes);
                continue;
            }
            const QByteArray bytes = unit.repeated(size / unit.size());
            const QString line = gbk::decode(bytes);
            const QString text = QString::fromUtf16(shape.head) + QStringLiteral("\r\n") + line + QStringLiteral("\r\n");
            const script::Section section = script::readLine(QString::fromUtf16(shape.head), script::Section::Outside).sectionAfter;
            std::vector<double> decodeTimes, readTimes, checkTimes;
            int pieces = 0;
            for (int i = 0; i < repetitions && !gaveUp; ++i) {
                decodeTimes.push_back(timedMs([&] { gbk::decode(bytes); }));
                readTimes.push_back(timedMs([&] { pieces = int(script::readLine(line, section).pieces.size()); }));
                checkTimes.push_back(timedMs([&] { script::checkScript(text); }));
                gaveUp = readTimes.back() + checkTimes.back() > kLongLineGiveUpMs;
            }
            const double decodeMs = median(decodeTimes), readMs = median(readTimes), checkMs = median(checkTimes);
            std::printf("  %-18s %5.2f MB  decode %7.1f ms/MB   read %9.1f ms/MB = %6.2fx   check %9.1f ms/MB = %6.2fx   (%d pieces)\n",
                        shape.name, megabytes, decodeMs / megabytes, readMs / megabytes, readMs / decodeMs,
                        checkMs / megabytes, checkMs / decodeMs, pieces);
        }
    }
}

// Growth: folders of 5,000 and 50,000 files and scripts of 20 and 200 MB, each checked from disk
// against reading and decoding the same files; per 1000 files and per MB the times stay flat when the
// check grows linearly.
void benchmarkGrowth(int repetitions)
{
    std::printf("growth: checked from disk against reading and decoding the same files; medians of %d runs\n",
                repetitions);
    for (const int files : {5000, 50000}) {
        QTemporaryDir folder;
        const QString envir = folder.path() + QStringLiteral("/Envir");
        makeServerFolder(envir, files);
        readAndDecode(envir);
        std::vector<double> referenceTimes, checkTimes;
        int faults = 0;
        for (int i = 0; i < repetitions; ++i) {
            referenceTimes.push_back(timedMs([&] { readAndDecode(envir); }));
            checkTimes.push_back(timedMs([&] { faults = script::checkFolder(envir).faultCount(); }));
        }
        const double thousands = files / 1000.0;
        std::printf("  folder of %6d files  read+decode %7.1f ms/1000 files   check %7.1f ms/1000 files = %.2fx   %d faults\n",
                    files, median(referenceTimes) / thousands, median(checkTimes) / thousands,
                    median(checkTimes) / median(referenceTimes), faults);
    }
    for (const qsizetype megabytes : {qsizetype(20), qsizetype(200)}) {
        QTemporaryDir folder;
        QByteArray bytes;
        bytes.reserve(megabytes * 1024 * 1024 + 4096);
        for (int n = 0; bytes.size() < megabytes * 1024 * 1024; ++n)
            bytes += gbk::encode(QString::fromUtf16(kBlock).arg(n).arg(n % 300));
        const QString path = folder.path() + QStringLiteral("/大脚本.txt");
        writeFileAtomically(path, bytes);
        bytes = {};
        readAndDecode(folder.path());
        std::vector<double> referenceTimes, checkTimes;
        for (int i = 0; i < repetitions; ++i) {
            referenceTimes.push_back(timedMs([&] { readAndDecode(folder.path()); }));
            checkTimes.push_back(timedMs([&] { script::checkFile(path); }));
        }
        std::printf("  script of %4lld MB       read+decode %7.1f ms/MB          check %7.1f ms/MB = %.2fx\n",
                    static_cast<long long>(megabytes), median(referenceTimes) / double(megabytes),
                    median(checkTimes) / double(megabytes), median(checkTimes) / median(referenceTimes));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool quick = arguments.removeAll(QStringLiteral("--quick")) > 0;
    const bool longLinesOnly = arguments.removeAll(QStringLiteral("--long-lines")) > 0;
    const bool growthOnly = arguments.removeAll(QStringLiteral("--growth")) > 0;
    const QString corpus = QStringLiteral("/work/shared/corpus");
    if (arguments.isEmpty() && QFileInfo(corpus).isDir())
        arguments.append(corpus);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (longLinesOnly) {
        benchmarkLongLines(quick ? 3 : 5);
        return 0;
    }
    if (growthOnly) {
        benchmarkGrowth(3);
        return 0;
    }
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
    benchmarkLongLines(quick ? 3 : 5);
    return 0;
}
