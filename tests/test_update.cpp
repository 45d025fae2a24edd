// The update download as the program runs it: the record's values, the progress window, and what
// happens when the download ends, is cancelled, fails, or the program exits during it.

#include "online/downloadfailuretext.h"
#include "online/progresswindow.h"
#include "online/updatecompletion.h"
#include "online/updateprogress.h"
#include "online/updatesession.h"

#include "faultserver.h"
#include "modalanswerer.h"
#include "nginxserver.h"
#include "standinprogram.h"
#include "testfiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString kProgramName = QStringLiteral("燧川脚本编辑器.exe");

// The progress window's title; as the answerer describes it, for it has no named labels.
const QString kProgressWindowTitle = QStringLiteral("自动更新");

// An update whose server stalls half-way through the program: part of it arrives, then nothing.
// Every hook the completion calls is written down in `steps`.
struct StalledUpdate {
    // Starts the server and makes the local folder the current one.
    bool start()
    {
        if (!server.start() || !local.isValid())
            return false;
        return QDir::setCurrent(local.path());
    }
    QStringList localFiles() const { return QDir(local.path()).entryList(QDir::Files | QDir::Hidden); }

    FaultServer server{QByteArray(2 * 1024 * 1024, 'p'), FaultServer::Fault::Stall, true};
    QTemporaryDir local;
    QStringList steps;
    std::unique_ptr<UpdateSession> session = std::make_unique<UpdateSession>(std::string());
    UpdateCompletion completion{*session,
                                {[this] { steps << "guard"; return true; }, [this] { steps << "end"; },
                                 [this](const QString &, QString *) { steps << "start"; return true; }}};
};

} // namespace

class TestUpdate : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_previousFolder = QDir::currentPath(); }
    void cleanup() { QDir::setCurrent(m_previousFolder); }

    void recordValues()
    {
        UpdateTask task = makeStartupUpdateTask();
        QCOMPARE(task.flags, 1);
        QCOMPARE(task.address, std::optional<std::string>(""));
        QCOMPARE(task.localFile, std::optional<std::string>(""));
        QCOMPARE(task.ftpUser, std::optional<std::string>("anonymous"));
        const std::string password = task.ftpPassword.value_or("");
        QCOMPARE(password.size(), std::size_t(17));
        QVERIFY(password.find('@') != std::string::npos && password.find('.') > password.find('@'));
        QCOMPARE((std::array{task.connections, task.speedLimit, task.connectTimeout, task.sendTimeout, task.receiveTimeout,
                             task.stopWait, task.receiveBlock, task.sendBlock, task.ftpTransferType}),
                 (std::array{1, 0, 20000, 20000, 20000, 1000, 20480, 1024, 1}));
        QVERIFY(!task.messageRoutine && !task.eventRoutine);
        QCOMPARE(task.uploadName, std::optional<std::string>(""));
        QCOMPARE(task.binaryExtensions, std::optional<std::string>(".exe|.rar|.zip|.gif|.jpg|.mp3|.rm"));
        QVERIFY(!task.httpProxy && !task.referer);

        applyUpdateValues(task, "  http://127.0.0.1:8631", "/opt/编辑器/", [](const DownloadEvent &) { return 0; });
        QCOMPARE(task.address, std::optional<std::string>("http://127.0.0.1:8631/vxmr/燧川脚本编辑器.exe"));
        QCOMPARE(task.localFile, std::optional<std::string>("/opt/编辑器/燧川脚本编辑器.exe"));
        QCOMPARE((std::array{task.flags, task.connections, task.connectTimeout, task.sendTimeout, task.receiveTimeout,
                             task.stopWait, task.receiveBlock, task.speedLimit}),
                 (std::array{4096, 5, 5000, 5000, 10000, 1000, 10240, 0}));
        QVERIFY(task.eventRoutine);

        // A folder as the system gives it gets the system's separator: "C:\...\燧川脚本编辑器.exe" on Windows.
        UpdateTask native = makeStartupUpdateTask();
        applyUpdateValues(native, "http://127.0.0.1:8631", "C:\\游戏\\编辑器", {});
        QCOMPARE(QString::fromStdString(native.localFile.value_or("")),
                 QStringLiteral("C:\\游戏\\编辑器") + QDir::separator() + kProgramName);
    }

    void progressPercent_data()
    {
        QTest::addColumn<double>("done");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("nothing yet") << 0.0 << 1000.0 << 0;
        QTest::newRow("all") << 1000.0 << 1000.0 << 100;
        QTest::newRow("0.5 rounds up") << 5.0 << 1000.0 << 1;
        QTest::newRow("99.4 rounds down") << 994.0 << 1000.0 << 99;
        QTest::newRow("99.5 rounds up") << 995.0 << 1000.0 << 100;
        QTest::newRow("total unknown") << 4096.0 << 0.0 << 0;
        QTest::newRow("more than the total") << 1500.0 << 1000.0 << 100;
    }

    void progressPercent()
    {
        QFETCH(double, done);
        QFETCH(double, total);
        QFETCH(int, percent);
        QCOMPARE(::progressPercent(done, total), percent);
    }

    // Every way a download can fail is told in Chinese words of its own; the technical detail follows
    // on a line of its own.
    void failureReasonsInChinese()
    {
        QSet<QString> said;
        for (int kind = int(DownloadFailure::NoLocalFile); kind <= int(DownloadFailure::SignatureInvalid); ++kind) {
            const QString text = downloadFailureText(DownloadFailure(kind), QString());
            QVERIFY2(!text.isEmpty() && !text.contains(QStringLiteral("原因不明")), qPrintable(QString::number(kind)));
            QVERIFY2(std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetter() && c.unicode() < 0x80; }),
                     qPrintable(text));
            said << text;
        }
        QCOMPARE(said.size(), int(DownloadFailure::SignatureInvalid));
        QCOMPARE(downloadFailureText(DownloadFailure::ServerStatus, QStringLiteral("status 503")),
                 QStringLiteral("更新服务器返回了错误，没有提供新版本。\r\n（技术信息：status 503）"));
    }

    // The new program lands beside the old one under the numbered name, and that file is started,
    // after the unsaved-script guard, when the guard lets the program end.
    void completionStartsTheFileWritten_data()
    {
        QTest::addColumn<bool>("mayEnd");
        QTest::newRow("guard lets the program end") << true;
        QTest::newRow("guard keeps the program") << false;
    }

    void completionStartsTheFileWritten()
    {
        QFETCH(bool, mayEnd);
        QTemporaryDir served, local, marks;
        const QString marker = marks.filePath(QStringLiteral("ran"));
        QVERIFY(QDir(served.path()).mkpath(QStringLiteral("vxmr")));
        QByteArray program = standInProgram(marker);
        QVERIFY2(!program.isEmpty(), "the stand-in for the new program was not built");
        program += "# " + QByteArray(300 * 1024, 'x') + '\n'; // large enough for several connections
        QVERIFY(writeFile(served.filePath(QStringLiteral("vxmr/") + kProgramName), program));
        NginxServer nginx(served.path());
        QVERIFY2(nginx.start(), qPrintable(nginx.errorString()));
        QVERIFY(writeFile(local.filePath(kProgramName), "the running program"));
        QVERIFY(QDir::setCurrent(local.path()));

        QStringList steps;
        UpdateSession session{std::string()};
        UpdateCompletion completion(session, {[&] { steps << "guard"; return mayEnd; }, [&] { steps << "end"; }, {}});
        int barWhileAnnounced = -1;
        ModalAnswerer answerer({ModalAnswerer::Action([&](QWidget *message) {
            // The progress window stays behind the message, its bar full, while its timer goes on.
            QTest::qWait(1200);
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *bar = window->findChild<QProgressBar *>(QStringLiteral("进度条1")))
                    barWhileAnnounced = bar->value();
            ModalAnswerer::action(QStringLiteral("Ok"))(message);
        })});
        answerer.leaveAlone(kProgressWindowTitle);
        openProgressWindow(session, nginx.baseAddress(), completion);

        QCOMPARE(answerer.seen(), QStringList{QStringLiteral("提示|下载完成    |Information|Ok")});
        QCOMPARE(barWhileAnnounced, 100);
        QCOMPARE(answerer.unexpected(), 0);
        const QString written = local.filePath(QStringLiteral("燧川脚本编辑器(1).exe"));
        QCOMPARE(readFile(written), program);
        QCOMPARE(readFile(local.filePath(kProgramName)), QByteArray("the running program"));
        if (mayEnd) {
            QCOMPARE(steps, (QStringList{"guard", "end"}));
            QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 5000);
            QTRY_COMPARE(QDir::fromNativeSeparators(QString::fromUtf8(readFile(marker).trimmed())), written);
        } else {
            QCOMPARE(steps, QStringList{"guard"});
            QTest::qWait(300);
            QVERIFY(!QFile::exists(marker));
        }
    }

    // The failure has a title of its own and a reason in Chinese, the technical detail after it.
    void failedDownloadSaysSoAndStartsNothing_data()
    {
        QTest::addColumn<QByteArray>("program"); // null: none on the server
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("detail");
        QTest::newRow("none on the server") << QByteArray() << QStringLiteral("更新服务器返回了错误，没有提供新版本。")
                                            << QStringLiteral("（技术信息：status 404）");
        QTest::newRow("an empty file") << QByteArray("") << QStringLiteral("服务器上的新版本是空文件，不是可以运行的程序。")
                                       << QStringLiteral("（技术信息：the file on the server is empty）");
    }

    void failedDownloadSaysSoAndStartsNothing()
    {
        QFETCH(QByteArray, program);
        QFETCH(QString, reason);
        QFETCH(QString, detail);
        QTemporaryDir served, local;
        if (!program.isNull()) {
            QVERIFY(QDir(served.path()).mkpath(QStringLiteral("vxmr")));
            QVERIFY(writeFile(served.filePath(QStringLiteral("vxmr/") + kProgramName), program));
        }
        NginxServer nginx(served.path());
        QVERIFY2(nginx.start(), qPrintable(nginx.errorString()));
        QVERIFY(QDir::setCurrent(local.path()));

        QStringList steps;
        QString started;
        UpdateSession session{std::string()};
        UpdateCompletion completion(session, {[&] { steps << "guard"; return true; }, [&] { steps << "end"; },
                                              [&](const QString &path, QString *) { started = path; return true; }});
        ModalAnswerer answerer(QStringList{"Ok"});
        answerer.leaveAlone(kProgressWindowTitle);
        openProgressWindow(session, nginx.baseAddress(), completion);

        QCOMPARE(answerer.seen(), QStringList{QStringLiteral("下载失败|新版本下载失败，没有启动任何程序。\n原因：%1\n%2|Warning|Ok")
                                                  .arg(reason, detail)});
        QCOMPARE(answerer.unexpected(), 0);
        QVERIFY(steps.isEmpty());
        QVERIFY(started.isEmpty());
        QCOMPARE(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    void progressWindowAndItsCancelButton()
    {
        StalledUpdate update;
        QVERIFY(update.start());
        UpdateSession &session = *update.session;

        QElapsedTimer sinceCancel;
        ModalAnswerer answerer({ModalAnswerer::Action([&](QWidget *modal) {
            auto *window = qobject_cast<ProgressWindow *>(modal);
            QVERIFY(window);
            QCOMPARE(window->windowTitle(), QStringLiteral("自动更新"));
            QCOMPARE(window->frameGeometry().size(), QSize(428, 81)); // outer size, frame included
            QCOMPARE(window->minimumSize(), window->maximumSize());
            QVERIFY(!(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
            auto *bar = window->findChild<QProgressBar *>(QStringLiteral("进度条1"));
            auto *cancel = window->findChild<QPushButton *>(QStringLiteral("取消更新"));
            auto *timer = window->findChild<QTimer *>(QStringLiteral("时钟"));
            QVERIFY(bar && cancel && timer);
            QCOMPARE(bar->geometry(), QRect(8, 8, 408, 16));
            QCOMPARE((std::pair{bar->minimum(), bar->maximum()}), (std::pair{0, 100}));
            QCOMPARE(cancel->geometry(), QRect(136, 24, 128, 24));
            QCOMPARE(cancel->text(), QStringLiteral("取消更新"));
            QCOMPARE(timer->interval(), 1000);
            QVERIFY(timer->isActive());
            // Part of the file arrives, then the server stalls: the bar moves on a tick, then stays.
            QTRY_VERIFY_WITH_TIMEOUT(bar->value() > 0 && bar->value() < 100, 5000);
            sinceCancel.start();
            cancel->click();
        })});
        openProgressWindow(session, update.server.baseAddress(), update.completion);

        QVERIFY(sinceCancel.isValid());
        QVERIFY2(sinceCancel.elapsed() <= 1000 + 300, qPrintable(QString::number(sinceCancel.elapsed())));
        QVERIFY(!session.handle().holdsTask());
        QTest::qWait(500); // the stopped task's late end must bring nothing
        QCOMPARE(answerer.seen(), QStringList{kProgressWindowTitle});
        QCOMPARE(answerer.unexpected(), 0);
        QVERIFY(update.steps.isEmpty());
        QCOMPARE(update.localFiles(), QStringList());
    }

    void exitDuringDownloadShowsAndStartsNothing()
    {
        StalledUpdate update;
        QVERIFY(update.start());
        std::unique_ptr<UpdateSession> &session = update.session;
        ModalAnswerer answerer(QStringList{});
        answerer.leaveAlone(kProgressWindowTitle);
        auto window = std::make_unique<ProgressWindow>(*session, update.server.baseAddress(), update.completion);
        window->show();
        QTRY_VERIFY_WITH_TIMEOUT(session->totalSize() > 0 && session->handle().doneLength() > 0, 5000);

        QElapsedTimer clock;
        clock.start();
        session->exitCleanup();
        QVERIFY2(clock.elapsed() <= session->task().stopWait + 300, qPrintable(QString::number(clock.elapsed())));
        QTest::qWait(500);
        window.reset();
        session.reset();
        QCoreApplication::processEvents();
        QCOMPARE(answerer.seen(), QStringList());
        QCOMPARE(answerer.unexpected(), 0);
        QVERIFY(update.steps.isEmpty());
        QCOMPARE(update.localFiles(), QStringList());
    }

private:
    QString m_previousFolder;
};

QTEST_MAIN(TestUpdate)
#include "test_update.moc"
