// The program's folders are layers: each may use only the layers below it, never a sibling of its
// own layer and never one above. This reads every #include of the program's sources and fails on
// any that points up or across, and on platform conditionals outside platform/.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <map>

namespace {

// Lower numbers lie lower. Folders of one layer do not include each other.
const std::map<QString, int> kLayers{
    {QStringLiteral("platform"), 0}, // OS, files, network, codec
    {QStringLiteral("core"), 1},     // site values, version, shared widgets
    {QStringLiteral("script"), 2},   // the script language, read without widgets
    {QStringLiteral("editor"), 3},   {QStringLiteral("catalogue"), 3}, {QStringLiteral("online"), 3},
    {QStringLiteral("app"), 4},      // start-up and wiring
};

// Why `from` may not include `to`; empty when it may.
QString refusal(const QString &from, const QString &to)
{
    const auto f = kLayers.find(from);
    const auto t = kLayers.find(to);
    if (t == kLayers.end())
        return QStringLiteral("%1 is no layer of the program").arg(to);
    if (from == to || f->second > t->second)
        return {};
    return f->second == t->second ? QStringLiteral("%1 and %2 are siblings").arg(from, to)
                                  : QStringLiteral("%1 lies above %2").arg(to, from);
}

QString sourceDir() { return qEnvironmentVariable("SUICHUAN_SOURCE_DIR"); }

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT
private slots:
    void rule_data();
    void rule();
    void includesPointDown();
    void platformConditionalsStayInPlatform();
};

void TestLayers::rule_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("own folder") << "editor" << "editor" << true;
    QTest::newRow("down one layer") << "core" << "platform" << true;
    QTest::newRow("down several layers") << "app" << "platform" << true;
    QTest::newRow("up") << "platform" << "online" << false;
    QTest::newRow("sibling") << "catalogue" << "editor" << false;
    QTest::newRow("the top from below") << "editor" << "app" << false;
    QTest::newRow("the tests") << "editor" << "tests" << false;
}

void TestLayers::rule()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, allowed);
    QCOMPARE(refusal(from, to).isEmpty(), allowed);
}

void TestLayers::includesPointDown()
{
    QVERIFY2(!sourceDir().isEmpty(), "SUICHUAN_SOURCE_DIR is not set");
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^/"]+)/[^"]+")"),
                                            QRegularExpression::MultilineOption);
    QStringList faults;
    int filesRead = 0;
    for (const auto &[folder, layer] : kLayers) {
        QDirIterator files(sourceDir() + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp"), QStringLiteral("*.h.in")},
                           QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            ++filesRead;
            const QString text = QString::fromUtf8(file.readAll());
            for (auto matches = include.globalMatch(text); matches.hasNext();) {
                const QRegularExpressionMatch match = matches.next();
                if (const QString why = refusal(folder, match.captured(1)); !why.isEmpty())
                    faults << QStringLiteral("%1: %2 (%3)").arg(file.fileName(), match.captured(0).trimmed(), why);
            }
        }
    }
    QVERIFY(filesRead > 50); // the tree was found
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestLayers::platformConditionalsStayInPlatform()
{
    static const QRegularExpression conditional(QStringLiteral(R"(^\s*#\s*(if|ifdef|ifndef|elif).*\b(Q_OS_\w+|_WIN32|_WIN64|__linux__|__unix__)\b)"),
                                                QRegularExpression::MultilineOption);
    QStringList faults;
    for (const auto &[folder, layer] : kLayers) {
        if (folder == u"platform")
            continue;
        QDirIterator files(sourceDir() + u'/' + folder, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QRegularExpressionMatch match = conditional.match(QString::fromUtf8(file.readAll()));
            if (match.hasMatch())
                faults << file.fileName() + QStringLiteral(": ") + match.captured(0).trimmed();
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "test_layers.moc"
