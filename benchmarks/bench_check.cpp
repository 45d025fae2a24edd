// The script checker: checking a server folder as a ratio to reading and decoding the same files
// in the same run (a generated folder of several thousand scripts, and a real server folder when
// one is at hand), and checking one 10 MB script; the line reader against a regular-expression
// scan of the same lines; single lines of 10 KB, 1 MB and 5 MB read and checked, per MB against
// decoding them.
//
// Usage: bench_check [--quick] [--long-lines] [FOLDER...]
//   FOLDER: a server folder to measure as well; /work/shared/corpus is taken when it exists.
//   --quick: fewer files and repetitions.
//   --long-lines: only the single long lines.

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

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double timedMs(const std::function<void()> &measured)
{
    const auto start = Clock::now();
    measured();
    return msSince(start);
}

struct Timing {
    double wallMs;
    double processorMs; // std::clock: this process's processor time (on Linux)
};

// Processor time holds better than wall time while other programs share the machine.
Timing timed(const std::function<void()> &measured)
{
    const std::clock_t processorStart = std::clock();
    const double wallMs = timedMs(measured);
    return {wallMs, double(std::clock() - processorStart) * 1000.0 / CLOCKS_PER_SEC};
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Blocks as NPC and quest scripts have them; %1 is a number that makes labels differ per file.
constexpr const char16_t *kBlock = u"[@入口%1]\r\n"
                                   u"欢迎来到盟重土城，勇士！我是这里的传送员，可以把你送到任何地方。\\\r\n"
                                   u"这里有很多好东西，只要你有足够的金币，就可以买到你想要的装备和药品。\\\r\n"
                                   u"<传送到比奇城/@bq%1>  <传送到沃玛寺庙/@wm%1>  <离开/@exit>\\\r\n"
                                   u"你的等级还不够，等你到了<$USERNAME>三十五级再来找我吧。\r\n"
                                   u";这一段检查玩家背包里有没有足够的空位\r\n"
                                   u"[@bq%1]\r\n"
                                   u"#IF\r\n"
                                   u"CHECKLEVEL 35\r\n"
                                   u"checkgold 100000\r\n"
                                   u"#ACT\r\n"
                                   u"TAKE 金币 100000\r\n"
                                   u"MAPMOVE 0 330 330\r\n"
                                   u"SENDMSG 6 恭喜你获得了本次活动的奖励，请到盟重土城领取！\r\n"
                                   u"goto @wm%1\r\n"
                                   u"#ELSEACT\r\n"
                                   u"break\r\n"
                                   u"#ELSESAY\r\n"
                                   u"你的金币不够。\\ \\\r\n"
                                   u"等你攒够了金币再来找我吧，我会一直在这里等你。\\\r\n"
                                   u"如果你需要帮助，可以去问问城里的其他人。\\ \\\r\n"
                                   u"<返回/@main>\r\n"
                                   u"[@wm%1]\r\n"
                                   u"#IF\r\n"
                                   u"#ACT\r\n"
                                   u"#CALL [\\城市商人\\任务%2.txt] @任务%2\r\n"
                                   u"MOV D1 100\r\n"
                                   u"INC N1 1\r\n"
                                   u"DELAYGOTO 2000 @bq%1\r\n";

constexpr const char16_t *kCalledBlock = u"[@任务%1]\r\n"
                                         u"{\r\n"
                                         u"#IF\r\n"
                                         u"checkitem 屠龙 1\r\n"
                                         u"#ACT\r\n"
                                         u"GIVE 金创药(小量) 10\r\n"
                                         u"goto @任务%1_完成\r\n"
                                         u"#ELSESAY\r\n"
                                         u"你没有<屠龙/SCOLOR=250>。\\ \\ <离开/@exit>\r\n"
                                         u"[@任务%1_完成]\r\n"
                                         u"#ACT\r\n"
                                         u"SENDMSG 5 任务完成\r\n"
                                         u"}\r\n";

// A server folder shaped like a real one: merchants that #call quest files, with labels, links
// and jumps about as dense as in real scripts (some 8 a kilobyte), and monster drop lists, which
// are data, for two files in five. About 2 KB a file.
void makeServerFolder(const QString &envir, int files)
{
    QRandomGenerator random(20261213);
    const int quests = files / 8;
    for (int i = 0; i < files; ++i) {
        QString path, text;
        if (i < quests) {
            path = envir + QStringLiteral("/QuestDiary/城市商人/任务%1.txt").arg(i);
            for (int k = 0; k < 12; ++k)
                text += QString::fromUtf16(kCalledBlock).arg(k == 0 ? QString::number(i) : QStringLiteral("%1_%2").arg(i).arg(k));
        } else if (i % 5 < 2) {
            path = envir + QStringLiteral("/MonItems/怪物%1.txt").arg(i);
            for (int k = 0; k < 80; ++k)
                text += QStringLiteral("1/%1 金创药(小量)\r\n").arg(random.bounded(1, 500));
        } else {
            path = envir + QStringLiteral("/Market_Def/地区%1/商人-%2.txt").arg(i % 25).arg(i);
            text = QStringLiteral("(@buy @sell @repair)\r\n[@main]\r\n<买/@buy> <卖/@sell>\\\r\n");
            for (int k = 0; k < 3; ++k) {
                const QString block = QStringLiteral("%1_%2").arg(i).arg(k);
                text += QStringLiteral("<入口/@入口%1>\\\r\n").arg(block);
                text += QString::fromUtf16(kBlock).arg(block).arg(random.bounded(quests));
            }
            if (i % 50 == 7) // a fault now and then, as in real folders
                text += QStringLiteral("goto @没有这个标签\r\n");
        }
        QDir().mkpath(QFileInfo(path).path());
        writeFileAtomically(path, gbk::encode(text));
    }
}

// The reference: finding the ".txt" files of the folder, reading and decoding each.
qsizetype readAndDecode(const QString &folder)
{
    qsizetype characters = 0;
    QDirIterator found(folder, {QStringLiteral("*.txt")}, QDir::Files | QDir::System | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (found.hasNext()) {
        const FileReadResult read = readUpToFirstZero(found.next());
        characters += decodeScript(read.bytes).text.size();
    }
    return characters;
}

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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const bool quick = arguments.removeAll(QStringLiteral("--quick")) > 0;
    const bool longLinesOnly = arguments.removeAll(QStringLiteral("--long-lines")) > 0;
    const QString corpus = QStringLiteral("/work/shared/corpus");
    if (arguments.isEmpty() && QFileInfo(corpus).isDir())
        arguments.append(corpus);

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (longLinesOnly) {
        benchmarkLongLines(quick ? 3 : 5);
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
