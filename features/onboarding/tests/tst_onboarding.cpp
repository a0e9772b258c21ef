/*
 * Tests the onboarding flow from step texts to recorded completion, along with location detection,
 * page layout and the marker file. Most tests build a Fixture, which wires a real screen state and
 * prayer times controller to an in-memory store, a scripted location service and a clock moved by
 * hand. A test scripts the answers first, then drives the screen as the view would, and checks
 * signals, state and stored values. The layout and marker tests work without the fixture.
 */
#include "core/async/clock.h"
#include "core/platform/error.h"
#include "core/prefs/preference_store.h"
#include "features/muslim_tools/location/location_service.h"
#include "features/muslim_tools/location/world_cities.h"
#include "features/onboarding/onboarding_layout.h"
#include "features/onboarding/onboarding_marker.h"
#include "features/onboarding/onboarding_screen_state.h"
#include "features/muslim_tools/controller/prayer_times_controller.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;
using Permission = OnboardingScreenState::Permission;

namespace {

// A location service whose answers the test sets, and whose position can be held back.
class ScriptedLocation final : public LocationService
{
public:
    // The defaults script a successful detection, so a test changes only the answer it is about.
    bool enabled = true;
    bool enabledFails = false;
    LocationPermission permission = LocationPermission::WhileInUse;
    // The answer to a request, while `permission` answers a check; setting them apart scripts a
    // user who agrees or refuses when asked.
    LocationPermission afterRequest = LocationPermission::WhileInUse;
    std::optional<GeoPosition> position = GeoPosition{32.89, 13.18};
    // Not owned. While set, it takes precedence over `position`, and detection stays pending until
    // the test finishes the promise.
    QPromise<GeoPosition>* heldPosition = nullptr;
    int requests = 0;

    QFuture<bool> servicesEnabled() override
    {
        // Takes precedence over `enabled`, so a failing check can be scripted with the services
        // on.
        if (enabledFails)
            return QtFuture::makeExceptionalFuture<bool>(Error("no service"));
        return QtFuture::makeReadyFuture(enabled);
    }
    QFuture<LocationPermission> checkPermission() override { return QtFuture::makeReadyFuture(permission); }
    QFuture<LocationPermission> requestPermission() override
    {
        ++requests;
        // Later checks see the outcome of the request, as they would on a device.
        permission = afterRequest;
        return QtFuture::makeReadyFuture(afterRequest);
    }
    QFuture<GeoPosition> currentPosition() override
    {
        if (heldPosition)
            return heldPosition->future();
        if (!position)
            return QtFuture::makeExceptionalFuture<GeoPosition>(Error("no fix"));
        return QtFuture::makeReadyFuture(*position);
    }
};

// The deleter does nothing because the service is a member of the fixture; a normal shared_ptr
// would delete it a second time. The service must outlive every copy of the pointer.
std::shared_ptr<LocationService> unowned(LocationService& s)
{
    return std::shared_ptr<LocationService>(&s, [](LocationService*) {});
}

// Only what the prayer times store on a first run, before anyone chooses: Tripoli.
bool onlyTheFirstRunPlace(const MemoryPreferenceStore& prefs)
{
    // A subset test on the keys alone: an empty store passes too and values are not compared, but
    // one further key, such as "onboarding_complete", makes it false.
    const QStringList keys = prefs.keys();
    const QSet<QString> allowed{"prayer_lat", "prayer_lng", "prayer_city_name", "prayer_country_code"};
    return allowed.contains(QSet<QString>(keys.begin(), keys.end()));
}

// Members are destroyed in reverse order, so the screen goes first, then the controller, and only
// then the store, location and clock they use. Keep those declared above them. The port lambdas
// capture `this`, so a fixture has to stay where it was built.
struct Fixture
{
    MemoryPreferenceStore prefs;
    ScriptedLocation location;
    ManualClock clock;
    int markerWrites = 0;
    bool storeMissing = false;
    std::unique_ptr<PrayerTimesController> prayer;
    std::unique_ptr<OnboardingScreenState> screen;

    explicit Fixture(bool english = false, bool desktop = true)
    {
        // Reads storeMissing at the time of the call, so a test can change it after construction.
        // The absent store is a finished future holding null, not a failed one.
        auto store = [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(storeMissing ? nullptr : &prefs); };
        prayer = std::make_unique<PrayerTimesController>(unowned(location), store);
        OnboardingScreenState::Ports ports;
        ports.store = store;
        // Only counts the calls, so no file is touched; the real marker has its own tests below.
        ports.writeMarker = [this] {
            ++markerWrites;
            return QtFuture::makeReadyFuture();
        };
        ports.location = [this] { return &location; };
        ports.prayerTimes = [this] { return prayer.get(); };
        ports.clock = &clock;
        screen = std::make_unique<OnboardingScreenState>(ports, english, desktop);
    }

    // Reports the pages in turn, as the view does after its animation: 1, 2 and 3 for four steps.
    void goToLastStep()
    {
        for (int i = 1; i < screen->stepCount(); ++i)
            screen->handlePageChanged(i);
    }
};

} // namespace

// QtTest runs the private slots as tests; a slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row.
class TestOnboarding : public QObject
{
    Q_OBJECT

private slots:
    void fourStepsEndingWithTheLocation()
    {
        Fixture f;
        const auto& steps = f.screen->steps();
        QCOMPARE(steps.size(), 4);
        QCOMPARE(steps[0].title, QString("مصحف الصدفية"));
        // The argument picks the text, so one step object gives both the desktop and the touch
        // wording, whatever the fixture was built with.
        QCOMPARE(steps[1].shownTitle(true), QString("انقر الآية بالزر الأيمن"));
        QCOMPARE(steps[1].shownTitle(false), QString("اضغط مطوّلًا على الآية"));
        QCOMPARE(steps[3].action, OnboardingAction::Location);
        QCOMPARE(f.screen->locationStep(), 3);
        // Steps hold the path without the set; "plain/" comes in only through onboardingAsset(),
        // ahead of "tablet/" when both apply.
        QCOMPARE(onboardingAsset(steps[0].image), QString("assets/images/onboarding/plain/onboarding_01_mushaf.webp"));
        QCOMPARE(onboardingAsset(steps[0].tabletImage()),
                 QString("assets/images/onboarding/plain/tablet/onboarding_01_mushaf.webp"));
        for (const OnboardingStep& step : steps) {
            QVERIFY(step.hasTabletImage());
            QCOMPARE(step.points.size(), 2);
        }
        QCOMPARE(steps[3].image, QString("assets/images/onboarding/onboarding_06_settings.webp"));
    }

    void englishSwitchesEveryTextButTheTitle()
    {
        Fixture f(true);
        const auto& steps = f.screen->steps();
        // The one title that must read the same as in Arabic.
        QCOMPARE(steps[0].title, QString("مصحف الصدفية"));
        QCOMPARE(steps[0].kicker, QString("The mushaf"));
        QCOMPARE(steps[1].shownTitle(true), QString("Right-click an ayah"));
        QCOMPARE(f.screen->texts()["start"].toString(), QString("Start"));
        QCOMPARE(f.screen->texts()["appTitle"].toString(), QString("مصحف الصدفية"));
        // The label counts from one, while currentIndex starts at zero.
        QCOMPARE(f.screen->stepLabel(), QString("Step 1 of 4"));
        Fixture ar;
        QCOMPARE(ar.screen->stepLabel(), QString("الخطوة 1 من 4"));
    }

    // Walks the whole path: forward, the locked last step, the manual choice that unlocks it, then
    // completion.
    void theFirstStepsOpenAtOnceAndTheLocationStepWaitsForAnOutcome()
    {
        Fixture f;
        QVERIFY(f.screen->canContinue());
        QSignalSpy pages(f.screen.get(), &OnboardingScreenState::pageRequested);
        // Only asks for page 1 through the signal; goToLastStep() then plays the view's part and
        // reports the pages.
        f.screen->next();
        QCOMPARE(pages.count(), 1);
        QCOMPARE(pages.last().at(0).toInt(), 1);
        f.goToLastStep();
        QVERIFY(f.screen->lastStep());
        QVERIFY(!f.screen->canContinue());
        QVERIFY(!f.screen->skipVisible());
        QSignalSpy done(f.screen.get(), &OnboardingScreenState::completed);
        // On the locked step, next() must not complete anything.
        f.screen->next();
        QCOMPARE(done.count(), 0);
        // Unlocks the step without storing a city, which the key check below confirms.
        f.screen->chooseManually();
        QCOMPARE(f.screen->permission(), Permission::Skipped);
        QCOMPARE(f.screen->message(), QString("يمكنك اختيار المدينة من الإعدادات."));
        QVERIFY(f.screen->canContinue());
        // Nothing but the first run's place.
        QVERIFY(onlyTheFirstRunPlace(f.prefs));
        f.screen->next();
        // Compared without waiting: the store and marker futures are already finished, so
        // completion has to run within the call to next().
        QCOMPARE(done.count(), 1);
        QCOMPARE(f.prefs.getBool("onboarding_complete"), std::optional<bool>(true));
        QCOMPARE(f.markerWrites, 1);
    }

    void skipCompletesAtOnce()
    {
        Fixture f;
        QSignalSpy done(f.screen.get(), &OnboardingScreenState::completed);
        // Called on the first step: skipping needs neither the later pages nor a location outcome.
        f.screen->skip();
        QCOMPARE(done.count(), 1);
        QCOMPARE(f.prefs.getBool("onboarding_complete"), std::optional<bool>(true));
        QCOMPARE(f.markerWrites, 1);
        QVERIFY(!f.screen->busy());
    }

    // With no store, completion must fail without emitting completed() and must clear busy, or the
    // user could neither continue nor try again. The retry on the same screen then succeeds.
    void aFailedCompletionLeavesTheUserOnTheStep()
    {
        Fixture f;
        f.storeMissing = true;
        QSignalSpy done(f.screen.get(), &OnboardingScreenState::completed);
        f.screen->skip();
        QCOMPARE(done.count(), 0);
        QVERIFY(!f.screen->busy());
        QVERIFY(f.screen->canContinue());
        // Pins the order: the marker must not be written when the preference could not be stored.
        QCOMPARE(f.markerWrites, 0);
        f.storeMissing = false;
        f.screen->skip();
        QCOMPARE(done.count(), 1);
    }

    // Each row scripts the service and names the expected end state, message and whether the user
    // may go on. The enums travel as ints and are cast back in the test.
    void detectionOutcomes_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("enabledFails");
        QTest::addColumn<int>("permission");
        QTest::addColumn<int>("afterRequest");
        QTest::addColumn<bool>("hasFix");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("unlocked");
        const int granted = int(LocationPermission::WhileInUse);
        const int denied = int(LocationPermission::Denied);
        const int deniedForever = int(LocationPermission::DeniedForever);
        QTest::newRow("found in Libya") << true << false << granted << granted << true << int(Permission::Granted)
                                        << "تم ضبط المدينة: طرابلس" << true;
        // Disabled is the one end state in this table that keeps the step locked; a refusal lets
        // the user continue.
        QTest::newRow("services off") << false << false << granted << granted << true << int(Permission::Disabled)
                                      << "خدمة الموقع متوقفة على الجهاز." << false;
        // A failed check ends like services that are off, although `enabled` is true here.
        QTest::newRow("services check fails") << true << true << granted << granted << true << int(Permission::Disabled)
                                              << "خدمة الموقع متوقفة على الجهاز." << false;
        QTest::newRow("refused twice") << true << false << denied << denied << true << int(Permission::Denied)
                                       << "لم يتم منح إذن الموقع." << true;
        QTest::newRow("refused for ever") << true << false << deniedForever << deniedForever << true << int(Permission::Denied)
                                          << "لم يتم منح إذن الموقع." << true;
        // The check says denied and the request then grants, so detection has to go on after
        // asking.
        QTest::newRow("granted on asking") << true << false << denied << granted << true << int(Permission::Granted)
                                           << "تم ضبط المدينة: طرابلس" << true;
        // Permission is granted but no position comes: the state is Denied all the same, and only
        // the message tells it from a refusal.
        QTest::newRow("no fix") << true << false << granted << granted << false << int(Permission::Denied)
                                << "تعذر تحديد المدينة الآن، يمكنك اختيارها يدوياً." << true;
    }
    void detectionOutcomes()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, enabledFails);
        QFETCH(int, permission);
        QFETCH(int, afterRequest);
        QFETCH(bool, hasFix);
        QFETCH(int, state);
        QFETCH(QString, message);
        QFETCH(bool, unlocked);
        Fixture f;
        f.location.enabled = enabled;
        f.location.enabledFails = enabledFails;
        f.location.permission = LocationPermission(permission);
        f.location.afterRequest = LocationPermission(afterRequest);
        if (!hasFix)
            f.location.position.reset();
        f.goToLastStep();
        f.screen->requestLocation();
        // Runs the event loop until detection settles, so the checks below hold whether the
        // continuations run at once or later.
        QTRY_VERIFY(f.screen->permission() != Permission::Detecting);
        QCOMPARE(int(f.screen->permission()), state);
        QCOMPARE(f.screen->message(), message);
        QCOMPARE(f.screen->canContinue(), unlocked);
        // The slow timer has to be cancelled on failures as well as on success; one left behind
        // would be counted here.
        QCOMPARE(f.clock.pendingTimers(), 0);
        QVERIFY(!f.prayer->detecting());
    }

    void aSlowDetectionSaysSoAndASecondRequestIsIgnored()
    {
        Fixture f;
        // Not started yet, so the future stays pending and the test decides when the position
        // arrives.
        QPromise<GeoPosition> held;
        f.location.heldPosition = &held;
        f.goToLastStep();
        f.screen->requestLocation();
        QCOMPARE(f.screen->permission(), Permission::Detecting);
        QCOMPARE(f.screen->message(), QString("نبحث عن أقرب مدينة لك..."));
        // Both sides of kSlowMs: at 2999 ms nothing is shown, and one more makes 3000 and sets
        // slow.
        f.clock.advance(2999);
        QVERIFY(!f.screen->slow());
        f.clock.advance(1);
        QVERIFY(f.screen->slow());
        QCOMPARE(f.screen->message(), QString("استغرق الأمر أكثر من المعتاد، ما زلنا نحاول."));
        // While detecting, a second request and the manual choice are both ignored, so neither may
        // move the state away from Detecting.
        f.screen->requestLocation();
        f.screen->chooseManually();
        QCOMPARE(f.screen->permission(), Permission::Detecting);
        // The result has to be added between start() and finish(); finishing is what lets the
        // waiting detection continue.
        held.start();
        held.addResult(GeoPosition{51.5, -0.12});
        held.finish();
        QTRY_COMPARE(f.screen->permission(), Permission::Granted);
        QVERIFY(!f.screen->slow());
        // These coordinates are outside Libya, where the city is given a general label instead of
        // a name.
        QCOMPARE(f.screen->city(), QString("موقعك الحالي"));
    }

    void aResultAfterTheScreenLeftChangesNothing()
    {
        Fixture f;
        QPromise<GeoPosition> held;
        f.location.heldPosition = &held;
        f.goToLastStep();
        f.screen->requestLocation();
        // Leaves while the position is still pending; the slow timer must stop with it.
        f.screen->leave();
        QCOMPARE(f.clock.pendingTimers(), 0);
        held.start();
        held.addResult(GeoPosition{32.89, 13.18});
        held.finish();
        // Gives queued continuations the chance to run. Without it the checks could pass merely
        // because the late result had not been delivered yet.
        QCoreApplication::processEvents();
        // Still Detecting, since the late result is dropped and not turned into Granted.
        QCOMPARE(f.screen->permission(), Permission::Detecting);
        QVERIFY(!f.screen->canContinue());
    }

    // The middle row is named as only near its city and still gets that city's name. The Tunis row
    // gets the general label, yet keeps its own country code.
    void detectionSavesTheNearestCity_data()
    {
        QTest::addColumn<double>("lat");
        QTest::addColumn<double>("lng");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("country");
        QTest::newRow("Benghazi") << 32.1 << 20.1 << "بنغازي" << "LY";
        QTest::newRow("near Misrata") << 32.3 << 15.0 << "مصراتة" << "LY";
        QTest::newRow("Tunis") << 36.8 << 10.2 << "موقعك الحالي" << "TN";
    }
    void detectionSavesTheNearestCity()
    {
        QFETCH(double, lat);
        QFETCH(double, lng);
        QFETCH(QString, name);
        QFETCH(QString, country);
        Fixture f;
        f.location.position = GeoPosition{lat, lng};
        // Calls the controller directly, so the screen's state and timer play no part.
        QFuture<bool> found = f.prayer->detectLocation();
        // Wait here before result(), which blocks the thread and would hang if finishing needed
        // the event loop.
        QTRY_VERIFY(found.isFinished());
        QVERIFY(found.result());
        QCOMPARE(f.prayer->cityName(), name);
        QCOMPARE(f.prayer->countryCode(), country);
        QCOMPARE(f.prayer->inLibya(), country == "LY");
        QCOMPARE(f.prefs.getString("prayer_city_name"), std::optional<QString>(name));
        QCOMPARE(f.prefs.getString("prayer_country_code"), std::optional<QString>(country));
        // The measured latitude is stored along with the city's name: 32.3 for the Misrata row.
        QCOMPARE(f.prefs.getDouble("prayer_lat"), std::optional<double>(lat));
    }

    // A lasting refusal ends in a finished future holding false, with the place unchanged.
    void aRefusedDetectionChangesNothing()
    {
        Fixture f;
        f.location.permission = LocationPermission::DeniedForever;
        QFuture<bool> found = f.prayer->detectLocation();
        QTRY_VERIFY(found.isFinished());
        QVERIFY(!found.result());
        // DeniedForever must not lead to another request; compare the plain Denied row above,
        // which is granted on asking.
        QCOMPARE(f.location.requests, 0);
        // The first run's place stays.
        QCOMPARE(f.prayer->cityName(), QString("طرابلس"));
        QVERIFY(onlyTheFirstRunPlace(f.prefs));
    }

    void choosingABuiltInCityWorksWithoutALocationService()
    {
        Fixture f;
        f.location.enabled = false;
        // The result is dereferenced directly, so "sabha" has to be a known id.
        f.prayer->selectCity(*WorldCities::byId("sabha"));
        QCOMPARE(f.prayer->cityName(), QString("سبها"));
        QVERIFY(f.prayer->inLibya());
        QCOMPARE(f.prefs.getString("prayer_country_code"), std::optional<QString>("LY"));
    }

    // The rows vary width and height separately: 1000 by 600 is wide and still compact because of
    // its height, while 340 by 700 is compact because of its width. In these rows the margin
    // follows `wide`, 48 or 24.
    void pageLayoutBySize_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("sideBySide");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<double>("margin");
        QTest::newRow("desktop window") << QSizeF(1280, 860) << true << true << false << 48.0;
        QTest::newRow("upright tablet") << QSizeF(800, 1100) << true << false << false << 48.0;
        QTest::newRow("narrow") << QSizeF(719, 900) << false << false << false << 24.0;
        QTest::newRow("short") << QSizeF(1000, 600) << true << true << true << 48.0;
        QTest::newRow("tiny") << QSizeF(340, 700) << false << false << true << 24.0;
    }
    void pageLayoutBySize()
    {
        QFETCH(QSizeF, size);
        QFETCH(bool, wide);
        QFETCH(bool, sideBySide);
        QFETCH(bool, compact);
        QFETCH(double, margin);
        const OnboardingLayout::Page p = OnboardingLayout::page(size);
        QCOMPARE(p.wide, wide);
        QCOMPARE(p.sideBySide, sideBySide);
        QCOMPARE(p.compact, compact);
        QCOMPARE(p.margin, margin);
        // Works out to 1024 * 0.44 = 450.56, which is below 500, so the share decides the text
        // width here and not the limit.
        QCOMPARE(OnboardingLayout::page({1280, 860}).textWidth, std::min((1120 - 96) * 0.44, 500.0));
    }

    // The results are exact sizes, so a change to a margin factor or an aspect ratio shows up
    // here.
    void previewsKeepTheirShapeWithinTheirBox()
    {
        // Height-bound phone frame, then one too wide for its box.
        QCOMPARE(OnboardingLayout::phonePreview({1000, 500}, true, false), QSizeF(500 * 0.97 * OnboardingLayout::kPhoneAspect, 485));
        // The width decides: 184 is 92% of 200, and the height follows from it.
        const QSizeF narrow = OnboardingLayout::phonePreview({200, 800}, false, false);
        QCOMPARE(narrow.width(), 184.0);
        QCOMPARE(narrow.height(), 184 * OnboardingLayout::kPhoneHeightPerWidth);
        // Width-bound and height-bound tablet frames.
        QCOMPARE(OnboardingLayout::tabletPreview({300, 1000}, false), QSizeF(282, 376));
        // Both tablet frames are 3:4. In the first, 94% of the width 300 gives 282 by 376; here
        // 90% of the height 500 gives 450, and 450 * 0.75 = 337.5 fits into 600.
        QCOMPARE(OnboardingLayout::tabletPreview({600, 500}, true), QSizeF(337.5, 450));
    }

    void theMarkerIsWrittenAndFound()
    {
        // Declared first so that the temporary folders last until the final marker call.
        testing::TempAppFolders folders;
        QFuture<bool> before = OnboardingMarker::exists();
        QVERIFY(!before.result());
        // Wait for the write, or the file might not be there yet when it is opened below.
        OnboardingMarker::write().waitForFinished();
        QFile file(OnboardingMarker::filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("1"));
        QVERIFY(OnboardingMarker::exists().result());
        QVERIFY(OnboardingMarker::filePath().endsWith("/onboarding_complete.marker"));
    }

    void aMarkerThatCannotBeWrittenIsSwallowed()
    {
        testing::TempAppFolders folders;
        // The folder's place is taken by a file: nothing can be created inside it.
        QVERIFY(QDir(folders.appSupport()).removeRecursively());
        // Opening it for writing creates an empty file at the folder's own path, and closing
        // leaves it there.
        QFile blocker(folders.appSupport());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QFuture<void> write = OnboardingMarker::write();
        write.waitForFinished();
        // A future that ends with an exception counts as cancelled, so this shows that the write
        // error did not reach the caller.
        QVERIFY(!write.isCanceled());
        QVERIFY(!OnboardingMarker::exists().result());
    }
};

// Creates the application object and runs the slots. The moc include after it is needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestOnboarding)
#include "tst_onboarding.moc"
