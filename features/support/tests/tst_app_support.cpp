/*
 * Drives the in-app support chat and the feedback prompt as one running program would, against a
 * sample sync service on a loopback server and a clock moved by hand. AppSupport,
 * AppSupportStatus, ShellNavigation, SupportPush, Preferences and ServiceRegistry are
 * process-wide, so each test begins and ends with a reset of AppSupport, while preferences, the
 * registry and the QML engine carry over from one test to the next. Chat pages go to a recorder in
 * place of a screen, and releasing their sessions stands for the user leaving. Waits with QTRY let
 * queued work finish; short fixed waits show that something did not happen.
 */
#include "core/async/clock.h"
#include "core/prefs/preference_store.h"
#include "core/platform/test_mode.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran_shell/shell_navigation.h"
#include "features/support/app_feedback_prompt.h"
#include "features/support/app_support.h"
#include "features/tasmee/sitting/tasmee_controller.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/whats_new/feedback_prompt.h"
#include "features/support/app_support_glyphs.h"
#include "packages/app_support/support_controller.h"
#include "packages/app_support/support_push.h"
#include "packages/app_support/tests/support_test_support.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"
#include "tools/sample_server/sample_sync_service.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPromise>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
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
    // Filters the device's keys out by name and keeps the order of the rest, so the callers can
    // compare the app's own keys as an ordered list on any platform. `screen` goes too, though it
    // is not in kDeviceKeys.
    QStringList keys = meta.keys();
    keys.removeIf([](const QString& k) { return kDeviceKeys.contains(k) || k == u"screen"; });
    return keys;
}

// The chat pages AppSupport pushes, recorded instead of shown; closeAll() is the user leaving
// each one.
class ScreenRecorder
{
public:
    explicit ScreenRecorder(QQmlEngine* engine)
    {
        Q_UNUSED(engine);
        // Replaces the shell's process-wide navigator. The push callback captures `this`, so the
        // recorder has to outlive every push; its destructor takes the callbacks out again.
        ShellNavigation::setScreenNavigator({
            [this](QQmlComponent* page, const QVariantMap& properties) {
                // Counted before `refuse` is looked at, so a refused push still raises pushed().
                ++m_pushed;
                // Tells whether the page's QML compiled, since nothing here instantiates the
                // component.
                m_lastLoads = page && page->isReady();
                QObject* session = properties.value(QStringLiteral("session")).value<QObject*>();
                m_lastController = session ? session->property("controller").value<QObject*>() : nullptr;
                if (session)
                    m_sessions.append(session);
                // False tells the shell that the page was not shown.
                return !refuse;
            },
            [] { return true; },
            {},
        });
    }
    ~ScreenRecorder() { ShellNavigation::setScreenNavigator({}); }

    int pushed() const { return m_pushed; }
    bool lastPageLoads() const { return m_lastLoads; }
    QObject* lastController() const { return m_lastController; }
    void closeAll()
    {
        // The list is emptied before the loop, so whatever a release sets off cannot change the
        // list being walked, and a second closeAll() releases nothing twice. The QPointer reads
        // null for a session that has been deleted meanwhile.
        for (const QPointer<QObject>& session : std::exchange(m_sessions, {})) {
            if (session)
                QMetaObject::invokeMethod(session, "release");
        }
    }

    bool refuse = false;

private:
    int m_pushed = 0;
    bool m_lastLoads = false;
    QObject* m_lastController = nullptr;
    // Guarded pointers, as the recorder does not own the sessions.
    QList<QPointer<QObject>> m_sessions;
};

// A recitation sitting as its room will register one while it runs.
class RunningSitting final : public TasmeeController
{
public:
    // Empty bodies make the class concrete; the quiet() test needs a registered sitting, not one
    // that does anything.
    void toggleAyah(int, int) override {}
    void endRangeDrag() override {}
    void loadPage(QQuickItem*) override {}
};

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
    void oneChatAtATimeAndOpenEndsWhenItCloses();
    void aViewThatWentOpensNothing();
    void metadataKeysInOrder();
    void glyphsFollowTheTable_data();
    void glyphsFollowTheTable();
    void theFeedbackNoteDraftIsAlwaysCleared_data();
    void theFeedbackNoteDraftIsAlwaysCleared();
    void theFeedbackPromptsQuiet();
    void theFeedbackPromptDoesNothingUnderTest();

private:
    std::unique_ptr<TempAppFolders> m_folders;
    std::unique_ptr<LoopbackHttpServer> m_server;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<SampleSyncService> m_sync;
    // Owned by the test object through its QObject parent and shared by all tests, unlike the
    // members above, which init() makes anew.
    QQmlEngine* m_engine = nullptr;
};

void TestAppSupport::initTestCase()
{
    // Done once for the whole run, so a test that writes preferences has to remove its keys
    // itself.
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    m_engine = new QQmlEngine(this);
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void TestAppSupport::init()
{
    m_folders = std::make_unique<TempAppFolders>();
    m_server = std::make_unique<LoopbackHttpServer>();
    m_clock = std::make_unique<ManualClock>(1'700'000'000'000);
    // The service is built on the server and the clock, so both must exist first; cleanup() takes
    // them down the other way round.
    m_sync = std::make_unique<SampleSyncService>(*m_server, *m_clock);
    // Reset before the origin and engine are set, so that no controller of an earlier test lives
    // on with the address of a server that has gone.
    AppSupport::resetForTesting();
    AppSupport::setServiceOrigin(m_server->url(QString()));
    AppSupport::setScreenEngine(m_engine);
}

void TestAppSupport::cleanup()
{
    // AppSupport lets go of its controller while the server it talks to is still there; the
    // service then goes before the server and clock it was given.
    AppSupport::resetForTesting();
    m_sync.reset();
    m_server.reset();
    m_clock.reset();
    m_folders.reset();
}

void TestAppSupport::noStateFileCreatesNothing()
{
    // With fresh folders there is no state file, so a launch must neither make a controller nor
    // send a request to the server.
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
    // The three calls are awaited in turn: the controller is made, started, and then given the
    // message. A finished send() does not mean delivered, hence the wait for the flush below.
    awaitFuture(first->start());
    awaitFuture(first->send(QStringLiteral("السلام عليكم"), {}));
    QTRY_VERIFY_WITH_TIMEOUT(!first->isFlushing(), 20000);
    // An empty pending list means that the message got through; otherwise the last error becomes
    // the failure text.
    QVERIFY2(first->pending().isEmpty(), qPrintable(first->lastError().value_or(QString())));
    QCOMPARE(AppSupport::unread(), 0);
    // The state file is what the second launch starts from, so it must be on disk before the reset
    // below drops the first controller.
    QTRY_VERIFY(QFileInfo::exists(QDir(m_folders->appSupport()).filePath(QStringLiteral("support/state.json"))));
    // Moves the clock by the service's own answer delay, so the answer is due without a real wait.
    // The reset then plays the part of quitting.
    m_clock->advance(SampleSyncService::Options().answerMs);
    AppSupport::resetForTesting();

    // The next launch starts the controller from the state file; its refresh brings the answer.
    QSignalSpy status(AppSupportStatus::instance(), &AppSupportStatus::unreadChanged);
    awaitFuture(AppSupport::warmUp());
    QVERIFY(AppSupport::current());
    QVERIFY(AppSupport::current()->isStarted());
    // The refresh may still be under way when warmUp() finishes, so the count is polled. It goes
    // from 0 before the quit to 1 for the single answer.
    QTRY_COMPARE(AppSupport::unread(), 1);
    QCOMPARE(AppSupportStatus::instance()->unread(), 1);
    QVERIFY(status.count() >= 1);
    QCOMPARE(AppSupport::current()->messages().last().text, SampleSyncService::kStaffAnswer);
}

void TestAppSupport::alertsWaitForTheHomeAndHomeReadyRunsOnce()
{
    ScreenRecorder screens(m_engine);
    AppSupport::listenForAnswers();
    AppSupport::listenForAnswers(); // a second subscription would open twice
    SupportPush::instance().deliverOpened(QStringLiteral("t1"));
    // Gives a chat opened too early the time to show itself; a QTRY check for 0 would pass at once
    // and prove nothing.
    QTest::qWait(50);
    QCOMPARE(screens.pushed(), 0);

    AppSupport::homeReady();
    QTRY_COMPARE(screens.pushed(), 1);
    QVERIFY(AppSupport::current());
    QVERIFY(AppSupport::current()->isStarted());
    // The chat must close first, since an open chat would keep a second one from being pushed and
    // hide a replayed alert.
    screens.closeAll();
    AppSupport::homeReady();
    QTest::qWait(50);
    // Still 1: the alert that waited was used up by the first homeReady().
    QCOMPARE(screens.pushed(), 1);

    // Once the home is there, an alert opens the chat at once.
    SupportPush::instance().deliverOpened(QStringLiteral("t1"));
    QTRY_COMPARE(screens.pushed(), 2);
}

void TestAppSupport::oneChatAtATimeAndOpenEndsWhenItCloses()
{
    ScreenRecorder screens(m_engine);
    QFuture<void> first = AppSupport::open();
    QFuture<void> second = AppSupport::open();
    QTRY_COMPARE(screens.pushed(), 1);
    // Two calls and one push: the first future lasts as long as the chat, while the second call
    // finds a chat on its way and ends without pushing.
    QVERIFY(AppSupport::isShowing());
    QVERIFY(screens.lastPageLoads());
    QTRY_VERIFY(second.isFinished()); // nothing pushed: done at once
    QVERIFY(!first.isFinished());
    // The page's session must hold the shared controller, not one of its own.
    QCOMPARE(screens.lastController(), static_cast<QObject*>(AppSupport::current()));

    screens.closeAll();
    QTRY_VERIFY(first.isFinished());
    QVERIFY(!AppSupport::isShowing());
    // Once it has gone, the next open pushes again.
    AppSupport::open();
    QTRY_COMPARE(screens.pushed(), 2);
    screens.closeAll();
    QTRY_VERIFY(!AppSupport::isShowing());
    // A refused push clears the flag too.
    screens.refuse = true;
    awaitFuture(AppSupport::open());
    QVERIFY(!AppSupport::isShowing());
    // One push from the first pair of calls, one from the reopening and the refused one, which the
    // recorder counts as well.
    QCOMPARE(screens.pushed(), 3);
}

void TestAppSupport::aViewThatWentOpensNothing()
{
    ScreenRecorder screens(m_engine);
    QQuickWindow window;
    // Its parent is the window's content item, so it sits in a window and is deleted with it. The
    // detached item has neither parent nor window and is deleted by hand.
    auto* shown = new QQuickItem(window.contentItem());
    auto* detached = new QQuickItem;
    // Ends without an error: a view that has left its window is a normal outcome, unlike the
    // missing service further down.
    awaitFuture(AppSupport::open(detached));
    QCOMPARE(screens.pushed(), 0);
    delete detached;
    AppSupport::open(shown);
    QTRY_COMPARE(screens.pushed(), 1);
    screens.closeAll();

    // Without a service there is no controller: open fails and nothing is pushed.
    AppSupport::resetForTesting();
    AppSupport::setServiceOrigin(QUrl());
    // Asked with the item that is still in a window, so the failure comes from the missing origin
    // and not from the check of the view.
    QVERIFY(failureOf(AppSupport::open(shown)));
    QCOMPARE(screens.pushed(), 1);
}

void TestAppSupport::metadataKeysInOrder()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    // The bare case needs settings that nobody has registered yet. This test registers them in the
    // global registry and leaves them there, so a test that does the same must not run before it.
    QVERIFY(!registry.isRegistered<SettingsController>());
    const JsonObject bare = awaitFuture(AppSupport::metadata());
    // Compared unfiltered, so these three must open the object in this order.
    QCOMPARE(bare.keys().mid(0, 3), QStringList({QStringLiteral("platform"), QStringLiteral("locale"), QStringLiteral("timezone")}));
    QCOMPARE(appKeys(bare), QStringList({QStringLiteral("appVersion"), QStringLiteral("buildNumber"), QStringLiteral("signedIn")}));
    QCOMPARE(bare.value(u"signedIn").toBool(), std::optional<bool>(false));

    SettingsController& settings = SettingsController::ensureRegistered();
    // Settings load asynchronously, so the setters wait until they are ready.
    QTRY_VERIFY(settings.isReady());
    settings.setThemeMode(QStringLiteral("dark"));
    settings.setUseEasternNumerals(true);
    settings.setReaderSinglePage(false);
    const JsonObject full = awaitFuture(AppSupport::metadata());
    // The three settings keys come between buildNumber and signedIn, not at the end.
    QCOMPARE(appKeys(full), QStringList({QStringLiteral("appVersion"), QStringLiteral("buildNumber"), QStringLiteral("theme"),
                                         QStringLiteral("numerals"), QStringLiteral("readerMode"), QStringLiteral("signedIn")}));
    QCOMPARE(full.value(u"theme").toString(), std::optional<QString>(QStringLiteral("dark")));
    QCOMPARE(full.value(u"numerals").toString(), std::optional<QString>(QStringLiteral("eastern")));
    QCOMPARE(full.value(u"readerMode").toString(), std::optional<QString>(QStringLiteral("paged")));
    // The single-page flag maps to `continuous` when true and `paged` when false; metadata() reads
    // it anew on each call.
    settings.setReaderSinglePage(true);
    QCOMPARE(awaitFuture(AppSupport::metadata()).value(u"readerMode").toString(), std::optional<QString>(QStringLiteral("continuous")));
}

void TestAppSupport::glyphsFollowTheTable_data()
{
    // A plain int rather than the enum, so that the last row can pass a value outside it.
    QTest::addColumn<int>("glyph");
    QTest::addColumn<int>("codePoint");
    QTest::addColumn<bool>("regular");
    QTest::newRow("info: circle-info") << int(SupportGlyph::Info) << 0xF05A << false;
    QTest::newRow("attach: plus") << int(SupportGlyph::Attach) << 0x2B << false;
    QTest::newRow("gallery: images") << int(SupportGlyph::Gallery) << 0xF302 << true;
    QTest::newRow("camera") << int(SupportGlyph::Camera) << 0xF030 << true;
    QTest::newRow("file: paperclip") << int(SupportGlyph::File) << 0xF0C6 << false;
    QTest::newRow("send: arrow-up") << int(SupportGlyph::Send) << 0xF062 << false;
    QTest::newRow("mic: microphone") << int(SupportGlyph::Mic) << 0xF130 << false;
    QTest::newRow("stop") << int(SupportGlyph::Stop) << 0xF04D << false;
    QTest::newRow("close: xmark") << int(SupportGlyph::Close) << 0xF00D << false;
    // An unknown glyph gives code point 0 and not regular, instead of failing.
    QTest::newRow("no such glyph") << 42 << 0 << false;
}

void TestAppSupport::glyphsFollowTheTable()
{
    QFETCH(int, glyph);
    QFETCH(int, codePoint);
    QFETCH(bool, regular);
    const AppSupportGlyphs* glyphs = AppSupportGlyphs::create(nullptr, nullptr);
    QCOMPARE(glyphs->code(glyph), codePoint);
    QCOMPARE(glyphs->regular(glyph), regular);
}

void TestAppSupport::theFeedbackNoteDraftIsAlwaysCleared_data()
{
    QTest::addColumn<QString>("open"); // opens, fails
    QTest::addColumn<bool>("viewShown");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("failed");
    QTest::newRow("the chat opens and closes") << QStringLiteral("opens") << true << true << false;
    QTest::newRow("the chat fails to open") << QStringLiteral("fails") << true << true << true;
    QTest::newRow("the view went") << QStringLiteral("opens") << false << false << false;
}

void TestAppSupport::theFeedbackNoteDraftIsAlwaysCleared()
{
    QFETCH(QString, open);
    QFETCH(bool, viewShown);
    QFETCH(bool, opened);
    QFETCH(bool, failed);
    // Awaited first so that the controller exists when the callback reads its draft. The check of
    // wasOpened below does not wait, so the callback has to run within openSupportWith().
    SupportController* controller = awaitFuture(AppSupport::controller());
    auto view = std::make_unique<QObject>();
    // Turns null when the view is reset, so the row "the view went" asks with a null view.
    QPointer<QObject> asked(view.get());
    if (!viewShown)
        view.reset();
    std::optional<QString> draftWhileOpen;
    bool wasOpened = false;
    // QPromise can only be moved, so it is shared: the callback hands out its future, and the test
    // finishes it later to close the chat.
    auto closeChat = std::make_shared<QPromise<void>>();
    closeChat->start();
    QFuture<void> done = AppFeedbackPrompt::openSupportWith(
        AppSupport::controller(), asked.data(), FeedbackPrompt::kNotePrefill,
        [&, closeChat](QObject*) -> QFuture<void> {
            wasOpened = true;
            draftWhileOpen = controller->composeDraft();
            if (open == u"fails")
                throw std::runtime_error("no chat");
            return closeChat->future();
        });
    QCOMPARE(wasOpened, opened);
    if (opened) {
        // Spelled out instead of reusing kNotePrefill, so a change to the prefill text shows up
        // here.
        QCOMPARE(draftWhileOpen, std::optional<QString>(QStringLiteral("ملاحظتي على التطبيق:\n")));
    }
    if (opened && !failed) {
        // While the chat stays open the draft must stay as well; it may go only after closeChat
        // finishes.
        QVERIFY(!done.isFinished());
        QVERIFY(controller->composeDraft());
        closeChat->finish();
    }
    QTRY_VERIFY(done.isFinished());
    bool threw = false;
    try {
        // Rethrows an exception stored in the future, which isFinished() alone would not reveal.
        done.waitForFinished();
    } catch (const std::exception&) {
        threw = true;
    }
    QCOMPARE(threw, failed);
    // Holds for all three rows: closed, failed and never opened.
    QCOMPARE(controller->composeDraft(), std::nullopt);
}

void TestAppSupport::theFeedbackPromptsQuiet()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    // Removes what earlier tests registered, such as the settings, so quiet() starts from an empty
    // registry.
    registry.clear();
    QVERIFY(AppFeedbackPrompt::quiet());

    // An audio service nobody has made yet is not made to ask it.
    int made = 0;
    registry.lazyPut<QuranAudioService>([&made]() -> std::unique_ptr<QuranAudioService> {
        ++made;
        // The factory only counts and throws; `made` staying 0 shows that quiet() looks without
        // building the service.
        throw std::runtime_error("not in this test");
    });
    QVERIFY(AppFeedbackPrompt::quiet());
    QCOMPARE(made, 0);

    // Registered under the base type, which is the key quiet() has to find it by.
    registry.put<TasmeeController>(std::make_unique<RunningSitting>());
    QVERIFY(!AppFeedbackPrompt::quiet());
    registry.clear();
    QVERIFY(AppFeedbackPrompt::quiet());
}

void TestAppSupport::theFeedbackPromptDoesNothingUnderTest()
{
    QVERIFY(isTestMode());
    AppFeedbackPrompt::resetForTesting();
    QQuickWindow window;
    // Declared after the window, so it is destroyed before the window whose content item is its
    // parent.
    QQuickItem home(window.contentItem());
    AppFeedbackPrompt::start(&home);
    QTest::qWait(50);
    QVERIFY(!Preferences::instance().contains(FeedbackKeys::firstOpen));
    QVERIFY(!Preferences::instance().contains(FeedbackKeys::daysUsed));

    // The start itself counts the use.
    AppFeedbackPrompt::begin(&home);
    // begin() skips the test-mode check that made start() do nothing, so the first use is written
    // and the day count becomes 1.
    QTRY_VERIFY(Preferences::instance().contains(FeedbackKeys::firstOpen));
    QCOMPARE(Preferences::instance().getInt(FeedbackKeys::daysUsed), std::optional<qint64>(1));
    AppFeedbackPrompt::resetForTesting();
    // The preference store outlives this test, so the keys are taken out again.
    Preferences::instance().remove(FeedbackKeys::firstOpen);
    Preferences::instance().remove(FeedbackKeys::lastDay);
    Preferences::instance().remove(FeedbackKeys::daysUsed);
}

// Starts a GUI application, which the QQuickWindow objects above need.
QTEST_MAIN(TestAppSupport)
#include "tst_app_support.moc"
