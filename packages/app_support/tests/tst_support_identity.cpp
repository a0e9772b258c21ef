/*
 * Checks how an installation names itself to support: its stored id, the push bridge's alerts, the
 * connection watch, the screen text and the device details. Two small doubles stand in for the
 * platform: a bridge that hands out scripted alerts and an id, and a report source that the test
 * drives by hand. Each function ending in _data() fills a table, and Qt Test runs the function of
 * the same name once for each row. The tests work in temporary folders and wait for each future
 * before they look at the disk.
 */
#include "packages/app_support/support_connectivity.h"
#include "packages/app_support/support_identity.h"
#include "packages/app_support/support_push.h"
#include "packages/app_support/tests/support_test_support.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::support_testing;

namespace {

class ScriptedBridge : public SupportPushBridge
{
public:
    // Fill this before the bridge is moved into a SupportPush, which then owns it. Alerts leave
    // from the front, and each is handed out once.
    QList<JsonObject> openedUpdates;
    std::optional<QString> id;

    std::optional<JsonObject> takeOpenedUpdate() override
    {
        if (openedUpdates.isEmpty())
            return std::nullopt;
        return openedUpdates.takeFirst();
    }
    std::optional<QString> identifier() override { return id; }
};

class Reports : public ConnectivityReports
{
public:
    // A directly connected receiver on this thread has run by the time send() returns.
    void send(const QStringList& connections) { emit reported(connections); }
};

} // namespace

class TestSupportIdentity : public QObject
{
    Q_OBJECT

private slots:
    void installIdFiles_data();
    void installIdFiles();
    void installIdOfThePushBridgeComesFirst();
    void connectionRegainedOnlyAfterNone_data();
    void connectionRegainedOnlyAfterNone();
    void screenText_data();
    void screenText();
    void openedAlertsOfTheOtherTypeAreSetAside();
    void deviceMetaKeysInOrder();
};

// A stored id is kept when it is long enough and has only accepted characters; otherwise a new one
// takes its place. The path row is exactly 20 characters long, like the row that is kept, so its
// dots and slashes are what refuse it, not its length. The line break row shows that the id comes
// back without the break at its end.
void TestSupportIdentity::installIdFiles_data()
{
    QTest::addColumn<QByteArray>("content"); // "-": no file
    QTest::addColumn<QString>("kept");       // empty: a new id
    QTest::newRow("none yet") << QByteArray("-") << QString();
    QTest::newRow("three letters") << QByteArray("abc") << QString();
    QTest::newRow("a path") << QByteArray("../../etc/passwd0000") << QString();
    QTest::newRow("twenty characters") << QByteArray("Ab_-0123456789abcdef") << QStringLiteral("Ab_-0123456789abcdef");
    QTest::newRow("a line break after it") << QByteArray("0123456789abcdef0123\n") << QStringLiteral("0123456789abcdef0123");
}

void TestSupportIdentity::installIdFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, kept);
    QTemporaryDir dir;
    // The folder does not exist yet, so in the "-" row supportInstallId() has to create it as well
    // as the file.
    const QString folder = dir.filePath(QStringLiteral("support"));
    const QString file = folder + QStringLiteral("/install_id");
    if (content != "-") {
        QDir().mkpath(folder);
        // The file object ends with this block, which flushes and closes the file before
        // supportInstallId() reads it.
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    SupportPush silent;
    const std::optional<QString> id = awaitFuture(supportInstallId(folder, &silent));
    QVERIFY(id);
    if (kept.isEmpty()) {
        // A new id is 32 lower-case hex digits, so a refused text such as "abc" cannot pass for
        // one.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(*id).hasMatch());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file holds the id and nothing else, not even a line break, and the folder listing
        // below shows that no temporary file stays behind.
        QCOMPARE(QString::fromLatin1(f.readAll()), *id);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("install_id")});
#ifdef Q_OS_UNIX
        // QFile::permissions() reports more flags than these two, so the mask picks out group and
        // other reading, and the result must be empty.
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
#endif
        // The next launch reads the same id.
        QCOMPARE(awaitFuture(supportInstallId(folder, &silent)), id);
    } else {
        QCOMPARE(*id, kept);
    }
}

void TestSupportIdentity::installIdOfThePushBridgeComesFirst()
{
    QTemporaryDir dir;
    auto bridge = std::make_unique<ScriptedBridge>();
    bridge->id = QStringLiteral("platform-id-0123456789");
    SupportPush push(std::move(bridge));
    QCOMPARE(awaitFuture(supportInstallId(dir.filePath(QStringLiteral("support")), &push)),
             std::optional<QString>(QStringLiteral("platform-id-0123456789")));
    // An id from the bridge is used as it is and never written, so no file can later compete with
    // it.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("support/install_id"))));
    QVERIFY(newSupportInstallId() != newSupportInstallId());
}

// The signal marks a change from none to some connection. In the second row it fires at report 2
// (none to wifi), stays quiet at 3 (wifi to both) and at 4 (none), and fires again at 5. A first
// report of wifi has no none before it, so nothing was regained.
void TestSupportIdentity::connectionRegainedOnlyAfterNone_data()
{
    QTest::addColumn<QList<QStringList>>("reports");
    QTest::addColumn<QList<int>>("regainedAt"); // 1-based reports after which it fired
    const QStringList none{QStringLiteral("none")};
    const QStringList wifi{QStringLiteral("wifi")};
    const QStringList both{QStringLiteral("ethernet"), QStringLiteral("wifi")};
    QTest::newRow("a first report of wifi") << QList<QStringList>{wifi} << QList<int>{};
    QTest::newRow("none, wifi, both, none, wifi") << QList<QStringList>{none, wifi, both, none, wifi} << QList<int>{2, 5};
    QTest::newRow("repeated reports count once") << QList<QStringList>{none, none, wifi, wifi} << QList<int>{3};
}

void TestSupportIdentity::connectionRegainedOnlyAfterNone()
{
    QFETCH(QList<QStringList>, reports);
    QFETCH(QList<int>, regainedAt);
    Reports source;
    ConnectionWatch watch(&source);
    QList<int> fired;
    int at = 0;
    // The lambda reads the counter at the moment of the signal. No event loop runs between the
    // reports, so the watch has to answer inside send() for the numbers to match.
    connect(&watch, &ConnectionWatch::connectionRegained, this, [&fired, &at] { fired.append(at); });
    for (const QStringList& report : reports) {
        ++at;
        source.send(report);
    }
    QCOMPARE(fired, regainedAt);
}

// Pixels are divided by the ratio and rounded to the nearest whole number: 1621 / 1.5 is 1080.67,
// which gives 1081. The ratio keeps one decimal even when it is whole.
void TestSupportIdentity::screenText_data()
{
    QTest::addColumn<QSize>("pixels");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("text");
    QTest::newRow("ratio 2") << QSize(2360, 1640) << 2.0 << QStringLiteral("1180×820 @2.0");
    QTest::newRow("ratio 1") << QSize(1600, 1000) << 1.0 << QStringLiteral("1600×1000 @1.0");
    QTest::newRow("ratio 1.5") << QSize(2880, 1621) << 1.5 << QStringLiteral("1920×1081 @1.5");
}

void TestSupportIdentity::screenText()
{
    QFETCH(QSize, pixels);
    QFETCH(double, ratio);
    QFETCH(QString, text);
    QCOMPARE(supportScreenText(pixels, ratio), text);
}

void TestSupportIdentity::openedAlertsOfTheOtherTypeAreSetAside()
{
    auto bridge = std::make_unique<ScriptedBridge>();
    bridge->openedUpdates = {JsonObject{{QStringLiteral("type"), QStringLiteral("app_update")}, {QStringLiteral("id"), QStringLiteral("u1")}}};
    SupportPush push(std::move(bridge));
    // The bridge gives its update away once. Asking for another type first must not lose it, so
    // the next call still finds u1, and the call after that finds nothing.
    QVERIFY(!push.takeOpenedOfType(QStringLiteral("broadcast")));
    const std::optional<SupportUpdatePush> update = push.takeOpenedOfType(QStringLiteral("app_update"));
    QVERIFY(update);
    QCOMPARE(update->id, std::optional<QString>(QStringLiteral("u1")));
    QVERIFY(!push.takeOpenedOfType(QStringLiteral("app_update")));
    // Anything but exactly "broadcast" is an update.
    QCOMPARE(SupportPush::updateOf(JsonObject{{QStringLiteral("type"), QStringLiteral("Broadcast")}}).type, QStringLiteral("app_update"));

    // The silent bridge of this desktop answers nothing.
    SupportPush silent;
    QVERIFY(!silent.token());
    QVERIFY(!silent.requestPermission());
    QVERIFY(!silent.takeOpened());
    QVERIFY(!silent.takeOpenedUpdate());
}

void TestSupportIdentity::deviceMetaKeysInOrder()
{
    const JsonObject meta = supportDeviceMeta();
    // No window in this test: no "screen".
    QCOMPARE(meta.keys(), (QStringList{QStringLiteral("platform"), QStringLiteral("locale"), QStringLiteral("timezone"),
                                       QStringLiteral("textScale"), QStringLiteral("osVersion"), QStringLiteral("deviceModel")}));
    QCOMPARE(meta.value(u"platform").toString(), std::optional<QString>(supportPlatformName()));
    // An unknown model is null, yet its key is still there, as the list above requires.
    QVERIFY(meta.value(u"deviceModel").isNull() || meta.value(u"deviceModel").toString() == std::optional<QString>(QStringLiteral("PC")));
}

// The guiless main makes a QCoreApplication, so no window system is needed. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestSupportIdentity)
#include "tst_support_identity.moc"
