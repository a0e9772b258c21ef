/*
 * Tests when the what's-new sheet is due and when it may show, from version comparison and
 * catalogue parsing up to a gate wired to fakes. The pure parts run from data tables: text goes
 * in, and an order, a release list or a decision comes out. The gate tests build a GateWorld, ask
 * through showIfNeeded, then move a manual clock or the event loop by hand until the returned
 * future answers. The launch outcome and the count of open sheets are shared by the whole process,
 * so a test must leave both as it found them.
 */
#include "core/async/clock.h"
#include "core/prefs/preference_store.h"
#include "packages/whats_new/notice_sheets.h"
#include "packages/whats_new/whats_new_catalogue.h"
#include "packages/whats_new/whats_new_gate.h"

#include <QtCore/QPromise>
#include <QtTest/QTest>

#include <stdexcept>

using namespace sq;

namespace whats_new_test {

using namespace Qt::Literals::StringLiterals;

// Builds a release with one item, because parsing drops releases without items. With no label
// given, label() falls back to the version without its build.
WhatsNewRelease release(const QString& version, std::optional<QString> label = std::nullopt)
{
    return {version, std::move(label), {WhatsNewItem{u"star"_s, u"عيّنة: "_s + version, {}, {}}}};
}

QStringList versionsOf(const QList<WhatsNewRelease>& releases)
{
    QStringList versions;
    for (const WhatsNewRelease& r : releases)
        versions << r.version;
    return versions;
}

// A bare JSON member without braces or a trailing comma, so a row can place it after "version" and
// close the object itself.
const QString kItems = u"\"items\":[{\"icon\":\"star\",\"title\":\"t\"}]"_s;

// A gate over a memory store, a manual clock and a presenter that keeps each sheet open until
// the test closes it.
struct GateWorld
{
    ManualClock clock{1'000'000};
    MemoryPreferenceStore prefs;
    // Equal to the newest release of the catalogue below, so that release is due unless the stored
    // seen version covers it.
    QString installed = u"0.3.0+3"_s;
    WhatsNewCatalogue catalogue{{release(u"0.3.0+3"_s), release(u"0.2.0+2"_s, u"0.2"_s), release(u"0.1.0+1"_s)}};
    bool onTop = true;
    bool tour = false;
    bool failPresent = false;
    struct Shown
    {
        // Empty when the sheet was opened on the archive.
        std::optional<WhatsNewRelease> release;
        QList<WhatsNewRelease> previous;
        // Read inside the presenter, so it tells whether the gate stored the version before or
        // after asking for the sheet.
        std::optional<QString> seenWhenShown;
        qint64 atMs = 0;
    };
    QList<Shown> shown;
    // Null while no sheet is up. It has to outlive the present call, since a QPromise destroyed
    // unfinished cancels its future and the sheet would seem to end at once.
    std::shared_ptr<QPromise<void>> open;
    // Declared after the clock, store and catalogue its callbacks use. Members are destroyed in
    // reverse order, so the gate goes before them.
    std::unique_ptr<WhatsNewGate> gate;
    QObject home;

    GateWorld()
    {
        // The launch state is static and would carry over from the test before. Tests call
        // noteOnboarding after building the world, so this reset cannot undo it.
        WhatsNewGate::resetLaunchForTesting();
        WhatsNewGate::Config config;
        config.installedVersion = [this] { return QtFuture::makeReadyFuture(installed); };
        config.loadCatalogue = [this] { return QtFuture::makeReadyFuture(catalogue); };
        config.tourRunning = [this] { return tour; };
        config.preferences = [this]() -> PreferenceStore& { return prefs; };
        config.clock = &clock;
        config.present = [this](std::optional<WhatsNewRelease> r, QList<WhatsNewRelease> previous) {
            // Throws before anything is recorded, so a failed sheet leaves the shown list empty
            // and no promise open.
            if (failPresent)
                throw std::runtime_error("no window");
            shown.append({std::move(r), std::move(previous), prefs.getString(u"whats_new_seen_version"_s), clock.nowMs()});
            open = std::make_shared<QPromise<void>>();
            open->start();
            return open->future();
        };
        gate = std::make_unique<WhatsNewGate>(std::move(config));
    }
    ~GateWorld() { WhatsNewGate::resetLaunchForTesting(); }

    // The gate again, with another source of the installed version and sheets that close at once.
    void rebuild(std::function<QFuture<QString>()> installedVersion)
    {
        // The launch state is not reset here: tests note onboarding first and rely on that
        // surviving the rebuild.
        gate.reset();
        WhatsNewGate::Config config;
        config.installedVersion = std::move(installedVersion);
        config.loadCatalogue = [this] { return QtFuture::makeReadyFuture(catalogue); };
        config.preferences = [this]() -> PreferenceStore& { return prefs; };
        config.present = [this](std::optional<WhatsNewRelease> r, QList<WhatsNewRelease>) {
            // Records the release alone; the other fields stay empty because nothing is checked
            // against them after a rebuild.
            shown.append({std::move(r), {}, {}, 0});
            return QtFuture::makeReadyFuture();
        };
        config.clock = &clock;
        gate = std::make_unique<WhatsNewGate>(std::move(config));
    }

    NoticeHome noticeHome()
    {
        // An open sheet makes the home not quiet, whatever onTop says.
        return {{}, [this] { return onTop && NoticeSheets::instance().openCount() == 0; }, {}};
    }
    void closeSheet()
    {
        QVERIFY(open);
        // Finish comes before the reset: dropping the promise first would cancel the future
        // instead of completing it. The events processed afterwards let the gate's continuations
        // see the close.
        open->finish();
        open.reset();
        QCoreApplication::processEvents();
    }
    // Lets the continuations on the event loop run.
    static void settle() { QCoreApplication::processEvents(); }
};

// Reads an answer without blocking or throwing. Calling result() on a pending future would wait
// for a clock that only this thread moves, and a future that failed counts as cancelled, so both
// give nullopt and QTRY_COMPARE can go on polling.
std::optional<bool> answerOf(const QFuture<bool>& f)
{
    if (!f.isFinished() || f.isCanceled() || f.resultCount() == 0)
        return std::nullopt;
    return f.result();
}

} // namespace whats_new_test

using namespace whats_new_test;

// Qt Test runs the private slots in this order and pairs each function with the table of the same
// name ending in _data.
class TestWhatsNew : public QObject
{
    Q_OBJECT

private slots:
    void versionOrder_data();
    void versionOrder();
    void catalogueFiles_data();
    void catalogueFiles();
    void decisions_data();
    void decisions();
    void quietWaits_data();
    void quietWaits();
    void aQuietWaitEndsWithItsHome();
    void theOpenCountComesBackAfterAFailure();
    void aDueReleaseShowsOnceTheHomeIsQuiet();
    void aTourHoldsTheSheetBack();
    void theFirstLaunchSettlesFalse();
    void aHomeGoneWhilePendingLeavesTheLaunchUnsettled();
    void ninetySecondsNeverQuietStoreNothing();
    void aFailingSheetClearsShowing();
    void theArchiveTouchesNothing();
    void aFailedPreloadDecidesAfresh();
};

void TestWhatsNew::versionOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");
    // Missing pieces count as zero, so 1.2 reads as 1.2.0.
    QTest::newRow("1.2 equals 1.2.0") << u"1.2"_s << u"1.2.0"_s << 0;
    // Pieces compare as numbers: 10 is above 9, although "1.10" sorts before "1.9" as text.
    QTest::newRow("1.10 after 1.9") << u"1.10"_s << u"1.9"_s << 1;
    QTest::newRow("the same build") << u"1.2.0+7"_s << u"1.2.0+7"_s << 0;
    // The build after "+" matters only when both sides have one. That lets a seen version stored
    // without a build cover every build of it.
    QTest::newRow("one side without a build") << u"1.2.0"_s << u"1.2.0+9"_s << 0;
    QTest::newRow("builds decide") << u"1.2.0+9"_s << u"1.2.0+10"_s << -1;
    // An unreadable build counts as no build, so 5 has nothing to be compared with and the equal
    // versions tie.
    QTest::newRow("a build that is no number") << u"1.2+abc"_s << u"1.2+5"_s << 0;
    QTest::newRow("blanks around") << u" 2.0 "_s << u"1.9.9"_s << 1;
    // A piece that is not a number counts as zero, which turns "x.1" into 0.1.
    QTest::newRow("a piece that is no number") << u"x.1"_s << u"0.1"_s << 0;
    QTest::newRow("both empty") << QString() << QString() << 0;
}

void TestWhatsNew::versionOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    QCOMPARE(compareWhatsNewVersions(a, b), order);
    // Swapping the sides must flip the sign; sorting releases needs such an order.
    QCOMPARE(compareWhatsNewVersions(b, a), -order);
}

void TestWhatsNew::catalogueFiles_data()
{
    QTest::addColumn<QString>("json");
    QTest::addColumn<QStringList>("versions");
    QTest::addColumn<QStringList>("labels");
    // The file lists 1.9.0 first, yet 1.10.0 must come out first: the order comes from the
    // versions, not from the file. The labels lose their build.
    QTest::newRow("newest first") << (u"{\"releases\":[{\"version\":\"1.9.0+3\","_s + kItems + u"},{\"version\":\"1.10.0+4\","_s
                                      + kItems + u"}]}"_s)
                                  << QStringList{u"1.10.0+4"_s, u"1.9.0+3"_s} << QStringList{u"1.10.0"_s, u"1.9.0"_s};
    QTest::newRow("a label") << (u"{\"releases\":[{\"version\":\"1.4.0+37\",\"label\":\"الربيع\",\"date\":\"2026-03-01\","_s
                                 + kItems + u"}]}"_s)
                             << QStringList{u"1.4.0+37"_s} << QStringList{u"الربيع"_s};
    // Four entries fall out one by one, for an empty version, a null version, an empty item list
    // and a missing one. The good 1.0 beside them stays.
    QTest::newRow("no version or no items dropped")
        << (u"{\"releases\":[{\"version\":\"\","_s + kItems + u"},{\"version\":null,"_s + kItems
            + u"},{\"version\":\"2.0\",\"items\":[]},{\"version\":\"2.1\"},{\"version\":\"1.0\","_s + kItems + u"}]}"_s)
        << QStringList{u"1.0"_s} << QStringList{u"1.0"_s};
    // Null is treated as absent: the label falls back to the version, and an item with a null icon
    // and no title still counts as an item.
    QTest::newRow("null texts and lists") << u"{\"releases\":[{\"version\":\"1.0\",\"label\":null,\"items\":[{\"icon\":null}]}]}"_s
                                          << QStringList{u"1.0"_s} << QStringList{u"1.0"_s};
    QTest::newRow("no releases") << u"{\"releases\":null}"_s << QStringList() << QStringList();
    // A value of the wrong type costs the whole catalogue, even the valid 1.0 before it, unlike an
    // incomplete release, which is dropped alone.
    QTest::newRow("a title given as a number") << (u"{\"releases\":[{\"version\":\"1.0\","_s + kItems
                                                   + u"},{\"version\":\"2.0\",\"items\":[{\"title\":7}]}]}"_s)
                                               << QStringList() << QStringList();
    QTest::newRow("a date given as a number") << (u"{\"releases\":[{\"version\":\"1.0\",\"date\":20260301,"_s + kItems + u"}]}"_s)
                                              << QStringList() << QStringList();
    QTest::newRow("an item that is no object") << u"{\"releases\":[{\"version\":\"1.0\",\"items\":[\"new\"]}]}"_s
                                               << QStringList() << QStringList();
    QTest::newRow("releases that are no list") << u"{\"releases\":{}}"_s << QStringList() << QStringList();
    QTest::newRow("a list at the root") << u"[]"_s << QStringList() << QStringList();
    QTest::newRow("not JSON") << u"{\"releases\":["_s << QStringList() << QStringList();
}

void TestWhatsNew::catalogueFiles()
{
    QFETCH(QString, json);
    QFETCH(QStringList, versions);
    QFETCH(QStringList, labels);
    // Bad input has to give an empty catalogue; an exception here would fail the row.
    const WhatsNewCatalogue catalogue = WhatsNewCatalogue::parse(json.toUtf8());
    QCOMPARE(versionsOf(catalogue.releases), versions);
    QStringList shown;
    for (const WhatsNewRelease& r : catalogue.releases)
        shown << r.label();
    QCOMPARE(shown, labels);
}

void TestWhatsNew::decisions_data()
{
    QTest::addColumn<QStringList>("releases");
    QTest::addColumn<QString>("installed");
    QTest::addColumn<bool>("onboarded");
    QTest::addColumn<QString>("seen"); // "-": none stored
    QTest::addColumn<QString>("due");  // "": nothing due
    QTest::addColumn<QStringList>("previous");
    const QStringList three{u"1.4.0+41"_s, u"1.3.0+39"_s, u"1.2.0+1"_s};
    // 1.4.0+41 is newer than the installed 1.3.0+40 and is passed over. 1.3.0+39 is the newest one
    // not above it, so it is due, with 1.2.0+1 left as the earlier one.
    QTest::newRow("the newest covered, the older before it") << three << u"1.3.0+40"_s << true << u"-"_s << u"1.3.0+39"_s
                                                             << QStringList{u"1.2.0+1"_s};
    QTest::newRow("seen the same build") << QStringList{u"1.2.0+7"_s} << u"1.2.0+7"_s << true << u"1.2.0+7"_s << QString()
                                         << QStringList();
    // Seen 1.2.0 ties with 1.2.0+9 because one side has no build, so nothing is due.
    QTest::newRow("seen without a build") << QStringList{u"1.2.0+9"_s} << u"1.2.0+9"_s << true << u"1.2.0"_s << QString()
                                          << QStringList();
    QTest::newRow("seen an older one") << three << u"1.4.0+41"_s << true << u"1.3.0+39"_s << u"1.4.0+41"_s
                                       << QStringList{u"1.3.0+39"_s, u"1.2.0+1"_s};
    // An empty stored value counts as nothing seen. 1.2.0+1 is due and has no older release behind
    // it.
    QTest::newRow("seen stored empty") << three << u"1.2.0+1"_s << true << QString() << u"1.2.0+1"_s << QStringList();
    QTest::newRow("onboarding still running") << three << u"1.4.0+41"_s << false << u"-"_s << QString() << QStringList();
    QTest::newRow("no version") << three << QString() << true << u"-"_s << QString() << QStringList();
    // 1.0.0+1 lies below the oldest release, 1.2.0+1, so the catalogue has nothing for this
    // install.
    QTest::newRow("older than every release") << three << u"1.0.0+1"_s << true << u"-"_s << QString() << QStringList();
}

void TestWhatsNew::decisions()
{
    QFETCH(QStringList, releases);
    QFETCH(QString, installed);
    QFETCH(bool, onboarded);
    QFETCH(QString, seen);
    QFETCH(QString, due);
    QFETCH(QStringList, previous);
    WhatsNewCatalogue catalogue;
    for (const QString& v : releases)
        catalogue.releases << release(v);
    // The "-" marker becomes nullopt here, which keeps a missing value apart from a stored empty
    // one.
    const std::optional<WhatsNewRelease> decided =
        WhatsNewGate::decide(catalogue, installed, onboarded, seen == u"-" ? std::nullopt : std::optional<QString>(seen));
    QCOMPARE(decided ? decided->version : QString(), due);
    if (decided)
        QCOMPARE(versionsOf(catalogue.before(*decided)), previous);
}

void TestWhatsNew::quietWaits_data()
{
    QTest::addColumn<QString>("answers"); // one letter a test, the last repeated
    QTest::addColumn<qint64>("limitMs");
    QTest::addColumn<bool>("quiet");
    QTest::addColumn<qint64>("atMs");
    // The home must be quiet in three tests running, 400 ms apart. With the first at 0 ms, the
    // third falls at 800 ms.
    QTest::newRow("quiet at once: the third test") << u"q"_s << qint64(90'000) << true << qint64(800);
    // Quiet at 0 and 400, broken at 800, then quiet at 1200, 1600 and 2000: the two early answers
    // do not count towards the new streak.
    QTest::newRow("a broken streak starts again") << u"qqnqqq"_s << qint64(90'000) << true << qint64(2000);
    QTest::newRow("never quiet") << u"n"_s << qint64(90'000) << false << qint64(90'000);
    // The first quiet test comes at 1600 ms and the second at 2000 ms, where the limit ends the
    // wait one test short.
    QTest::newRow("quiet too late") << u"nnnnq"_s << qint64(2000) << false << qint64(2000);
}

void TestWhatsNew::quietWaits()
{
    QFETCH(QString, answers);
    QFETCH(qint64, limitMs);
    QFETCH(bool, quiet);
    QFETCH(qint64, atMs);
    ManualClock clock(0);
    int tests = 0;
    // The index stops at the last letter, so "q" stays quiet for good and "nnnnq" is quiet from
    // the fifth test on.
    NoticeHome home{{}, [&] { return answers.at(std::min<qsizetype>(tests++, answers.size() - 1)) == u'q'; }, {}};
    QFuture<bool> waited = waitForQuiet(clock, nullptr, home, {}, limitMs);
    qint64 endedAt = -1;
    // Steps of 100 ms are finer than the test interval, so endedAt is close to the real end. The
    // loop runs 400 ms past the limit to catch a wait that ends just after it.
    for (qint64 t = 0; t <= limitMs + 400 && endedAt < 0; t += 100) {
        if (waited.isFinished())
            endedAt = clock.nowMs();
        else
            clock.advance(100);
    }
    // Checked before result(), which would block on an unfinished wait.
    QVERIFY(waited.isFinished());
    QCOMPARE(waited.result(), quiet);
    // Allows one test interval either way, so the row does not depend on whether the first test
    // runs at once or after 400 ms.
    QVERIFY2(std::abs(endedAt - atMs) <= 400, qPrintable(QString::number(endedAt)));
}

void TestWhatsNew::aQuietWaitEndsWithItsHome()
{
    ManualClock clock(0);
    auto home = std::make_unique<QObject>();
    bool inFront = false;
    // The home stays out of front throughout, so the wait cannot end by quiet. Only losing the
    // home can finish it this far ahead of the 90 s limit.
    QFuture<bool> waited = waitForQuiet(clock, home.get(), {{}, {}, [&] { return std::optional<bool>(inFront); }}, {}, 90'000);
    clock.advance(1200);
    QVERIFY(!waited.isFinished());
    home.reset();
    // One interval is enough: the next test has to notice that the home is gone.
    clock.advance(400);
    QVERIFY(waited.isFinished());
    // Both endings are accepted. Cancellation is checked first because a cancelled future may hold
    // no result to read.
    QVERIFY(waited.isCanceled() || !waited.result());
}

void TestWhatsNew::theOpenCountComesBackAfterAFailure()
{
    NoticeSheets& sheets = NoticeSheets::instance();
    QCOMPARE(sheets.openCount(), 0);
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    // The sheet counts as open from this call until the promise ends, however it ends. A count
    // left at one would keep homes that test it from ever being quiet.
    QFuture<bool> held = NoticeSheets::hold<bool>([promise] { return promise->future(); });
    QCOMPARE(sheets.openCount(), 1);
    promise->setException(std::make_exception_ptr(std::runtime_error("the sheet failed")));
    promise->finish();
    QTRY_VERIFY(held.isFinished());
    QCOMPARE(sheets.openCount(), 0);
    // Restoring the count must not swallow the error; the caller still receives it through the
    // returned future.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, held.result());
    // A show that throws at once restores it too.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             NoticeSheets::hold<bool>([]() -> QFuture<bool> { throw std::runtime_error("no window"); }));
    QCOMPARE(sheets.openCount(), 0);
}

void TestWhatsNew::aDueReleaseShowsOnceTheHomeIsQuiet()
{
    GateWorld w;
    WhatsNewGate::noteOnboarding(true);
    w.prefs.setString(u"whats_new_seen_version"_s, u"0.2.0+2"_s);
    w.gate->preload();
    // The clock is not moved in this test, so a home that is quiet from the start, with no tour
    // running, must get its sheet without sitting through a quiet streak.
    QFuture<bool> shown = w.gate->showIfNeeded(w.noticeHome(), &w.home);
    GateWorld::settle();
    QCOMPARE(w.shown.size(), 1);
    QCOMPARE(w.shown[0].release->version, u"0.3.0+3"_s);
    QCOMPARE(versionsOf(w.shown[0].previous), (QStringList{u"0.2.0+2"_s, u"0.1.0+1"_s}));
    // Stored before the sheet showed.
    QCOMPARE(w.shown[0].seenWhenShown, std::optional<QString>(u"0.3.0+3"_s));
    // The launch is settled when the sheet shows, not when it closes.
    QCOMPARE(WhatsNewGate::launchShown(), std::optional<bool>(true));
    QCOMPARE(NoticeSheets::instance().openCount(), 1);
    QVERIFY(w.gate->showing());
    // A second ask while it is up shows nothing.
    QCOMPARE(answerOf(w.gate->showIfNeeded(w.noticeHome(), &w.home)), std::optional<bool>(false));
    // The first ask answers only after its sheet closes.
    QVERIFY(!shown.isFinished());
    w.closeSheet();
    QTRY_COMPARE(answerOf(shown), std::optional<bool>(true));
    QCOMPARE(NoticeSheets::instance().openCount(), 0);
    QVERIFY(!w.gate->showing());
    QFuture<bool> outcome = WhatsNewGate::shownThisLaunch();
    QTRY_VERIFY(outcome.isFinished());
    QVERIFY(outcome.result());
}

void TestWhatsNew::aTourHoldsTheSheetBack()
{
    GateWorld w;
    WhatsNewGate::noteOnboarding(true);
    w.tour = true;
    QFuture<bool> shown = w.gate->showIfNeeded(w.noticeHome(), &w.home);
    GateWorld::settle();
    // Long enough for a dozen tests. The launch must stay unsettled meanwhile, since the sheet may
    // still come.
    w.clock.advance(5000);
    QVERIFY(w.shown.isEmpty());
    QVERIFY(!WhatsNewGate::launchShown());
    w.tour = false;
    // Measured from the end of the tour: up to 400 ms until the next test, then 800 ms for two
    // more, which gives the 1200 allowed below.
    const qint64 endedAt = w.clock.nowMs();
    for (int i = 0; i < 10 && w.shown.isEmpty(); ++i) {
        w.clock.advance(400);
        // The clock only ends the wait; the continuation that presents the sheet may need the
        // event loop, so both are driven in each step.
        GateWorld::settle();
    }
    QCOMPARE(w.shown.size(), 1);
    // Three quiet tests 400 ms apart: about a second after the tour.
    QVERIFY2(w.shown[0].atMs - endedAt <= 1200, qPrintable(QString::number(w.shown[0].atMs - endedAt)));
    w.closeSheet();
    QTRY_COMPARE(answerOf(shown), std::optional<bool>(true));
}

void TestWhatsNew::theFirstLaunchSettlesFalse()
{
    GateWorld w;
    WhatsNewGate::noteOnboarding(false);
    w.prefs.setBool(u"onboarding_complete"_s, true); // the noted value of this launch wins
    QFuture<bool> shown = w.gate->showIfNeeded(w.noticeHome(), &w.home);
    QTRY_COMPARE(answerOf(shown), std::optional<bool>(false));
    QCOMPARE(WhatsNewGate::launchShown(), std::optional<bool>(false));
    // Nothing is stored on a first launch, although the launch itself is settled.
    QVERIFY(!w.prefs.getString(u"whats_new_seen_version"_s));
    QVERIFY(w.shown.isEmpty());
    // Only the first settle counts.
    w.gate->skipLaunch();
    QCOMPARE(WhatsNewGate::launchShown(), std::optional<bool>(false));
}

void TestWhatsNew::aHomeGoneWhilePendingLeavesTheLaunchUnsettled()
{
    GateWorld w;
    WhatsNewGate::noteOnboarding(true);
    auto version = std::make_shared<QPromise<QString>>();
    version->start();
    w.rebuild([version] { return version->future(); });
    auto home = std::make_unique<QObject>();
    QFuture<bool> shown = w.gate->showIfNeeded({}, home.get());
    // The home goes while the installed version is still pending, so the gate meets the loss when
    // its continuation runs.
    home.reset();
    version->addResult(u"0.3.0+3"_s);
    version->finish();
    QTRY_COMPARE(answerOf(shown), std::optional<bool>(false));
    QVERIFY(w.shown.isEmpty());
    // Unsettled, not settled as false: losing the home decides nothing about the launch.
    QVERIFY(!WhatsNewGate::launchShown());
}

void TestWhatsNew::ninetySecondsNeverQuietStoreNothing()
{
    GateWorld w;
    WhatsNewGate::noteOnboarding(true);
    w.onTop = false;
    QFuture<bool> shown = w.gate->showIfNeeded(w.noticeHome(), &w.home);
    GateWorld::settle();
    // Just short of the 90 s limit, so the ask must still be pending. The next step brings the
    // total to 90.5 s and passes it.
    w.clock.advance(89'000);
    QVERIFY(!shown.isFinished());
    w.clock.advance(1'500);
    QTRY_COMPARE(answerOf(shown), std::optional<bool>(false));
    QCOMPARE(WhatsNewGate::launchShown(), std::optional<bool>(false));
    // With no seen version stored, decide would still find this release due on a later launch.
    QVERIFY(!w.prefs.getString(u"whats_new_seen_version"_s));
    QVERIFY(w.shown.isEmpty());
}

void TestWhatsNew::aFailingSheetClearsShowing()
{
    GateWorld w;
    WhatsNewGate::noteOnboarding(true);
    w.failPresent = true;
    QFuture<bool> shown = w.gate->showIfNeeded(w.noticeHome(), &w.home);
    QTRY_VERIFY(shown.isFinished());
    // The presenter's error reaches the asker, and the gate must still have cleaned up after
    // itself.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, shown.result());
    QVERIFY(!w.gate->showing());
    QCOMPARE(NoticeSheets::instance().openCount(), 0);
    // Seen and settled as shown: the sheet was due and its turn is over.
    QCOMPARE(w.prefs.getString(u"whats_new_seen_version"_s), std::optional<QString>(u"0.3.0+3"_s));
    QCOMPARE(WhatsNewGate::launchShown(), std::optional<bool>(true));
}

void TestWhatsNew::theArchiveTouchesNothing()
{
    GateWorld w;
    QFuture<void> archive = w.gate->showArchive(&w.home);
    GateWorld::settle();
    QCOMPARE(w.shown.size(), 1);
    // No release marks the archive view; the whole catalogue arrives as earlier releases, newest
    // first.
    QVERIFY(!w.shown[0].release);
    QCOMPARE(versionsOf(w.shown[0].previous), (QStringList{u"0.3.0+3"_s, u"0.2.0+2"_s, u"0.1.0+1"_s}));
    // The archive counts as an open sheet, so it holds back other notices, but showing() speaks
    // only of the release sheet.
    QCOMPARE(NoticeSheets::instance().openCount(), 1);
    QVERIFY(!w.gate->showing());
    w.closeSheet();
    QTRY_VERIFY(archive.isFinished());
    QCOMPARE(NoticeSheets::instance().openCount(), 0);
    QVERIFY(!w.prefs.getString(u"whats_new_seen_version"_s));
    QVERIFY(!WhatsNewGate::launchShown());
}

void TestWhatsNew::aFailedPreloadDecidesAfresh()
{
    GateWorld w;
    WhatsNewGate::noteOnboarding(true);
    int asks = 0;
    // The first ask fails and later ones succeed. The preload uses up the failing one, so the
    // sheet can show only if the gate drops that result and asks again.
    w.rebuild([&asks] {
        return ++asks == 1 ? QtFuture::makeExceptionalFuture<QString>(std::make_exception_ptr(std::runtime_error("no manifest")))
                           : QtFuture::makeReadyFuture(u"0.3.0+3"_s);
    });
    w.gate->preload();
    GateWorld::settle();
    QFuture<bool> shown = w.gate->showIfNeeded({}, &w.home);
    QTRY_COMPARE(answerOf(shown), std::optional<bool>(true));
    QCOMPARE(w.shown.size(), 1);
}

// No GUI is needed, but the core application it creates is: processEvents and the QTRY macros run
// on its event loop.
QTEST_GUILESS_MAIN(TestWhatsNew)
#include "tst_whats_new.moc"
