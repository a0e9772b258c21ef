// A new user's first reader: the shell (and the reader in it) opens once onboarding has
// stored "onboarding_complete"; the reader's tour then opens 1.4 s after the screen started,
// over the real guide service, and never again once it was closed, in this screen or a later one.

#include "core/guide/guide_service.h"
#include "core/prefs/preferences.h"
#include "features/quran/reader/tests/reader_screen_fixture.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

class TestReaderFirstTour : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        installReaderScreenServices();
        GuideService::instance().setPresenterForTesting(
            [this](QQuickItem*, const GuideTour& tour, int, std::function<void()> done) {
                shown << tour.id;
                closeTour = std::move(done);
                return true;
            });
    }
    void cleanup()
    {
        if (closeTour)
            closeTour();
        closeTour = {};
        shown.clear();
        GuideService::instance().setPresenterForTesting({});
        removeReaderScreenServices();
    }

    void theTourOpensOnceAfterOnboardingAndNeverAgain()
    {
        QQuickWindow window;
        QQuickItem context(window.contentItem());
        Preferences::instance().setBool(QStringLiteral("onboarding_complete"), true);
        {
            Reader r(40);
            r.screen->setGuideContext(&context);
            r.screen->start();
            r.clock.advance(1399);
            r.settle();
            QVERIFY(shown.isEmpty());
            r.clock.advance(1);
            QTRY_COMPARE(shown, QStringList{QStringLiteral("reader")});
            QCOMPARE(GuideService::instance().running(), QStringLiteral("reader"));
            // The user closes it: it is stored as seen.
            closeTour();
            closeTour = {};
            QTRY_VERIFY(Preferences::instance().getInt(GuideService::seenKey(QStringLiteral("reader"))).value_or(0) > 0);
            r.clock.advance(60'000);
            r.settle();
        }
        // The next start of the reader (a later launch) shows nothing.
        Reader again(40);
        again.screen->setGuideContext(&context);
        again.screen->start();
        again.clock.advance(1400);
        QTest::qWait(30);
        QCOMPARE(shown, QStringList{QStringLiteral("reader")});
        QVERIFY(GuideService::instance().running().isEmpty());
    }

    // A reader that started while onboarding was not stored complete does not open the tour
    // later by itself.
    void aReaderStartedBeforeOnboardingEndedShowsNothing()
    {
        QQuickWindow window;
        QQuickItem context(window.contentItem());
        Reader r(40);
        r.screen->setGuideContext(&context);
        r.screen->start();
        r.clock.advance(1400);
        QTest::qWait(30);
        QVERIFY(shown.isEmpty());
    }

private:
    QStringList shown;
    std::function<void()> closeTour;
};

QTEST_MAIN(TestReaderFirstTour)
#include "tst_reader_first_tour.moc"
