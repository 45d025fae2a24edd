// The downloader's pieces that need no server: the segment table, the judging of replies, the part
// file on a real disk, and the pace.

#include "platform/partfile.h"
#include "platform/replyjudge.h"
#include "platform/segmenttable.h"
#include "platform/transferpace.h"

#include "exfatmount.h"
#include "hostprocess.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <tuple>

Q_DECLARE_METATYPE(ReplyVerdict::Kind)
Q_DECLARE_METATYPE(DownloadFailure)

namespace {

using Kind = ReplyVerdict::Kind;
constexpr std::int64_t kSegment = SegmentTable::kMinimumSegment;

QStringList entries(const QString &folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot); }

// Where a part file is written: a temporary folder, or one on exFAT, which has neither hard links
// nor unnamed files, as a USB stick the program may run from.
class PartFolder
{
public:
    explicit PartFolder(bool exfat)
    {
        if (exfat)
            m_exfat.emplace(8 * 1024 * 1024);
    }
    // Why the folder cannot be had here; empty when it can.
    QString missing() const
    {
        if (m_exfat && !m_exfat->isMounted())
            return QStringLiteral("cannot mount exFAT here: ") + m_exfat->reason();
        return m_temporary.isValid() ? QString() : QStringLiteral("no temporary folder");
    }
    QString filePath(const QString &name) const { return path() + u'/' + name; }
    QString path() const { return m_exfat ? m_exfat->path() : m_temporary.path(); }

private:
    QTemporaryDir m_temporary;
    std::optional<ExfatMount> m_exfat;
};

ReplyFacts http(long status, std::int64_t length, QByteArray range = {}, QByteArray etag = "\"v1\"",
                QByteArray modified = "Mon, 01 Jan 2024 10:00:00 GMT")
{
    ReplyFacts facts;
    facts.status = status;
    facts.contentLength = length;
    facts.contentRange = range.toStdString();
    facts.etag = etag.toStdString();
    facts.lastModified = modified.toStdString();
    return facts;
}

} // namespace

class TestDownloadParts : public QObject
{
    Q_OBJECT
private slots:
    void planSplitsIntoSegments_data();
    void planSplitsIntoSegments();
    void reserveTakeOverRestart();
    void judgeReply_data();
    void judgeReply();
    void partFileLeavesOnlyItsTarget_data();
    void partFileLeavesOnlyItsTarget();
    void partFileNeverReplaces_data() { partFileLeavesOnlyItsTarget_data(); }
    void partFileNeverReplaces();
    void numberedPathWhenTaken();
    void speedLimitSchedule();
    void speedFloor();
};

void TestDownloadParts::planSplitsIntoSegments_data()
{
    QTest::addColumn<qint64>("total");
    QTest::addColumn<bool>("inRanges");
    QTest::addColumn<QList<qint64>>("ends");
    QTest::newRow("five equal parts") << qint64(10 * kSegment) << true
                                      << QList<qint64>{2 * kSegment, 4 * kSegment, 6 * kSegment, 8 * kSegment, 10 * kSegment};
    QTest::newRow("too small for five") << qint64(3 * kSegment + 5) << true
                                        << QList<qint64>{kSegment + 1, 2 * kSegment + 3, 3 * kSegment + 5};
    QTest::newRow("smaller than one segment") << qint64(100) << true << QList<qint64>{100};
    QTest::newRow("no ranges") << qint64(10 * kSegment) << false << QList<qint64>{10 * kSegment};
    QTest::newRow("size unknown") << qint64(-1) << true << QList<qint64>{SegmentTable::kUnbounded};
}

void TestDownloadParts::planSplitsIntoSegments()
{
    QFETCH(qint64, total);
    QFETCH(bool, inRanges);
    QFETCH(QList<qint64>, ends);
    SegmentTable table;
    table.plan(total, inRanges, 5, 7);
    QCOMPARE(table.count(), int(ends.size()));
    qint64 begin = 0;
    for (int i = 0; i < table.count(); ++i) {
        QCOMPARE(table.range(i).position, begin);
        QCOMPARE(table.range(i).end, ends[i]);
        QCOMPARE(table.owner(i), i == 0 ? 7 : 0);
        begin = ends[i];
    }
    QVERIFY(!table.complete());
}

void TestDownloadParts::reserveTakeOverRestart()
{
    SegmentTable table;
    table.plan(8 * kSegment, true, 2, 1); // [0, 4S) for 1, [4S, 8S) for nobody yet
    table.setOwner(1, 2);

    // Reserving moves the position, never past the end, and tells when the end is reached.
    const auto reserved = [&](int segment, std::size_t length) {
        const SegmentTable::Reservation r = table.reserve(segment, length);
        return std::tuple{r.offset, r.allowed, r.filled};
    };
    QCOMPARE(reserved(0, 1000), (std::tuple<std::int64_t, std::size_t, bool>{0, 1000, false}));
    QCOMPARE(reserved(0, 4 * kSegment),
             (std::tuple<std::int64_t, std::size_t, bool>{1000, std::size_t(4 * kSegment - 1000), true}));
    QCOMPARE(reserved(0, 10), (std::tuple<std::int64_t, std::size_t, bool>{4 * kSegment, 0, true}));

    // Connection 1 is done: it takes the back half of what connection 2 still lacks.
    table.reserve(1, std::size_t(kSegment));
    const std::optional<int> taken = table.takeOver(1);
    QCOMPARE(taken, std::optional<int>(2));
    QCOMPARE(table.range(1).end, 6 * kSegment + kSegment / 2);
    QCOMPARE(table.range(2).position, table.range(1).end);
    QCOMPARE(table.range(2).end, 8 * kSegment);

    // An abandoned segment is taken whole before anything is split again.
    table.abandon(1);
    QCOMPARE(table.takeOver(3), std::optional<int>(1));
    QCOMPARE(table.owner(1), 3);

    // A restart forgets what the segment had taken, back to its own beginning.
    QCOMPARE(table.restart(1), kSegment);
    QCOMPARE(table.range(1).position, 4 * kSegment);

    // Nothing worth splitting is left once the rest is smaller than two minimum segments.
    SegmentTable small;
    small.plan(2 * kSegment, true, 1, 1);
    small.reserve(0, std::size_t(kSegment / 2));
    QCOMPARE(small.takeOver(2), std::nullopt);
    small.reserve(0, std::size_t(2 * kSegment));
    QVERIFY(small.complete());
}

void TestDownloadParts::judgeReply_data()
{
    QTest::addColumn<ReplyFacts>("reply");
    QTest::addColumn<RequestedRange>("asked");
    QTest::addColumn<bool>("first"); // no earlier reply: this one plans the task
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<DownloadFailure>("failure");
    QTest::addColumn<qint64>("total");   // what a plan learnt; -2 when none
    QTest::addColumn<bool>("inRanges");

    const RequestedRange whole{true, 0, -1};
    const RequestedRange middle{true, 1000, 1999};
    const RequestedRange plain{false, 0, -1};
    using F = DownloadFailure;
    const ReplyFacts ranged = http(206, 5000, "bytes 0-4999/5000");
    QTest::newRow("first: 206 for the whole file") << ranged << whole << true << Kind::Plan << F::None << qint64(5000) << true;
    QTest::newRow("first: 200, no ranges") << http(200, 5000) << whole << true << Kind::Plan << F::None << qint64(5000) << false;
    QTest::newRow("first: no validator, one connection")
        << http(206, 5000, "bytes 0-4999/5000", "", "") << whole << true << Kind::Plan << F::None << qint64(5000) << false;
    QTest::newRow("first: no size") << http(200, -1) << whole << true << Kind::Plan << F::None << qint64(-1) << false;
    QTest::newRow("first: empty file") << http(200, 0) << whole << true << Kind::Fail << F::EmptyFile << qint64(-2) << false;
    QTest::newRow("first: 206 for another range")
        << http(206, 4000, "bytes 1000-4999/5000") << whole << true << Kind::Fail << F::RangeRefused << qint64(-2) << false;
    QTest::newRow("404 does not mend") << http(404, 20) << whole << true << Kind::Fail << F::ServerStatus << qint64(-2) << false;
    QTest::newRow("503 may mend") << http(503, 20) << middle << false << Kind::Retry << F::ServerStatus << qint64(-2) << false;
    QTest::newRow("429 may mend") << http(429, 20) << middle << false << Kind::Retry << F::ServerStatus << qint64(-2) << false;
    QTest::newRow("the range asked") << http(206, 1000, "bytes 1000-1999/5000") << middle << false << Kind::Use << F::None
                                     << qint64(-2) << false;
    QTest::newRow("another range") << http(206, 1000, "bytes 900-1899/5000") << middle << false << Kind::Fail
                                   << F::RangeRefused << qint64(-2) << false;
    QTest::newRow("200 to a range request") << http(200, 5000) << middle << false << Kind::Fail << F::RangeRefused
                                            << qint64(-2) << false;
    QTest::newRow("size changed") << http(206, 1000, "bytes 1000-1999/6000") << middle << false << Kind::Fail
                                  << F::FileChanged << qint64(-2) << false;
    QTest::newRow("ETag changed") << http(206, 1000, "bytes 1000-1999/5000", "\"v2\"") << middle << false << Kind::Fail
                                  << F::FileChanged << qint64(-2) << false;
    QTest::newRow("Last-Modified changed") << http(206, 1000, "bytes 1000-1999/5000", "\"v1\"", "Tue, 02 Jan 2024 10:00:00 GMT")
                                           << middle << false << Kind::Fail << F::FileChanged << qint64(-2) << false;
    QTest::newRow("whole file again") << http(200, 5000) << plain << false << Kind::Use << F::None << qint64(-2) << false;
    QTest::newRow("whole file again, other size") << http(200, 5001) << plain << false << Kind::Fail << F::FileChanged
                                                  << qint64(-2) << false;
    ReplyFacts ftp;
    ftp.ftp = true;
    ftp.contentLength = 5000;
    ftp.lastModified = "1700000000";
    QTest::newRow("ftp: first") << ftp << plain << true << Kind::Plan << F::None << qint64(5000) << false;
    QTest::newRow("ftp: same file again") << ftp << plain << false << Kind::Use << F::None << qint64(-2) << false;
    ReplyFacts replaced = ftp;
    replaced.lastModified = "1700000999";
    QTest::newRow("ftp: replaced, same size") << replaced << plain << false << Kind::Fail << F::FileChanged << qint64(-2) << false;
}

void TestDownloadParts::judgeReply()
{
    QFETCH(ReplyFacts, reply);
    QFETCH(RequestedRange, asked);
    QFETCH(bool, first);
    QFETCH(Kind, kind);
    QFETCH(DownloadFailure, failure);
    QFETCH(qint64, total);
    QFETCH(bool, inRanges);
    // The task's first reply, for the rows that judge a later one.
    const ReplyIdentity known = reply.ftp ? ReplyIdentity{5000, false, true, {}, "1700000000"}
                                          : ReplyIdentity{5000, true, false, "\"v1\"", "Mon, 01 Jan 2024 10:00:00 GMT"};
    const ReplyVerdict verdict = ::judgeReply(reply, asked, first ? std::nullopt : std::optional(known));
    QCOMPARE(verdict.kind, kind);
    QCOMPARE(verdict.failure, failure);
    QCOMPARE(verdict.reason.empty(), failure == DownloadFailure::None);
    if (total != -2) {
        QCOMPARE(verdict.identity.total, total);
        QCOMPARE(verdict.identity.inRanges, inRanges);
    }
}

void TestDownloadParts::partFileLeavesOnlyItsTarget_data()
{
    QTest::addColumn<bool>("exfat");
    QTest::newRow("temporary folder") << false;
    QTest::newRow("exFAT") << true;
}

void TestDownloadParts::partFileLeavesOnlyItsTarget()
{
    QFETCH(bool, exfat);
    if (exfat && !runningUnderWine())
        QSKIP("exfat-fuse has neither hard links nor a rename that refuses to replace, so Linux cannot "
              "commit there without risking a replace (the kernel's exfat and vfat drivers have such a rename)");
    const PartFolder folder(exfat);
    if (const QString missing = folder.missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const std::string target = folder.filePath(QStringLiteral("新版本.exe")).toStdString();
    // Over a MiB, so that reading and copying it take more than one step, and no two steps alike.
    QByteArray content(1536 * 1024, '\0');
    for (qsizetype i = 0; i < content.size(); ++i)
        content[i] = char(i % 251);
    const qsizetype half = content.size() / 2;
    {
        PartFile part;
        std::string reason;
        QVERIFY2(part.create(target, content.size(), reason), reason.c_str());
        QVERIFY(part.write(content.constData() + half, std::size_t(content.size() - half), half));
        QVERIFY(part.write(content.constData(), std::size_t(half), 0));
        std::vector<unsigned char> read;
        QVERIFY(part.readAll(read));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(read.data()), qsizetype(read.size())), content);
        // While it is written the folder shows nothing a kill could leave behind, where the file
        // system has unnamed files. Windows has none: there the part's own name goes when it is
        // closed, committed or not.
        if (!runningUnderWine() && !exfat)
            QCOMPARE(entries(folder.path()), QStringList());
        DownloadFailure failure = DownloadFailure::CannotWrite;
        QVERIFY2(part.commit(failure, reason), reason.c_str());
        QCOMPARE(failure, DownloadFailure::None);
    }
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("新版本.exe")});
    QCOMPARE(readFile(QString::fromStdString(target)), content);

    // A part that is not committed leaves nothing.
    {
        PartFile part;
        std::string reason;
        QVERIFY(part.create(folder.filePath(QStringLiteral("other.exe")).toStdString(), 100, reason));
        QVERIFY(part.write("x", 1, 0));
    }
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("新版本.exe")});
}

void TestDownloadParts::partFileNeverReplaces()
{
    QFETCH(bool, exfat);
    const PartFolder folder(exfat);
    if (const QString missing = folder.missing(); !missing.isEmpty())
        QSKIP(qPrintable(missing));
    const QString target = folder.filePath(QStringLiteral("p.exe"));
    QVERIFY(writeFile(target, "the running program"));
    PartFile part;
    std::string reason;
    QVERIFY(part.create(target.toStdString(), 3, reason));
    QVERIFY(part.write("new", 3, 0));
    DownloadFailure failure = DownloadFailure::None;
    QVERIFY(!part.commit(failure, reason));
    QCOMPARE(failure, DownloadFailure::CannotPlace);
    QVERIFY(!reason.empty());
    QCOMPARE(readFile(target), QByteArray("the running program"));
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("p.exe")});
}

void TestDownloadParts::numberedPathWhenTaken()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("燧川脚本编辑器.exe"));
    QVERIFY(writeFile(target, "running"));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("燧川脚本编辑器(1).exe")), "older update"));
    DownloadRequest request;
    request.localFile = target.toStdString();
    int asked = 0;
    request.eventRoutine = [&](const DownloadEvent &event) {
        asked += event.number == download::FileExists;
        return int(download::FindFreeName);
    };
    DownloadFailure failure = DownloadFailure::None;
    std::string reason;
    const auto path = chooseLocalPath(request, false, 10, failure, reason);
    QCOMPARE(path, std::optional(folder.filePath(QStringLiteral("燧川脚本编辑器(2).exe")).toStdString()));
    QCOMPARE(asked, 1);

    request.eventRoutine = [](const DownloadEvent &) { return int(download::GiveUp); };
    QCOMPARE(chooseLocalPath(request, false, 10, failure, reason), std::nullopt);
    QCOMPARE(failure, DownloadFailure::LocalFileTaken);
}

void TestDownloadParts::speedLimitSchedule()
{
    SpeedLimit limit(1000);
    const PaceClock::time_point start{};
    QCOMPARE(limit.due(start, 500), start + std::chrono::milliseconds(500));
    QCOMPARE(limit.due(start + std::chrono::milliseconds(100), 1500), start + std::chrono::seconds(2));
}

void TestDownloadParts::speedFloor()
{
    using namespace std::chrono_literals;
    const PaceClock::time_point start{};
    // A byte every 8 s: under 1 KB/s over any whole 30 s, though never silent for 10 s.
    SpeedFloor trickle(1024, 30s);
    for (int second = 0; second <= 40; ++second) {
        trickle.note(start + std::chrono::seconds(second), second / 8);
        QCOMPARE(trickle.tooSlow(), second >= 30);
    }
    // A slow start is forgiven when the last whole window was fast enough.
    SpeedFloor recovering(1024, 30s);
    std::int64_t total = 0;
    for (int second = 0; second <= 60; ++second) {
        total += second < 20 ? 10 : 4096;
        recovering.note(start + std::chrono::seconds(second), total);
        QVERIFY2(!recovering.tooSlow(), qPrintable(QString::number(second)));
    }
}

QTEST_GUILESS_MAIN(TestDownloadParts)
#include "test_downloadparts.moc"
