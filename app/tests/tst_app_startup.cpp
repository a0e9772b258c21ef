#include "print_label_fixture.h"

#include "app/app_routes.h"
#include "app/app_startup.h"
#include "app/root_view_state.h"
#include "app/root_window.h"
#include "app/splash_controller.h"
#include "app/startup_sequence.h"
#include "core/app_services/widget_service.h"
#include "core/audio/mpv_audio_player.h"
#include "core/licenses/license_registry.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "core/registry/service_registry.h"
#include "core/schedule/frame_scheduler.h"
#include "core/settings/settings_controller.h"
#include "core/settings/study_text_scale.h"
#include "core/study_marks/study_marks.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "features/tafsir_audio/tafsir_voice.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "core/app_services/khatma_reminder_hook.h"
#include "features/reminders/reminder_schedulers.h"
#include "features/quran/controller/quran_controller.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_sources.h"
#include "packages/qirfa_l10n/app_language.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QScopeGuard>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QScreen>
#include <QtQml/QQmlApplicationEngine>
#include <QtTest/QSignalSpy>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <functional>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kStartupSteps{
    u"bind"_s,
    u"smoke log"_s,
    u"crash reports"_s,
    u"files gate"_s,
    u"files gate: done"_s,
    u"share sweep"_s,
    u"media back end"_s,
    u"print labels"_s,
    u"date formats"_s,
    u"language"_s,
    u"language: done"_s,
    u"time zone"_s,
    u"time zone: done"_s,
    u"settings"_s,
    u"settings: done"_s,
    u"print labels loaded"_s,
    u"print labels loaded: done"_s,
    u"reminder hook"_s,
    u"audio services"_s,
    u"icon licence"_s,
    u"page patch"_s,
    u"page patch: done"_s,
    u"root view"_s,
    u"page patch check"_s,
    u"after first frame scheduled"_s,
};

const QStringList kAfterFirstFrame{
    u"after first frame"_s,
    u"widget service"_s,
    u"widget updates"_s,
    u"reminders"_s,
    u"launch notification"_s,
    u"account sync"_s,
    u"support"_s,
};

const QStringList kDelayed{
    u"printed ayah warm-up"_s, u"index warm-up"_s, u"note images"_s, u"word updates"_s, u"word reports"_s,
};

// The first visible item of that name under `item`.
QQuickItem* findVisible(QQuickItem* item, const QString& name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findVisible(child, name))
            return found;
    return nullptr;
}

// Whether libmpv (and with it its tree of codecs) is mapped into this process.
bool libmpvMapped()
{
#ifdef Q_OS_LINUX
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/libmpv.");
#else
    return MpvAudioPlayer::backEndLoaded();
#endif
}

// Clicks the item's centre once it stands still (a tab's or a route's transition has ended)
// and no route stack it stands in is busy: a stack takes every press while a route comes in
// or goes, and under load a pushed screen's item may stand still before its route's
// transition has ended. False, and no click, when the item is gone meanwhile (a list's
// delegate remade).
bool clickWhenStill(QQuickWindow* window, QQuickItem* item)
{
    const QPointer<QQuickItem> guard(item);
    QPointF last(-1e9, -1e9);
    for (int i = 0; i < 100 && guard && guard->mapToScene(QPointF(0, 0)) != last; ++i) {
        last = guard->mapToScene(QPointF(0, 0));
        QTest::qWait(60);
    }
    for (QPointer<QQuickItem> stack = guard ? guard->parentItem() : nullptr; stack; stack = stack->parentItem())
        if (stack->inherits("QQuickStackView"))
            (void)QTest::qWaitFor([stack] { return !stack || !stack->property("busy").toBool(); }, 5000);
    if (!guard)
        return false;
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      guard->mapToScene(QPointF(guard->width() / 2, guard->height() / 2)).toPoint());
    return true;
}

// Clicks what `find` hands back once it stands still, finding it again when the one found
// is gone before the click.
void clickFoundWhenStill(QQuickWindow* window, const std::function<QQuickItem*()>& find)
{
    for (int tries = 0; tries < 5; ++tries) {
        QQuickItem* item = nullptr;
        if (!QTest::qWaitFor([&] { return (item = find()) != nullptr; }, 5000))
            return;
        if (clickWhenStill(window, item))
            return;
    }
}

// Clicks the item until the condition holds: a press while a route is still coming in or going
// is taken by the navigator's barrier (under load the item may stand still before the route's
// transition has ended).
void clickUntil(QQuickWindow* window, QQuickItem* item, const std::function<bool()>& done)
{
    for (int tries = 0; tries < 5 && !done(); ++tries) {
        clickWhenStill(window, item);
        // Whether it held is asked again by the loop.
        (void)QTest::qWaitFor(done, 2000);
    }
}

// Scrolls the study tab's shelves so that the tool row stands inside them: the last and saved
// places above the shelves may push it below the window.
void bringIntoShelves(QQuickItem* shelves, QQuickItem* row)
{
    const double below = row->mapToItem(shelves, QPointF(0, row->height())).y() - shelves->height();
    if (below > 0)
        shelves->setProperty("contentY", shelves->property("contentY").toDouble() + below + 24);
}

// Goes back the given number of screens to the study tab and taps the card of the place to go
// on from, handing back its accessible label.
void resumeFromTheStudyTab(QQuickWindow* window, int back, QString& label)
{
    const auto find = [window](const QString& name) { return findVisible(window->contentItem(), name); };
    for (int i = 0; i < back; ++i)
        AppNavigator::instance()->pop();
    QTRY_COMPARE(AppNavigator::instance()->depth(), 1);
    QQuickItem* shelves = nullptr;
    QTRY_VERIFY((shelves = find(QStringLiteral("shelves-list"))));
    shelves->setProperty("contentY", 0);
    QQuickItem* resume = nullptr;
    QTRY_VERIFY((resume = find(QStringLiteral("study-resume-card"))));
    label = resume->property("semanticsLabel").toString();
    clickUntil(window, resume, [] { return AppNavigator::instance()->depth() == 2; });
}

// Types the text into the window's focused item, one key with its character at a time.
void typeInto(QQuickWindow* window, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window, &release);
    }
}


// The first visible item under `item` that passes `test`.
QQuickItem* findVisibleWhere(QQuickItem* item, const std::function<bool(QQuickItem*)>& test)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (test(item))
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findVisibleWhere(child, test))
            return found;
    return nullptr;
}

// The audio service's sample folder on this machine, the default origin in its JSON turned to
// the server's own address, as the sample server does; a recording answers after 400 ms, so
// that its loading is seen.
std::unique_ptr<testing::LoopbackHttpServer> serveSampleAudio(const QString& assets)
{
    auto server = std::make_unique<testing::LoopbackHttpServer>();
    const testing::LoopbackHttpServer::Handler files
        = testing::LoopbackHttpServer::folderHandler(assets + u"/sample_server/audio"_s);
    const QByteArray own = server->url(QString()).toString().toLatin1();
    server->setFallback([files, own](const testing::HttpRequest& request) {
        testing::HttpReply reply = files(request);
        for (const auto& [name, value] : reply.headers) {
            if (name.compare("Content-Type", Qt::CaseInsensitive) != 0)
                continue;
            if (value.startsWith("application/json"))
                reply.body.replace("https://audio.sadafiyyah.app", own);
            if (value.startsWith("audio/mpeg"))
                reply.delayMs = 400;
        }
        return reply;
    });
    return server;
}
} // namespace

class AppStartupTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<testing::TempAppFolders> m_folders;
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<AppStartup> m_startup;
    PreferenceStore* m_prefs = nullptr;

    QQuickWindow* showRootView()
    {
        m_engine = std::make_unique<QQmlApplicationEngine>();
        m_engine->addImportPath(u"qrc:/qt/qml"_s);
        m_engine->load(QUrl(u"qrc:/qt/qml/Qirfa/App/qml/QirfaApp.qml"_s));
        auto* window = m_engine->rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        if (!window)
            return nullptr;
        // As the program shows it, counting the shows.
        m_rootCreatedHidden = !window->isVisible();
        m_rootShows = 0;
        QObject::connect(window, &QWindow::visibleChanged, window, [this](bool visible) { m_rootShows += visible ? 1 : 0; });
        showRootWindow(window);
        return window;
    }
    bool m_rootCreatedHidden = false;
    int m_rootShows = 0;

    // The sample assets as the program's assets; false without them.
    static bool sampleAssets()
    {
        const QByteArray assets = qgetenv("SQ_SAMPLE_ASSET_DIR");
        if (assets.isEmpty() || !QFileInfo::exists(QString::fromLocal8Bit(assets) + u"/assets"_s))
            return false;
        qputenv("SQ_ASSET_DIR", assets);
        return true;
    }

    // Past the splash to the shell, its window exposed and active (null on a failure).
    void startOnTheShell(QQuickWindow*& window)
    {
        // The reader's first tour seen: it would hold the focus.
        start({{u"onboarding_complete"_s, true}, {u"guide_seen.reader"_s, qint64(1)}});
        m_clock->advance(SplashController::kMinimumShowMs);
        QTRY_COMPARE(AppNavigator::instance()->current(), u"/"_s);
        auto* shown = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(shown);
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        shown->requestActivate();
        window = shown;
    }

    void start(PreferenceStore::Values prefs = {})
    {
        auto store = std::make_unique<MemoryPreferenceStore>(std::move(prefs));
        m_prefs = store.get();
        Preferences::installForTesting(std::move(store));
        m_startup = std::make_unique<AppStartup>([this] { return showRootView(); }, *m_clock);
        QFuture<void> done = m_startup->run();
        QTRY_VERIFY_WITH_TIMEOUT(done.isFinished(), 20000);
    }

private slots:
    void init()
    {
        m_folders = std::make_unique<testing::TempAppFolders>();
        m_clock = std::make_unique<ManualClock>(1'700'000'000'000);
        StartupTrace::clearForTesting();
        MushafPrintLabels::resetForTesting();
        MushafPrintLabels::setByteSourceForTesting(&testing::printLabelAssetBytes);
        SplashController::Services splash;
        splash.clock = m_clock.get();
        SplashController::setServicesForTesting(splash);
        AppNavigator::instance()->resetForTesting();
        KhatmaReminderHook::resetForTesting();
        LicenseRegistry::resetForTesting();
        QirfaAppState::resetForTesting();
    }

    void cleanup()
    {
        m_startup.reset();
        m_engine.reset();
        FrameScheduler::instance().setWindow(nullptr);
        ServiceRegistry::global().clear();
        Preferences::installForTesting(nullptr);
        SplashController::setServicesForTesting({});
        MushafPrintLabels::setByteSourceForTesting({});
        m_folders.reset();
    }

    void textScaleIsCapped_data()
    {
        QTest::addColumn<double>("system");
        QTest::addColumn<double>("seen");
        QTest::newRow("larger") << 1.6 << 1.3;
        QTest::newRow("smaller") << 0.9 << 0.9;
        QTest::newRow("at the cap") << 1.3 << 1.3;
    }
    // The study tab's questions row opens the sample's sets; a set opens its questions, where
    // a wrong choice is washed red, the right one green, and the answer shows. First of the
    // walks: the study database, once it failed to open without the sample assets, stays
    // closed for the process.
    void theStudyTabOpensTheQuestions()
    {
        if (!sampleAssets())
            QSKIP("no sample assets");
        QQuickWindow* window = nullptr;
        startOnTheShell(window);
        if (!window)
            return;
        const auto find = [window](const QString& name) { return findVisible(window->contentItem(), name); };

        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = find(u"tool-row-qa"_s)));
        QTRY_COMPARE(find(u"tools-shelves"_s)->property("progress").toDouble(), 1.0);
        QQuickItem* shelves = find(u"shelves-list"_s);
        QVERIFY(shelves);
        bringIntoShelves(shelves, row);
        clickUntil(window, row, [] { return AppNavigator::instance()->depth() >= 2; });
        QTRY_COMPARE(AppNavigator::instance()->depth(), 2);
        QQuickItem* set = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((set = find(u"qaSet-1"_s)), 20000);
        clickUntil(window, set, [] { return AppNavigator::instance()->depth() >= 3; });
        QTRY_COMPARE(AppNavigator::instance()->depth(), 3);
        QQuickItem* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = find(u"qaCard"_s)), 20000);
        QObject* state = card->property("questionState").value<QObject*>();
        QVERIFY(state);
        const int right = state->property("item").toMap().value(u"correct"_s).toInt();
        const int wrong = (right + 1) % 3;
        QQuickItem* choice = findVisible(card, u"qaChoice-"_s + QString::number(wrong));
        QVERIFY(choice);
        clickWhenStill(window, choice);
        QTRY_COMPARE(state->property("chosen").toInt(), wrong);
        QString wash;
        QMetaObject::invokeMethod(state, "wash", Q_RETURN_ARG(QString, wash), Q_ARG(int, wrong));
        QCOMPARE(wash, u"wrong"_s);
        QMetaObject::invokeMethod(state, "wash", Q_RETURN_ARG(QString, wash), Q_ARG(int, right));
        QCOMPARE(wash, u"right"_s);
        QVERIFY(findVisible(card, u"qaAnswer"_s));

        // The card saves its question; back on the sets, the banner goes on from that question.
        const QString id = u"qa|q:"_s + state->property("item").toMap().value(u"id"_s).toString();
        QQuickItem* save = findVisible(card, u"qaSave"_s);
        QVERIFY(save);
        clickWhenStill(window, save);
        QTRY_VERIFY(StudyMarks::instance().isSaved(id));
        AppNavigator::instance()->pop();
        QTRY_COMPARE(AppNavigator::instance()->depth(), 2);
        QQuickItem* banner = nullptr;
        QTRY_VERIFY((banner = find(u"studyResumeBanner"_s)));
        QCOMPARE(banner->property("last").toMap().value(u"place"_s).toMap().value(u"id"_s).toString(), id);
        // Back on the hub, the question is the place to go on from, and its card reopens the
        // set at that question.
        const int asked = state->property("item").toMap().value(u"id"_s).toInt();
        QString label;
        resumeFromTheStudyTab(window, 1, label);
        if (QTest::currentTestFailed())
            return;
        QQuickItem* reopened = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((reopened = find(u"QaListScreen"_s)), 20000);
        QCOMPARE(reopened->property("questionId").toInt(), asked);
        QCOMPARE(reopened->property("questionSet").toMap().value(u"id"_s).toInt(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"qaCard"_s), 20000);
        AppNavigator::instance()->pop();
        QTRY_COMPARE(AppNavigator::instance()->depth(), 1);
        qunsetenv("SQ_ASSET_DIR");
    }

    // A right click on Al-Fatiha's first ayah opens its tray; the "more" door's «خيارات
    // الاستماع» opens the listening card, whose switch turns it to the tafsir panel of the
    // sample voice for that ayah; a tap loads the passage, then plays it with its phase, and
    // pauses it; the picker switches the voice; the download line downloads the surah's
    // tafsir and then opens the voice's page.
    void theTrayListensToTheAyahsTafsir()
    {
        if (!sampleAssets())
            QSKIP("no sample assets");
        const std::unique_ptr<testing::LoopbackHttpServer> audio = serveSampleAudio(qEnvironmentVariable("SQ_ASSET_DIR"));
        QVERIFY(audio->isListening());
        qputenv("SQ_AUDIO_SERVER", audio->url(QString()).toString().toLatin1());
        qputenv("SQ_AUDIO_OUTPUT", "null");
        const auto restore = qScopeGuard([] {
            qunsetenv("SQ_AUDIO_SERVER");
            qunsetenv("SQ_AUDIO_OUTPUT");
            qunsetenv("SQ_ASSET_DIR");
        });
        QQuickWindow* window = nullptr;
        startOnTheShell(window);
        if (!window)
            return;
        const auto find = [window](const QString& name) { return findVisible(window->contentItem(), name); };
        TafsirAudioController* tafsir = ServiceRegistry::global().tryFind<TafsirAudioController>();
        QVERIFY(tafsir);
        QTRY_VERIFY_WITH_TIMEOUT(tafsir->audio().catalog().loaded, 20000);
        // Start-up chose the media back end without mapping it (no test before this one
        // plays): the tap below is the first open, which loads it.
        QVERIFY(MpvAudioPlayer::backEndChosen());
        QVERIFY(!MpvAudioPlayer::backEndTried());
        QVERIFY(!libmpvMapped());

        // Wider than high, with one page: the tray's first card leads with its door row.
        window->resize(900, 780);
        QTRY_COMPARE(window->contentItem()->width(), 900.0);
        // The first page's leaf, its first ayah's band in the window.
        QuranController* controller = ServiceRegistry::global().tryFind<QuranController>();
        QVERIFY(controller);
        QCOMPARE(controller->currentPage(), 1);
        const auto firstAyahBand = [window]() -> QRectF {
            QQuickItem* surface = findVisibleWhere(window->contentItem(), [](QQuickItem* item) {
                const QObject* leaf = item->objectName() == u"gestureSurface"_s ? item->property("leaf").value<QObject*>() : nullptr;
                return leaf && leaf->property("page").toInt() == 1;
            });
            QObject* leaf = surface ? surface->property("leaf").value<QObject*>() : nullptr;
            QVariant rect;
            if (leaf)
                QMetaObject::invokeMethod(leaf, "guideAyahRect", Q_RETURN_ARG(QVariant, rect));
            return rect.toRectF();
        };
        // Once the page has come to rest after the resize (the leaf slides to its new place,
        // and the band is known as soon as the ayah regions are, which may be before then): the
        // band read twice in a row at the same place.
        QRectF ayah;
        QTRY_VERIFY_WITH_TIMEOUT([&] {
            const QRectF now = firstAyahBand();
            const bool settled = now.isValid() && now == ayah;
            ayah = now;
            return settled;
        }(), 20000);
        // Its first line (the band's middle may lie on the next ayah, on its second line).
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, QPoint(int(ayah.center().x()), int(ayah.top() + 18)));
        QQuickItem* tray = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tray = find(u"ayahTray"_s)) && tray->property("presence").toDouble() >= 1, 10000);
        QObject* selection = tray->property("selection").value<QObject*>();
        QVERIFY(selection);
        QCOMPARE(selection->property("surah").toInt(), 1);
        QCOMPARE(selection->property("ayah").toInt(), 1);

        QQuickItem* more = nullptr;
        QTRY_VERIFY((more = find(u"tray-inline-more"_s)));
        QQuickItem* entry = nullptr;
        clickUntil(window, more, [&] {
            entry = findVisibleWhere(window->contentItem(), [](QQuickItem* item) {
                return item->objectName().startsWith(u"trayMenuEntry"_s)
                    && item->property("model_").toMap().value(u"title"_s).toString() == u"خيارات الاستماع"_s;
            });
            return entry != nullptr;
        });
        QVERIFY(entry);
        clickWhenStill(window, entry);
        QQuickItem* side = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((side = find(u"trayListenSideSwitch"_s)), 10000);
        QQuickItem* tafsirChip = findVisible(side, u"trayChip1"_s);
        QVERIFY(tafsirChip);
        QQuickItem* panel = nullptr;
        clickUntil(window, tafsirChip, [&] { return (panel = find(u"trayTafsirPanel"_s)) != nullptr; });
        QVERIFY(panel);
        QVERIFY(!find(u"trayListenPanel"_s));

        QQuickItem* title = findVisible(panel, u"tafsirPanelTitle"_s);
        QVERIFY(title);
        // The ayah's number in the numerals the settings choose.
        QTRY_COMPARE(title->property("text").toString(), u"استمع إلى تفسير الآية "_s + formatNumerals(u"1"_s));
        QCOMPARE(findVisible(panel, u"tafsirPanelLine"_s)->property("text").toString(),
                 u"الآيات ثم تفسيرها · إلى آخر السورة"_s);
        QCOMPARE(findVisible(panel, u"tafsirPanelVoiceName"_s)->property("text").toString(),
                 tafsir->audio().catalog().voices.first().name);
        QVERIFY(findVisible(panel, u"tafsirPanelVoiceBook"_s)->property("text").toString().endsWith(u" (عيّنة)"_s));

        // The tap: the spinner and "جارٍ التحميل…" while the recording loads, then the pause
        // with the passage's phase.
        QQuickItem* main = findVisible(panel, u"tafsirPanelMain"_s);
        QVERIFY(main);
        clickWhenStill(window, main);
        bool loadingSeen = false;
        const auto playing = [&] {
            QQuickItem* spinner = findVisible(panel, u"tafsirPanelSpinner"_s);
            loadingSeen = loadingSeen || (spinner && title->property("text").toString() == u"جارٍ التحميل…"_s);
            return title->property("text").toString() == u"إيقاف مؤقت"_s;
        };
        QTRY_VERIFY_WITH_TIMEOUT(playing(), 20000);
        QVERIFY(loadingSeen);
        QVERIFY(MpvAudioPlayer::backEndLoaded());
        QVERIFY(libmpvMapped());
        QTRY_VERIFY(findVisible(panel, u"tafsirPanelPhase"_s));
        const QString phase = findVisible(panel, u"tafsirPanelPhase"_s)->property("label").toString();
        QVERIFY2(phase == u"يتلو الآيات"_s || phase == u"يقرأ التفسير"_s || phase == u"مقاصد السورة"_s, qPrintable(phase));
        QVERIFY(isTafsirVoiceId(tafsirAudioState()->voiceId));
        QCOMPARE(tafsirAudioState()->surahNumber, 1);
        // Paused from the panel, it offers to go on.
        clickWhenStill(window, main);
        QTRY_COMPARE(title->property("text").toString(), u"متابعة التفسير"_s);

        // "تغيير الصوت" opens the picker; a tile switches the voice and closes it.
        const TafsirVoice other = tafsir->audio().catalog().voices.at(1);
        QVERIFY(other.id != tafsir->audio().voiceId());
        QQuickItem* change = findVisible(panel, u"tafsirPanelChangeVoice"_s);
        QVERIFY(change);
        QQuickItem* tile = nullptr;
        clickUntil(window, change, [&] { return (tile = find(u"tafsirPickerTile_"_s + other.id)) != nullptr; });
        QVERIFY(tile);
        clickUntil(window, tile, [&] { return tafsir->audio().voiceId() == other.id; });
        QCOMPARE(tafsir->audio().voiceId(), other.id);
        QTRY_VERIFY(!find(u"tafsirPickerTile_"_s + other.id));
        QTRY_COMPARE(findVisible(panel, u"tafsirPanelVoiceName"_s)->property("text").toString(), other.name);

        // The options' download line: the ring while the surah's tafsir comes down, then
        // "تفسير السورة على الجهاز", whose tap opens the voice's page.
        QQuickItem* head = findVisible(panel, u"tafsirPanelOptionsHead"_s);
        QVERIFY(head);
        clickUntil(window, head, [&] { return findVisible(panel, u"tafsirPanelDownloadTap"_s) != nullptr; });
        QQuickItem* download = findVisible(panel, u"tafsirPanelDownloadTap"_s);
        QVERIFY(download);
        // The card's list brings the line up, as a user's scroll would.
        QQuickItem* body = panel;
        while (body && !body->property("contentY").isValid())
            body = body->parentItem();
        QVERIFY(body);
        QTRY_COMPARE(findVisible(panel, u"tafsirPanelOptions"_s)->height(),
                     findVisible(panel, u"tafsirPanelOptions"_s)->childItems().first()->implicitHeight());
        body->setProperty("contentY", std::max(0.0, body->property("contentHeight").toDouble() - body->height()));
        QQuickItem* downloadText = findVisible(panel, u"tafsirPanelDownloadText"_s);
        QVERIFY(downloadText);
        clickWhenStill(window, download);
        bool ringSeen = false;
        QTRY_VERIFY_WITH_TIMEOUT((ringSeen = ringSeen || findVisible(panel, u"tafsirPanelDownloadRing"_s) != nullptr,
                                  downloadText->property("text").toString().startsWith(u"تفسير السورة على الجهاز"_s)),
                                 20000);
        QVERIFY(ringSeen);
        clickWhenStill(window, download);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"tafsirVoiceDetailScreen"_s), 10000);
    }

    void textScaleIsCapped()
    {
        QFETCH(double, system);
        QFETCH(double, seen);
        QCOMPARE(capTextScale(system), seen);
    }

    void theRootViewFollowsTheLanguageAndTheLifeCycle()
    {
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
        QirfaAppState state;
        state.componentComplete();
        QCOMPARE(state.layoutDirection(), Qt::RightToLeft);
        QSignalSpy changed(&state, &QirfaAppState::localeChanged);
        QFuture<void> english = AppLanguage::adopt(AppLanguage::english());
        QTRY_VERIFY(english.isFinished());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(state.layoutDirection(), Qt::LeftToRight);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::LeftToRight);
        QFuture<void> arabic = AppLanguage::adopt(AppLanguage::arabic());
        QTRY_VERIFY(arabic.isFinished());
        QCOMPARE(state.languageCode(), u"ar"_s);
        QCOMPARE(QGuiApplication::layoutDirection(), Qt::RightToLeft);

        const int daily = WidgetService::callCount(WidgetService::Call::UpdateDailyAyah);
        const int stats = WidgetService::callCount(WidgetService::Call::SyncReadingStats);
        state.resumed();
        QCOMPARE(WidgetService::callCount(WidgetService::Call::UpdateDailyAyah), daily + 1);
        QCOMPARE(WidgetService::callCount(WidgetService::Call::SyncReadingStats), stats + 1);
    }

    void runsTheStepsInTheirOrder()
    {
        start();
        QCOMPARE(StartupTrace::entries(), kStartupSteps);

        // What the steps left behind.
        ServiceRegistry& registry = ServiceRegistry::global();
        QVERIFY(registry.find<SettingsController>().isReady());
        QCOMPARE(MushafPrintLabels::instance()->revision(), 1);
        QVERIFY(KhatmaReminderHook::isSet());
        QVERIFY(MpvAudioPlayer::backEndChosen());
        QVERIFY(registry.isRegistered<TafsirAudioController>());
        QVERIFY(registry.isRegistered<QuranAudioDownloadController>());
        QVERIFY(resumePointKeptOnDevice(registry.find<QuranAudioService>()));
        QCOMPARE(LicenseRegistry::sourceCount(), 1);
        QVERIFY(QirfaAppState::bindingDone());

        // After the first frame, then each delayed piece at its time.
        QTRY_VERIFY_WITH_TIMEOUT(StartupTrace::entries().size() >= kStartupSteps.size() + kAfterFirstFrame.size(), 10000);
        QCOMPARE(StartupTrace::entries().mid(kStartupSteps.size()), kAfterFirstFrame);
        m_clock->advance(AppStartup::kPrintedAyahWarmUpMs);
        QCOMPARE(StartupTrace::entries().last(), u"printed ayah warm-up"_s);
        m_clock->advance(AppStartup::kWordReportsMs);
        QCOMPARE(StartupTrace::entries().mid(kStartupSteps.size() + kAfterFirstFrame.size()), kDelayed);
    }

    void theRootWindowIsCreatedHiddenAndShownOncePlaced()
    {
        start();
        auto* window = qobject_cast<QQuickWindow*>(m_engine->rootObjects().first());
        QVERIFY(m_rootCreatedHidden);
        QVERIFY(window->isVisible());
        QCOMPARE(m_rootShows, 1);
        QCOMPARE(window->minimumSize(), QSize(760, 620));
        // The offscreen screen is smaller than the largest start size: the window fills it.
        QCOMPARE(window->size(), window->screen()->availableGeometry().size());
    }

    void theSplashOpensOnboardingOnAFirstRun()
    {
        start();
        QCOMPARE(AppNavigator::instance()->current(), u"/splash"_s);
        // The splash shows for at least a second.
        m_clock->advance(SplashController::kMinimumShowMs - 1);
        QCoreApplication::processEvents();
        QCOMPARE(AppNavigator::instance()->current(), u"/splash"_s);
        m_clock->advance(1);
        QTRY_COMPARE(AppNavigator::instance()->current(), u"/onboarding"_s);
        QCOMPARE(AppNavigator::instance()->depth(), 1);
    }

    void theSplashOpensTheShellOnceOnboardingIsDone()
    {
        start({{u"onboarding_complete"_s, true}});
        m_clock->advance(SplashController::kMinimumShowMs);
        QTRY_COMPARE(AppNavigator::instance()->current(), u"/"_s);
    }

    // Ctrl+F over the shell opens the search, whose first ayah of الرحمن brings the reader back
    // at that ayah with its search cursor over every ayah found.
    void theSearchHandsAnAyahToTheReader()
    {
        if (!sampleAssets())
            QSKIP("no sample assets");
        QQuickWindow* window = nullptr;
        startOnTheShell(window);
        if (!window)
            return;

        QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
        QTRY_COMPARE(AppNavigator::instance()->current(), u"/quran/search"_s);
        QQuickItem* field = nullptr;
        QTRY_VERIFY((field = findVisible(window->contentItem(), u"searchField"_s)));
        QTRY_VERIFY(field->hasActiveFocus());
        typeInto(window, u"الرحمن"_s);
        QQuickItem* tile = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((tile = findVisible(window->contentItem(), u"row-ayah-1"_s)), 20000);
        // The results' body has finished coming in.
        QTRY_COMPARE(findVisible(window->contentItem(), u"search-results-الرحمن"_s)->opacity(), 1.0);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint());

        QTRY_COMPARE(AppNavigator::instance()->current(), u"/"_s);
        QCOMPARE(AppNavigator::instance()->depth(), 1);
        QuranController* controller = ServiceRegistry::global().tryFind<QuranController>();
        QVERIFY(controller);
        QTRY_VERIFY(controller->searchCursor().has_value());
        QCOMPARE(controller->searchCursor()->query, u"الرحمن"_s);
        QCOMPARE(controller->searchCursor()->index, 0);
        QCOMPARE(controller->searchCursor()->hits.first(), (SearchCursorHit{1, 1}));
        QVERIFY(controller->searchCursor()->hits.size() > 8);
        QCOMPARE(controller->currentPage(), 1);
        qunsetenv("SQ_ASSET_DIR");
    }

    // Ctrl+2 shows the study tools; the hub's field searches with the tools first and a row
    // opens its tool's screen over the shell.
    void theStudyTabOpensATool()
    {
        if (!sampleAssets())
            QSKIP("no sample assets");
        QQuickWindow* window = nullptr;
        startOnTheShell(window);
        if (!window)
            return;

        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = findVisible(window->contentItem(), u"tool-row-roots"_s)));
        QTRY_COMPARE(findVisible(window->contentItem(), u"tools-shelves"_s)->property("progress").toDouble(), 1.0);

        QQuickItem* field = findVisible(window->contentItem(), u"searchField"_s);
        QVERIFY(field);
        // The start-up route's transition holds the focus back until it ends.
        QQuickItem* stack = field;
        while (stack && !stack->property("busy").isValid())
            stack = stack->parentItem();
        QVERIFY(stack);
        QTRY_VERIFY(!stack->property("busy").toBool());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          field->mapToScene(QPointF(field->width() / 2, field->height() / 2)).toPoint());
        QTRY_VERIFY(field->hasActiveFocus());
        typeInto(window, u"٥٠"_s);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window->contentItem(), u"tools-results-٥٠"_s), 20000);
        QQuickItem* clear = findVisible(window->contentItem(), u"clear-search"_s);
        QVERIFY(clear);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          clear->mapToScene(QPointF(clear->width() / 2, clear->height() / 2)).toPoint());
        QTRY_VERIFY((row = findVisible(window->contentItem(), u"tool-row-roots"_s)));
        QTRY_COMPARE(findVisible(window->contentItem(), u"tools-shelves"_s)->property("progress").toDouble(), 1.0);

        clickUntil(window, row, [] { return AppNavigator::instance()->depth() == 2; });
        QTRY_COMPARE(AppNavigator::instance()->depth(), 2);
        QTRY_VERIFY(findVisible(window->contentItem(), u"CorpusRootsScreen"_s));

        // The roots of the first letter, a root's places drawn from the printed page, and a
        // place opening the mushaf over the corpus screens.
        const auto clickStill = [window](QQuickItem* item) { clickWhenStill(window, item); };
        QObject* roots = findVisible(window->contentItem(), u"CorpusRootsScreen"_s)->property("rootsState").value<QObject*>();
        QVERIFY(roots);
        QTRY_VERIFY_WITH_TIMEOUT(!roots->property("roots").toList().isEmpty(), 20000);
        const QString firstRoot = roots->property("roots").toList().first().toMap().value(u"root"_s).toString();
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(window->contentItem(), u"corpusRoot-"_s + firstRoot), 20000);
        clickFoundWhenStill(window, [window, firstRoot] { return findVisible(window->contentItem(), u"corpusRoot-"_s + firstRoot); });
        QQuickItem* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = findVisible(window->contentItem(), u"corpusPlaceCard"_s)), 20000);
        QVERIFY(findVisible(window->contentItem(), u"corpusRootHeader"_s));
        QCOMPARE(AppNavigator::instance()->depth(), 3);
        // The bar's button saves the root.
        QQuickItem* save = findVisible(window->contentItem(), u"corpusSave"_s);
        QVERIFY(save);
        clickStill(save);
        QTRY_VERIFY(StudyMarks::instance().isSaved(u"roots|"_s + firstRoot));
        clickStill(card);
        QTRY_COMPARE(AppNavigator::instance()->current(), u"/quran/mushaf"_s);
        QCOMPARE(AppNavigator::instance()->depth(), 4);
        qunsetenv("SQ_ASSET_DIR");
    }

    // The study tab's encyclopedia row opens the sections screen over the sample collection:
    // its search finds a surah's topic and opens its article; a section card opens its topics
    // and a topic tile the article.
    void theStudyTabOpensTheEncyclopedia()
    {
        if (!sampleAssets())
            QSKIP("no sample assets");
        QQuickWindow* window = nullptr;
        startOnTheShell(window);
        if (!window)
            return;
        const auto click = [window](QQuickItem* item) { clickWhenStill(window, item); };
        const auto find = [window](const QString& name) { return findVisible(window->contentItem(), name); };

        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = find(u"tool-row-mawsuah"_s)));
        QTRY_COMPARE(find(u"tools-shelves"_s)->property("progress").toDouble(), 1.0);
        clickUntil(window, row, [] { return AppNavigator::instance()->depth() == 2; });
        QTRY_COMPARE(AppNavigator::instance()->depth(), 2);
        QQuickItem* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = find(u"mawsuah-section-0"_s)), 20000);
        QQuickItem* subtitle = find(u"mawsuah-subtitle"_s);
        QVERIFY(subtitle && subtitle->property("text").toString().contains(u" · "_s));

        QQuickItem* field = find(u"mawsuah-search"_s);
        QVERIFY(field);
        clickUntil(window, field, [field] { return field->hasActiveFocus(); });
        QTRY_VERIFY(field->hasActiveFocus());
        typeInto(window, u"بقر"_s);
        QQuickItem* result = nullptr;
        QTRY_VERIFY((result = find(u"mawsuah-result-0"_s)));
        QCOMPARE(result->property("topic").toMap().value(u"title"_s).toString(), u"سورة البقرة"_s);
        click(result);
        QTRY_COMPARE(AppNavigator::instance()->depth(), 3);
        QTRY_VERIFY(find(u"MawsuahArticleScreen"_s));

        AppNavigator::instance()->pop();
        QTRY_COMPARE(AppNavigator::instance()->depth(), 2);
        QQuickItem* clear = nullptr;
        QTRY_VERIFY((clear = find(u"mawsuah-clear"_s)));
        clickUntil(window, clear, [&find] { return find(u"mawsuah-section-0"_s) != nullptr; });
        QTRY_VERIFY((card = find(u"mawsuah-section-0"_s)));
        clickUntil(window, card, [] { return AppNavigator::instance()->depth() == 3; });
        QTRY_COMPARE(AppNavigator::instance()->depth(), 3);
        QQuickItem* tile = nullptr;
        QTRY_VERIFY((tile = find(u"mawsuah-topic-0"_s)));
        QCOMPARE(tile->property("topic").toMap().value(u"title"_s).toString(), u"سورة الفاتحة"_s);
        clickUntil(window, tile, [] { return AppNavigator::instance()->depth() == 4; });
        QTRY_COMPARE(AppNavigator::instance()->depth(), 4);
        QTRY_VERIFY(find(u"MawsuahArticleScreen"_s));

        // The article: its sample label first and its bar's buttons; a cited ayah's sheet goes
        // to the ayah in the mushaf, closing every screen above the shell.
        QQuickItem* block = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((block = find(u"mawsuah-article-block-2"_s)), 20000);
        QVERIFY(find(u"mawsuah-article-contents"_s));
        QVERIFY(find(u"mawsuah-article-text-size"_s));
        const QVariant cited = QVariantMap{{u"surah"_s, 2}, {u"ayah"_s, 255}, {u"label"_s, u"[البقرة]"_s}};
        QMetaObject::invokeMethod(block, "citationTapped", Q_ARG(QVariant, cited));
        QQuickItem* go = nullptr;
        QTRY_VERIFY((go = find(u"mawsuah-citation-go"_s)));
        click(go);
        QTRY_COMPARE(AppNavigator::instance()->depth(), 1);
        auto* controller = ServiceRegistry::global().tryFind<QuranController>();
        QVERIFY(controller);
        // Hafs 2:255 is 2:253 in this mushaf's numbering.
        QTRY_COMPARE(controller->highlightedAyahForQml().toMap().value(u"ayah"_s).toInt(), 253);
        QCOMPARE(controller->highlightedAyahForQml().toMap().value(u"surah"_s).toInt(), 2);
        qunsetenv("SQ_ASSET_DIR");
    }

    // The study tab's endowment books: the list's covers, a book opened on its sample section,
    // and the text size changed there for every study reader.
    void theStudyTabOpensTheEndowmentBooks()
    {
        if (!sampleAssets())
            QSKIP("no sample assets");
        QQuickWindow* window = nullptr;
        startOnTheShell(window);
        if (!window)
            return;
        const auto click = [window](QQuickItem* item) { clickWhenStill(window, item); };
        const auto find = [window](const QString& name) { return findVisible(window->contentItem(), name); };

        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = find(u"tool-row-awqafBooks"_s)));
        QTRY_COMPARE(find(u"tools-shelves"_s)->property("progress").toDouble(), 1.0);
        QQuickItem* shelves = find(u"shelves-list"_s);
        QVERIFY(shelves);
        bringIntoShelves(shelves, row);
        clickUntil(window, row, [] { return AppNavigator::instance()->depth() == 2; });
        QTRY_COMPARE(AppNavigator::instance()->depth(), 2);
        QQuickItem* card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((card = find(u"awqaf-book-0"_s)), 20000);
        QQuickItem* cover = find(u"awqaf-book-cover"_s);
        QVERIFY(cover);
        QTRY_COMPARE(cover->property("status").toInt(), 1); // Image.Ready
        // A press while the books screen's route is still coming in is taken by its barrier.
        clickUntil(window, card, [] { return AppNavigator::instance()->depth() >= 3; });
        QTRY_COMPARE(AppNavigator::instance()->depth(), 3);
        QTRY_VERIFY(find(u"AwqafBookReaderScreen"_s));
        QQuickItem* first = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((first = find(u"awqaf-item-0"_s)), 20000);
        QCOMPARE(first->property("item").toMap().value(u"title"_s).toString(), u"عن هذه العيّنة"_s);
        QTRY_VERIFY(!find(u"awqaf-reader-current-page"_s)->property("text").toString().isEmpty());

        // The whole-book search: its sheet from the bar, a hit chosen, the strip under the bar.
        click(find(u"awqaf-reader-search"_s));
        QQuickItem* field = nullptr;
        QTRY_VERIFY((field = find(u"awqaf-reader-search-field"_s)));
        field->setProperty("text", u"رحمن"_s);
        QQuickItem* hit = nullptr;
        QTRY_VERIFY((hit = find(u"awqaf-search-hit-2"_s)));
        click(hit);
        QQuickItem* counter = nullptr;
        QTRY_VERIFY((counter = find(u"awqaf-reader-search-counter"_s)));
        QVERIFY(counter->property("text").toString().startsWith(u"«رحمن»  "_s));
        QTRY_VERIFY(!find(u"awqaf-search-sheet"_s));

        StudyTextScale::instance()->set(1.0);
        QQuickItem* size = find(u"awqaf-reader-text-size"_s);
        QVERIFY(size);
        click(size);
        QQuickItem* grow = nullptr;
        QTRY_VERIFY((grow = find(u"study-text-grow"_s)));
        click(grow);
        QTRY_COMPARE(StudyTextScale::instance()->current(), 1.08);
        StudyTextScale::instance()->set(1.0);

        const QString bookDir = find(u"AwqafBookReaderScreen"_s)->property("collection").toString();
        QVERIFY(!bookDir.isEmpty());
        // Back on the hub, the book is the place to go on from, and its card reopens it; the
        // saved places' screen lists it among the recent, and clearing them takes the card away.
        QString label;
        resumeFromTheStudyTab(window, 2, label);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(label.startsWith(u"تابع من حيث توقفت: "_s));
        QTRY_VERIFY(find(u"AwqafBookReaderScreen"_s));
        AppNavigator::instance()->pop();
        QTRY_COMPARE(AppNavigator::instance()->depth(), 1);
        QQuickItem* entry = nullptr;
        QTRY_VERIFY((entry = find(u"study-saved-entry"_s)));
        clickUntil(window, entry, [] { return AppNavigator::instance()->depth() == 2; });
        QTRY_VERIFY(find(u"StudySavedScreen"_s));
        QQuickItem* recentTab = nullptr;
        QTRY_VERIFY((recentTab = find(u"study-tab-1"_s)));
        click(recentTab);
        QQuickItem* clearRecent = nullptr;
        QTRY_VERIFY((clearRecent = find(u"study-clear-recent"_s)));
        QVERIFY(find(u"study-place-awqafBooks|"_s + bookDir));
        click(clearRecent);
        QTRY_VERIFY(find(u"study-recent-empty"_s));
        AppNavigator::instance()->pop();
        QTRY_COMPARE(AppNavigator::instance()->depth(), 1);
        QTRY_VERIFY(find(u"study-saved-entry"_s));
        QVERIFY(!find(u"study-resume-card"_s));
        qunsetenv("SQ_ASSET_DIR");
    }

    // The study tab's translation row opens the feature browse screen on the surahs: "2" finds
    // Al-Baqarah alone, its tile opens its ayahs with their translations, back shows the grid.
    void theStudyTabBrowsesAFeature()
    {
        if (!sampleAssets())
            QSKIP("no sample assets");
        QQuickWindow* window = nullptr;
        startOnTheShell(window);
        if (!window)
            return;
        const auto click = [window](QQuickItem* item) { clickWhenStill(window, item); };
        const auto find = [window](const QString& name) { return findVisible(window->contentItem(), name); };

        QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
        QQuickItem* row = nullptr;
        QTRY_VERIFY((row = find(u"tool-row-translation"_s)));
        QTRY_COMPARE(find(u"tools-shelves"_s)->property("progress").toDouble(), 1.0);
        // The row lies below the window's fold: the tab's list brings it up first.
        QQuickItem* flick = row;
        while (flick && !flick->property("flicking").isValid())
            flick = flick->parentItem();
        QVERIFY(flick);
        const double rowY = row->mapToItem(flick->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
        flick->setProperty("contentY", std::max(0.0, rowY - 120));
        QTRY_VERIFY(row->mapToScene(QPointF(0, row->height())).y() < window->height());
        clickUntil(window, row, [] { return AppNavigator::instance()->depth() == 2; });
        QTRY_COMPARE(AppNavigator::instance()->depth(), 2);
        QQuickItem* grid = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((grid = find(u"browseSurahGrid"_s)), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(grid->property("count").toInt(), 114, 20000);
        QQuickItem* input = find(u"browseSearchInput"_s);
        QVERIFY(input);
        clickUntil(window, input, [input] { return input->hasActiveFocus(); });
        QTRY_VERIFY(input->hasActiveFocus());
        typeInto(window, u"2"_s);
        QTRY_COMPARE(grid->property("count").toInt(), 1);
        QTRY_VERIFY(find(u"browseSurahTile"_s));
        // The grid remakes its tiles as the filter narrows: the tile is found again if the
        // one found goes.
        clickFoundWhenStill(window, [&find] { return find(u"browseSurahTile"_s); });
        QQuickItem* list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = find(u"browseAyahList"_s)), 20000);
        QCOMPARE(list->property("surah").toInt(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(find(u"browseCardChevron"_s), 20000);
        click(findVisible(list, u"browseBack"_s));
        QTRY_VERIFY(find(u"browseSurahGrid"_s));
        QCOMPARE(AppNavigator::instance()->depth(), 2);
        qunsetenv("SQ_ASSET_DIR");
    }
};

QTEST_MAIN(AppStartupTest)
#include "tst_app_startup.moc"
