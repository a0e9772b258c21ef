/*
 * Tests the badge store against an in-memory preference store and a clock moved by hand, so the
 * 30-day limit and the end date are checked to the millisecond without waiting. Most slots build a
 * Fixture, which registers the announced features but leaves the load to the slot, since behaviour
 * before the load is tested too. Stored values are either planted before the load or read back
 * after a change. The last slots pin the announced list itself: ids, versions, order and end.
 */
#include "core/badges/app_new_features.h"
#include "core/badges/new_badges.h"

#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

constexpr qint64 kDay = 24LL * 60 * 60 * 1000;
// 1 January 2027, well before the features' end.
const qint64 kNow = QDateTime(QDate(2027, 1, 1), QTime(12, 0), Qt::LocalTime).toMSecsSinceEpoch();

// The default time lies before the features' end and the default store is empty, so after load()
// every announced badge is due unless a test passes other values.
struct Fixture
{
    explicit Fixture(MemoryPreferenceStore::Values values = {}, qint64 now = kNow)
        : clock(now)
        , store(std::move(values))
        , badges([this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&store); }, clock)
    {
        badges.registerFeatures(appNewFeatures());
    }

    void load()
    {
        badges.load();
        // Waits with the event loop running, so it holds whether the continuation runs at once or
        // is queued.
        QTRY_VERIFY(badges.isLoaded());
    }

    ManualClock clock;
    MemoryPreferenceStore store;
    // Declared last: it keeps a reference to the clock and its source points at the store, so both
    // must be built before it and outlive it.
    NewBadges badges;
};

// Serves as planted input and as expected output, so it must match the compact text that
// writeFirstShown() produces for one entry.
QString firstShownJson(const QString& key, qint64 ms)
{
    return QStringLiteral("{\"%1\":%2}").arg(key).arg(ms);
}

} // namespace

class TestNewBadges : public QObject
{
    Q_OBJECT

private slots:
    void answersFalseUntilLoadedThenNotifies()
    {
        Fixture f;
        QSignalSpy changed(&f.badges, &NewBadges::changed);
        QVERIFY(!f.badges.isNew(QStringLiteral("support")));
        // Before the load a showing is dropped, not queued, so nothing may reach the store.
        f.badges.noteShown(QStringLiteral("support"));
        QVERIFY(!f.store.contains(QLatin1String(NewBadges::kFirstShownKey)));
        f.load();
        QCOMPARE(changed.count(), 1);
        QVERIFY(f.badges.isNew(QStringLiteral("support")));
        QVERIFY(!f.badges.isNew(QStringLiteral("unknown.feature")));
        // The second load is the same read: no second notification.
        f.badges.load();
        // Gives a wrongly started second read time to notify before the count is checked again.
        QTest::qWait(10);
        QCOMPARE(changed.count(), 1);
    }

    void expiresThirtyDaysAfterFirstShown_data()
    {
        QTest::addColumn<qint64>("shownAgo");
        QTest::addColumn<bool>("isNew");
        QTest::newRow("just shown") << qint64(0) << true;
        // 23 * kDay / 24 is 23 hours, which leaves the badge one hour to go.
        QTest::newRow("29 days 23 hours") << 29 * kDay + 23 * kDay / 24 << true;
        QTest::newRow("one ms short of 30 days") << 30 * kDay - 1 << true;
        QTest::newRow("exactly 30 days") << 30 * kDay << false;
        QTest::newRow("31 days") << 31 * kDay << false;
    }
    void expiresThirtyDaysAfterFirstShown()
    {
        QFETCH(qint64, shownAgo);
        QFETCH(bool, isNew);
        // The clock stays at kNow, before the features' end, so the age of the planted record
        // alone decides. The record is planted under id@version; under the bare id it would not be
        // found.
        Fixture f({{QLatin1String(NewBadges::kFirstShownKey),
                    firstShownJson(QStringLiteral("support@1.0.13"), kNow - shownAgo)}});
        f.load();
        QCOMPARE(f.badges.isNew(QStringLiteral("support")), isNew);
    }

    void neverShowsFromTheFeaturesEnd_data()
    {
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<bool>("isNew");
        QTest::newRow("a minute before") << qint64(-60000) << true;
        QTest::newRow("at the end") << qint64(0) << false;
        QTest::newRow("a day after") << kDay << false;
    }
    void neverShowsFromTheFeaturesEnd()
    {
        QFETCH(qint64, offset);
        QFETCH(bool, isNew);
        const qint64 end = QDateTime(QDate(2027, 2, 1), QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
        // With no first-shown record the 30-day rule cannot hide the badge, so the result depends
        // on the end instant alone. That instant already counts as ended.
        Fixture f({}, end + offset);
        f.load();
        QCOMPARE(f.badges.isNew(QStringLiteral("reader.wordHighlight")), isNew);
    }

    void noteShownRecordsTheFirstShowingOnceAndPersists()
    {
        Fixture f;
        f.load();
        QSignalSpy changed(&f.badges, &NewBadges::changed);
        f.badges.noteShown(QStringLiteral("reader.talqeen"));
        // Had the second showing replaced the first, the recorded time would be kNow plus 5 days
        // and the checks below would fail.
        f.clock.advance(5 * kDay);
        f.badges.noteShown(QStringLiteral("reader.talqeen"));
        f.badges.noteShown(QStringLiteral("not.registered"));
        // Recording a showing must stay silent: a notification would make bindings evaluate
        // isNew() again for nothing.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.badges.firstShownMs(QStringLiteral("reader.talqeen")), std::optional<qint64>(kNow));
        QCOMPARE(*f.store.getString(QLatin1String(NewBadges::kFirstShownKey)),
                 firstShownJson(QStringLiteral("reader.talqeen@1.0.18"), kNow));

        // A fresh store over the same preferences reads the time back.
        NewBadges again([&] { return QtFuture::makeReadyFuture<PreferenceStore*>(&f.store); }, f.clock);
        again.registerFeatures(appNewFeatures());
        again.load();
        QTRY_VERIFY(again.isLoaded());
        QCOMPARE(again.firstShownMs(QStringLiteral("reader.talqeen")), std::optional<qint64>(kNow));
        // 5 + 25 days make exactly 30 since the first showing. The clock then stands at noon on 31
        // January, still before the end, so it is the 30-day rule that hides the badge.
        f.clock.advance(25 * kDay);
        QVERIFY(!again.isNew(QStringLiteral("reader.talqeen")));
    }

    void markOpenedStoresTheSortedKeysAndNotifies()
    {
        Fixture f;
        f.load();
        QSignalSpy changed(&f.badges, &NewBadges::changed);
        f.badges.markOpened(QStringLiteral("reader.talqeen"));
        f.badges.markOpened(QStringLiteral("account"));
        f.badges.markOpened(QStringLiteral("account"));
        // Three calls but two notifications, because the second mark of "account" changes nothing.
        QCOMPARE(changed.count(), 2);
        QVERIFY(!f.badges.isNew(QStringLiteral("reader.talqeen")));
        // Marked in the order talqeen, account, but stored sorted.
        QCOMPARE(*f.store.getStringList(QLatin1String(NewBadges::kOpenedKey)),
                 (QStringList{QStringLiteral("account@1.0.13"), QStringLiteral("reader.talqeen@1.0.18")}));

        // Announced again under a new version, the feature is new again.
        f.badges.registerFeatures({{QStringLiteral("reader.talqeen"), QStringLiteral("2.1.0"),
                                    kNow + 100 * kDay}});
        QVERIFY(f.badges.isNew(QStringLiteral("reader.talqeen")));
    }

    void markOpenedOfAnUnknownIdChangesNothing()
    {
        Fixture f;
        f.load();
        QSignalSpy changed(&f.badges, &NewBadges::changed);
        f.badges.markOpened(QStringLiteral("no.such.feature"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(!f.store.contains(QLatin1String(NewBadges::kOpenedKey)));
    }

    void markOpenedBeforeTheLoadWaitsForIt()
    {
        Fixture f({{QLatin1String(NewBadges::kOpenedKey), QStringList{QStringLiteral("support@1.0.13")}}});
        // No explicit load here: markOpened() starts it. The planted key must survive beside the
        // new one, which would fail if the mark were applied before the read or replaced the
        // stored list.
        f.badges.markOpened(QStringLiteral("reminders"));
        QTRY_VERIFY(f.badges.isLoaded());
        QTRY_COMPARE(f.badges.openedKeys(),
                     (QStringList{QStringLiteral("reminders@1.0.13"), QStringLiteral("support@1.0.13")}));
        QCOMPARE(*f.store.getStringList(QLatin1String(NewBadges::kOpenedKey)), f.badges.openedKeys());
    }

    void everyMarkOpenedBeforeTheLoadIsKept()
    {
        MemoryPreferenceStore store;
        ManualClock clock(kNow);
        // Holds back the store's answer, so that all three waits are attached while the load is
        // still pending.
        QPromise<PreferenceStore*> answer;
        answer.start();
        NewBadges badges([&] { return answer.future(); }, clock);
        badges.registerFeatures(appNewFeatures());
        // Two opened marks and a plain wait, all before the store answers.
        badges.markOpened(QStringLiteral("reminders"));
        badges.markOpened(QStringLiteral("support"));
        bool waited = false;
        badges.load().then(&badges, [&] { waited = true; });
        // Only now can the load finish; the two marks and the plain wait must then all run, each
        // from its own future.
        answer.addResult(&store);
        answer.finish();
        QTRY_VERIFY(badges.isLoaded());
        QTRY_COMPARE(badges.openedKeys(),
                     (QStringList{QStringLiteral("reminders@1.0.13"), QStringLiteral("support@1.0.13")}));
        QTRY_VERIFY(waited);
        QCOMPARE(*store.getStringList(QLatin1String(NewBadges::kOpenedKey)), badges.openedKeys());
    }

    void keepsOnlyWholeNumbersOfTheFirstShownMap_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("isNew");
        // 40 days is past the 30-day limit, so an entry that is accepted hides the badge. A true
        // in a row therefore means that the stored value was ignored.
        const QString old = QString::number(kNow - 40 * kDay);
        QTest::newRow("a whole number") << QStringLiteral("{\"support@1.0.13\":%1}").arg(old) << false;
        QTest::newRow("a text") << QStringLiteral("{\"support@1.0.13\":\"%1\"}").arg(old) << true;
        // Ignored although its value is whole: the number is written as a double, and toInt64()
        // gives nothing for it.
        QTest::newRow("a double") << QStringLiteral("{\"support@1.0.13\":%1.0}").arg(old) << true;
        QTest::newRow("not an object") << QStringLiteral("[1,2]") << true;
        QTest::newRow("not JSON") << QStringLiteral("{oops") << true;
        QTest::newRow("empty") << QString() << true;
    }
    void keepsOnlyWholeNumbersOfTheFirstShownMap()
    {
        QFETCH(QString, stored);
        QFETCH(bool, isNew);
        Fixture f({{QLatin1String(NewBadges::kFirstShownKey), stored}});
        f.load();
        QCOMPARE(f.badges.isNew(QStringLiteral("support")), isNew);
    }

    void announcedFeaturesEndOnTheFirstOfFebruary2027()
    {
        const QList<NewFeature>& features = appNewFeatures();
        // 11 features for 1.0.13, one for 1.0.16, four for 1.0.18 and one for 2.0.0.
        QCOMPARE(features.size(), 17);
        for (const NewFeature& f : features) {
            // Converts back to local time, the zone in which the end was built, so midnight is
            // expected wherever the test runs.
            QCOMPARE(QDateTime::fromMSecsSinceEpoch(f.endsAtMs).date(), QDate(2027, 2, 1));
            QCOMPARE(QDateTime::fromMSecsSinceEpoch(f.endsAtMs).time(), QTime(0, 0));
        }
        // The id must be in the list: the result of find_if is dereferenced without a check.
        const auto find = [&](const char* id) {
            return std::find_if(features.begin(), features.end(),
                                [&](const NewFeature& f) { return f.id == QLatin1String(id); })->version;
        };
        QCOMPARE(find("study.saved"), QStringLiteral("1.0.13"));
        QCOMPARE(find("reader.returnCard"), QStringLiteral("1.0.16"));
        QCOMPARE(find("settings.familyApps"), QStringLiteral("1.0.18"));
        QCOMPARE(find("reader.wordHighlight"), QStringLiteral("2.0.0"));
    }

    void announcedFeaturesInTheirOrder()
    {
        const QStringList expected = {
            "study.roots@1.0.13", "study.names@1.0.13", "study.nahw@1.0.13", "study.qa@1.0.13",
            "study.tafsirLibrary@1.0.13", "study.translations@1.0.13", "study.awqafBooks@1.0.13",
            "study.saved@1.0.13", "support@1.0.13", "account@1.0.13", "reminders@1.0.13",
            "reader.returnCard@1.0.16", "reader.talqeen@1.0.18", "reader.pageRepeat@1.0.18",
            "reader.fullPageFrame@1.0.18", "settings.familyApps@1.0.18", "reader.wordHighlight@2.0.0",
        };
        QStringList keys;
        for (const NewFeature& f : appNewFeatures())
            keys.append(f.id + QLatin1Char('@') + f.version);
        QCOMPARE(keys, expected);
    }

    // Only seven study tools announce themselves: the other tools' keys open nothing new.
    void onlyAnnouncedStudyToolsCarryABadge()
    {
        Fixture f;
        f.load();
        QSignalSpy changed(&f.badges, &NewBadges::changed);
        // Ids match whole: "study.tafsir" is not registered although "study.tafsirLibrary" is.
        QVERIFY(!f.badges.isRegistered(QStringLiteral("study.tafsir")));
        QVERIFY(!f.badges.isNew(QStringLiteral("study.tafsir")));
        f.badges.markOpened(QStringLiteral("study.tafsir"));
        QCOMPARE(changed.count(), 0);
        QVERIFY(f.badges.isNew(QStringLiteral("study.roots")));
        f.badges.markOpened(QStringLiteral("study.roots"));
        f.badges.markOpened(QStringLiteral("study.roots"));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!f.badges.isNew(QStringLiteral("study.roots")));
        QCOMPARE(*f.store.getStringList(QLatin1String(NewBadges::kOpenedKey)),
                 QStringList{QStringLiteral("study.roots@1.0.13")});
    }
};

// The futures and the QTRY macros need an application object and its event loop, but no window
// system.
QTEST_GUILESS_MAIN(TestNewBadges)
#include "tst_new_badges.moc"
