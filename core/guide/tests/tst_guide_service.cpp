/*
 * Checks that the guide service runs one tour at a time, marks a closed tour as seen and skips
 * tours already seen. The presenter is replaced by one that only stores the closing callback, so a
 * running tour stays open until the test calls that callback. The service is a process-wide
 * singleton: each test must leave no tour running and no request set, or the next one starts from
 * the wrong state.
 */
#include "core/guide/guide_service.h"
#include "core/prefs/preferences.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

GuideTour tour(int steps)
{
    GuideTour t{QStringLiteral("reader"), 1, {}};
    for (int i = 0; i < steps; ++i)
        t.steps.append(GuideStep{});
    return t;
}

} // namespace

// The service over a presenter that records the overlays it was asked for; a test closes
// one by calling its onDone.
class TestGuideService : public QObject
{
    Q_OBJECT

    QQuickWindow* m_window = nullptr;
    QQuickItem* m_item = nullptr;
    QList<std::function<void()>> m_shown;

private slots:
    void initTestCase()
    {
        m_window = new QQuickWindow;
        m_window->resize(400, 300);
        m_item = new QQuickItem(m_window->contentItem());
        GuideService::instance().setPresenterForTesting([this](QQuickItem*, const GuideTour&, int, std::function<void()> done) {
            m_shown.append(std::move(done));
            return true;
        });
    }
    void cleanupTestCase()
    {
        // The presenter captures this test object, so it must be taken out before the object goes
        // away.
        GuideService::instance().setPresenterForTesting({});
        delete m_window;
    }
    void init()
    {
        // A fresh memory store keeps a seen flag written by one test from deciding the next.
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
        m_shown.clear();
    }

    void aTourWithoutStepsShowsNothing()
    {
        QFuture<void> f = GuideService::instance().show(m_item, tour(0));
        QVERIFY(f.isFinished());
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(GuideService::instance().running(), QString());
        QVERIFY(!Preferences::instance().contains("guide_seen.reader"));
    }

    void aSecondShowWhileRunningCompletesAtOnce()
    {
        auto& service = GuideService::instance();
        QFuture<void> first = service.show(m_item, tour(2));
        QCOMPARE(service.running(), QStringLiteral("reader"));
        QFuture<void> second = service.show(m_item, tour(2));
        QVERIFY(second.isFinished());
        QCOMPARE(m_shown.size(), 1);
        QVERIFY(!first.isFinished());
        // Closed on its first card (skipped): still seen.
        m_shown.first()();
        QVERIFY(first.isFinished());
        QCOMPARE(service.running(), QString());
        // The seen flag may be written after the future finishes, hence the wait.
        QTRY_COMPARE(Preferences::instance().getInt("guide_seen.reader").value_or(0), qint64(1));
    }

    void showOnceFollowsTheSeenFlag_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("shows");
        // -1 stores no value at all; a stored 0 must count as unseen just like that, and 1 or 7 as
        // seen.
        QTest::newRow("missing") << -1 << true;
        QTest::newRow("0") << 0 << true;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("7") << 7 << false;
    }
    void showOnceFollowsTheSeenFlag()
    {
        QFETCH(int, stored);
        QFETCH(bool, shows);
        if (stored >= 0)
            Preferences::instance().setInt("guide_seen.reader", stored);
        QFuture<void> f = GuideService::instance().showOnce(m_item, tour(3));
        if (shows) {
            // An open tour keeps the future pending, so the test has to close it before waiting
            // for the end.
            QTRY_COMPARE(m_shown.size(), 1);
            m_shown.first()();
        }
        QTRY_VERIFY(f.isFinished());
        QCOMPARE(m_shown.size(), shows ? 1 : 0);
    }

    void noWindowShowsNothing()
    {
        QQuickItem loose;
        QVERIFY(GuideService::instance().show(&loose, tour(2)).isFinished());
        QVERIFY(m_shown.isEmpty());
        QCOMPARE(GuideService::instance().running(), QString());
    }

    void requestNotifiesEvenWhenAlreadyRequested()
    {
        auto& service = GuideService::instance();
        service.request();
        // The spy is attached after the first request, so both expected signals belong to the
        // second one, which asks for what is already set.
        QSignalSpy spy(&service, &GuideService::requestedChanged);
        service.request();
        QCOMPARE(service.requested(), QStringLiteral("reader"));
        QCOMPARE(spy.count(), 2);
        service.setRequested(QString());
    }
};

QTEST_MAIN(TestGuideService)
#include "tst_guide_service.moc"
