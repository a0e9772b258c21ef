#include "core/async/clock.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/support/app_support.h"
#include "packages/app_support/support_controller.h"
#include "packages/app_support/support_push.h"
#include "packages/app_support/tests/support_test_support.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"
#include "tools/sample_server/sample_sync_service.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::support_testing;
using sq::sample::SampleSyncService;
using sq::testing::LoopbackHttpServer;
using sq::testing::TempAppFolders;

namespace {

const QStringList kDeviceKeys{QStringLiteral("platform"), QStringLiteral("locale"), QStringLiteral("timezone"),
                              QStringLiteral("textScale"), QStringLiteral("osVersion"), QStringLiteral("deviceModel")};

// The keys of `meta` that are not the device's own.
QStringList appKeys(const JsonObject& meta)
{
    QStringList keys = meta.keys();
    keys.removeIf([](const QString& k) { return kDeviceKeys.contains(k) || k == u"screen"; });
    return keys;
}

} // namespace

class TestAppSupport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noStateFileCreatesNothing();
    void warmUpRefreshesAConversationAndCountsTheAnswer();
    void alertsWaitForTheHomeAndHomeReadyRunsOnce();
    void metadataKeysInOrder();

private:
    std::unique_ptr<TempAppFolders> m_folders;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<SampleSyncService> m_sync;
};

void TestAppSupport::initTestCase()
{
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
}

void TestAppSupport::init()
{
    m_folders = std::make_unique<TempAppFolders>();
    m_server = std::make_unique<LoopbackHttpServer>();
    m_clock = std::make_unique<ManualClock>(1'700'000'000'000);
    m_sync = std::make_unique<SampleSyncService>(*m_server, *m_clock);
    AppSupport::resetForTesting();
    AppSupport::setServiceOrigin(m_server->url(QString()));
}

void TestAppSupport::cleanup()
{
    AppSupport::resetForTesting();
    m_sync.reset();
    m_server.reset();
    m_clock.reset();
    m_folders.reset();
}

void TestAppSupport::noStateFileCreatesNothing()
{
    awaitFuture(AppSupport::warmUp());
    QCOMPARE(AppSupport::current(), nullptr);
    QCOMPARE(AppSupport::unread(), 0);
    QCOMPARE(AppSupportStatus::instance()->unread(), 0);
    QCOMPARE(m_server->requests().size(), 0);
}

void TestAppSupport::warmUpRefreshesAConversationAndCountsTheAnswer()
{
    // A first run writes to support and quits before the answer comes.
    SupportController* first = awaitFuture(AppSupport::controller());
    awaitFuture(first->start());
    awaitFuture(first->send(QStringLiteral("السلام عليكم"), {}));
    QTRY_VERIFY_WITH_TIMEOUT(!first->isFlushing(), 20000);
    QVERIFY2(first->pending().isEmpty(), qPrintable(first->lastError().value_or(QString())));
    QCOMPARE(AppSupport::unread(), 0);
    QTRY_VERIFY(QFileInfo::exists(QDir(m_folders->appSupport()).filePath(QStringLiteral("support/state.json"))));
    m_clock->advance(SampleSyncService::Options().answerMs);
    AppSupport::resetForTesting();

    // The next launch starts the controller from the state file; its refresh brings the answer.
    QSignalSpy status(AppSupportStatus::instance(), &AppSupportStatus::unreadChanged);
    awaitFuture(AppSupport::warmUp());
    QVERIFY(AppSupport::current());
    QVERIFY(AppSupport::current()->isStarted());
    QTRY_COMPARE(AppSupport::unread(), 1);
    QCOMPARE(AppSupportStatus::instance()->unread(), 1);
    QVERIFY(status.count() >= 1);
    QCOMPARE(AppSupport::current()->messages().last().text, SampleSyncService::kStaffAnswer);
}

void TestAppSupport::alertsWaitForTheHomeAndHomeReadyRunsOnce()
{
    AppSupport::listenForAnswers();
    AppSupport::listenForAnswers(); // a second subscription would open twice
    SupportPush::instance().deliverOpened(QStringLiteral("t1"));
    QTest::qWait(50);
    QCOMPARE(AppSupport::openCount(), 0);

    AppSupport::homeReady();
    QTRY_COMPARE(AppSupport::openCount(), 1);
    QVERIFY(AppSupport::current());
    AppSupport::homeReady();
    QTest::qWait(50);
    QCOMPARE(AppSupport::openCount(), 1);

    // Once the home is there, an alert opens the chat at once.
    SupportPush::instance().deliverOpened(QStringLiteral("t1"));
    QTRY_COMPARE(AppSupport::openCount(), 2);
}

void TestAppSupport::metadataKeysInOrder()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    QVERIFY(!registry.isRegistered<SettingsController>());
    const JsonObject bare = awaitFuture(AppSupport::metadata());
    QCOMPARE(bare.keys().mid(0, 3), QStringList({QStringLiteral("platform"), QStringLiteral("locale"), QStringLiteral("timezone")}));
    QCOMPARE(appKeys(bare), QStringList({QStringLiteral("appVersion"), QStringLiteral("buildNumber"), QStringLiteral("signedIn")}));
    QCOMPARE(bare.value(u"signedIn").toBool(), std::optional<bool>(false));

    SettingsController& settings = SettingsController::ensureRegistered();
    QTRY_VERIFY(settings.isReady());
    settings.setThemeMode(QStringLiteral("dark"));
    settings.setUseEasternNumerals(true);
    settings.setReaderSinglePage(false);
    const JsonObject full = awaitFuture(AppSupport::metadata());
    QCOMPARE(appKeys(full), QStringList({QStringLiteral("appVersion"), QStringLiteral("buildNumber"), QStringLiteral("theme"),
                                         QStringLiteral("numerals"), QStringLiteral("readerMode"), QStringLiteral("signedIn")}));
    QCOMPARE(full.value(u"theme").toString(), std::optional<QString>(QStringLiteral("dark")));
    QCOMPARE(full.value(u"numerals").toString(), std::optional<QString>(QStringLiteral("eastern")));
    QCOMPARE(full.value(u"readerMode").toString(), std::optional<QString>(QStringLiteral("paged")));
    settings.setReaderSinglePage(true);
    QCOMPARE(awaitFuture(AppSupport::metadata()).value(u"readerMode").toString(), std::optional<QString>(QStringLiteral("continuous")));
}

QTEST_MAIN(TestAppSupport)
#include "tst_app_support.moc"
