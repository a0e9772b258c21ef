/*
 * Tests the parsing and single read of the version manifest, the notification and widget services
 * that finish without effect, and the sharing of permission requests. The services keep
 * process-wide state, so cleanup resets the version record and the asker between tests, and the
 * widget test clears its counters itself. QtTest finds the tests as private slots through the
 * meta-object, which is why the moc output is included at the end.
 */
#include "core/app_services/app_version_info.h"
#include "core/app_services/notification_service.h"
#include "core/app_services/widget_service.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

#include <stdexcept>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

class AppServicesTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs this after each test function and data row, also when a check has failed. The
    // permission asker installed below captures locals by reference, so it must be gone before
    // another test can call it.
    void cleanup()
    {
        AppVersionInfo::resetForTesting();
        NotificationService::shared().setPermissionAskerForTesting({});
    }

    // QtTest pairs this with manifestLine by the _data suffix. The column names and types must
    // match the QFETCH lines there.
    void manifestLine_data()
    {
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("text");
        QTest::newRow("version and build") << u"name: x\nversion: 2.0.0+78\n"_s << u"2.0.0"_s << u"78"_s << u"2.0.0+78"_s;
        // A missing build number becomes "0" and is still printed, so the text is "1.2.3+0" and
        // not "1.2.3".
        QTest::newRow("no build number") << u"version: 1.2.3"_s << u"1.2.3"_s << u"0"_s << u"1.2.3+0"_s;
        // No space is needed after the colon, and the build ends at the second plus sign: "4+5 #
        // note" gives "4".
        QTest::newRow("more plus signs") << u"version:1.2.3+4+5 # note"_s << u"1.2.3"_s << u"4"_s << u"1.2.3+4"_s;
        QTest::newRow("the first version line") << u"version: 1+2\nversion: 3+4"_s << u"1"_s << u"2"_s << u"1+2"_s;
        // An indented key does not count as the version line. All three results are then empty,
        // and the text has no lone "+".
        QTest::newRow("not at a line start") << u"  version: 1.0.0+1"_s << u""_s << u""_s << u""_s;
        QTest::newRow("another case") << u"Version: 1.0.0+1"_s << u""_s << u""_s << u""_s;
        QTest::newRow("no version line") << u"name: x"_s << u""_s << u""_s << u""_s;
    }
    void manifestLine()
    {
        QFETCH(QString, manifest);
        QFETCH(QString, version);
        QFETCH(QString, build);
        QFETCH(QString, text);
        const AppVersionInfo info = AppVersionInfo::parseManifest(manifest);
        QCOMPARE(info.appVersion, version);
        QCOMPARE(info.buildNumber, build);
        QCOMPARE(info.versionText(), text);
    }

    void arabicDisplay()
    {
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // comma inside the braces.
        QCOMPARE((AppVersionInfo{u"2.0.0"_s, u"78"_s}.displayArabic()), u"الإصدار 2.0.0 (78)"_s);
        QCOMPARE(AppVersionInfo{}.displayArabic(), u"الإصدار"_s);
    }

    void theManifestIsReadOnce()
    {
        int reads = 0;
        AppVersionInfo::setManifestReaderForTesting([&] {
            ++reads;
            return u"version: 9.9.9+7"_s;
        });
        QFuture<AppVersionInfo> a = AppVersionInfo::load();
        QFuture<AppVersionInfo> b = AppVersionInfo::load();
        QCOMPARE(a.result(), (AppVersionInfo{u"9.9.9"_s, u"7"_s}));
        QCOMPARE(b.result(), a.result());
        // Checked after both results are in, because a read may still be pending when load
        // returns.
        QCOMPARE(reads, 1);
    }

    void anUnreadableManifestIsTheEmptyRecord()
    {
        // The return type is spelled out because a lambda that only throws deduces void, which
        // does not convert to a function returning QString.
        AppVersionInfo::setManifestReaderForTesting([]() -> QString { throw std::runtime_error("gone"); });
        QVERIFY(AppVersionInfo::load().result().isEmpty());
    }

    void theBuiltManifestHasTheProjectVersion()
    {
        // No test reader is installed here. Only non-emptiness is checked, so a new project
        // version does not break the test.
        const AppVersionInfo info = AppVersionInfo::load().result();
        QVERIFY(!info.appVersion.isEmpty());
        QVERIFY(!info.buildNumber.isEmpty());
    }

    void desktopNotificationsDoNothing()
    {
        NotificationService& service = NotificationService::shared();
        QVERIFY(service.schedule(1, QDateTime::currentDateTime(), {u"t"_s, u"b"_s}, u"page:1"_s).isFinished());
        QVERIFY(service.cancelAllKhatmaReminders().isFinished());
        // Shows that the texts are built even though nothing is delivered.
        bool built = false;
        QVERIFY(service
                    .scheduleReminder(10201, QDateTime::currentDateTime(),
                                      [&](const AppLocalizations&) {
                                          built = true;
                                          return ReminderTexts{};
                                      },
                                      u"ayah:18:1"_s)
                    .isFinished());
        QVERIFY(built);
        QVERIFY(!service.takeLaunchPayload().has_value());
        QCOMPARE(service.requestPermissionsAndReport().result(), false);
    }

    void overlappingPermissionRequestsShareOne()
    {
        int asked = 0;
        auto pending = std::make_shared<QPromise<bool>>();
        // Each call puts a new promise into pending, so the test settles the first request through
        // it and, after the second call, the second one.
        NotificationService::shared().setPermissionAskerForTesting([&] {
            ++asked;
            pending = std::make_shared<QPromise<bool>>();
            pending->start();
            return pending->future();
        });
        // Both callers chain on the one pending request, and both hear its answer.
        QList<bool> heard;
        QFuture<void> first = NotificationService::shared().requestPermissionsAndReport().then([&](bool granted) {
            heard << granted;
        });
        QFuture<void> second = NotificationService::shared().requestPermissionsAndReport().then([&](bool granted) {
            heard << granted;
        });
        // Checked while the request is still unanswered, which is what makes the second caller
        // join it.
        QCOMPARE(asked, 1);
        pending->addResult(false);
        pending->finish();
        first.waitForFinished();
        second.waitForFinished();
        QCOMPARE(heard, QList<bool>({false, false}));
        // Finished: the next call asks again; a request that fails reports "not granted".
        QFuture<bool> again = NotificationService::shared().requestPermissionsAndReport();
        QCOMPARE(asked, 2);
        // The exception has to be stored before finish, since a finished promise takes no more
        // outcomes. The service turns it into false, so result below returns and does not throw.
        pending->setException(std::make_exception_ptr(std::runtime_error("denied by the system")));
        pending->finish();
        QCOMPARE(again.result(), false);
    }

    void widgetOperationsCompleteAtOnce()
    {
        // The counters last for the whole process, so the exact count below needs a reset first.
        WidgetService::resetCallCountsForTesting();
        QVERIFY(WidgetService::initialize().isFinished());
        QVERIFY(WidgetService::updateDailyAyah().isFinished());
        QVERIFY(WidgetService::updateLastRead().isFinished());
        QVERIFY(WidgetService::syncReadingStats().isFinished());
        QVERIFY(WidgetService::pushDisplayPrefs().isFinished());
        QCOMPARE(WidgetService::callCount(WidgetService::Call::PushDisplayPrefs), 1);
    }
};

QTEST_GUILESS_MAIN(AppServicesTest)
#include "tst_app_services.moc"
