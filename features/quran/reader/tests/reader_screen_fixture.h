#pragma once

// The reader screen's test fixture: a small mushaf's controller, a fake picture pipeline, the
// pager's view and a manual clock and frames, with the services the screen finds installed.

#include "core/async/clock.h"
#include "core/platform/app_orientation.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/schedule/frame_scheduler.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/controller/tests/small_mushaf.h"
#include "features/quran/page_view/tests/manual_ticks.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_page_art.h"
#include "features/khatma/testing/khatma_testing.h"
#include "features/quran/reader/reader_recitation_audio.h"
#include "features/quran/reader/stand_ins/reader_services.h"

#include <QtCore/QPointer>
#include <QtCore/QPromise>

#include <memory>
#include <vector>

namespace sq::testing {

// Records what the screen asks of the picture pipeline; held pages answer only when
// released.
class FakePageArt final : public ReaderPageArt
{
public:
    QList<int> focus;
    QList<int> precached;
    QList<int> compiledAhead;
    QList<int> heldPages; // every count the screen said it holds
    bool hold = false;
    std::vector<std::shared_ptr<QPromise<void>>> held;

    void focusOn(int page) override { focus.append(page); }
    void holdPages(int pages) override { heldPages.append(pages); }
    void compileAhead(const QString& asset) override
    {
        compiledAhead.append(asset.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt());
    }
    QFuture<void> precache(const QString& asset, const MushafPalette&) override
    {
        precached.append(asset.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0).toInt());
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        if (hold)
            held.push_back(promise);
        else
            promise->finish();
        return promise->future();
    }
    void releaseAll()
    {
        for (auto& p : held)
            p->finish();
        held.clear();
    }
};

// Plays the view of one pager: jumps at once, animations when told.
struct FakePagerView
{
    QPointer<ReaderPageController> controller;
    QList<double> jumps;
    QList<double> animations;
    QList<int> durations;
    int pendingSerial = 0;
    double pendingTarget = 0;

    void attach(ReaderPageController* c)
    {
        controller = c;
        c->attachView();
        // As the pager does: it starts where the controller stands.
        c->reportPosition(c->position(), 601);
        QObject::connect(c, &ReaderPageController::jumpRequested, c, [this](double to) {
            jumps.append(to);
            controller->reportPosition(to, 601);
        });
        QObject::connect(c, &ReaderPageController::animateRequested, c, [this](double to, int ms, int serial) {
            animations.append(to);
            durations.append(ms);
            pendingSerial = serial;
            pendingTarget = to;
        });
    }
    void finishAnimation()
    {
        controller->reportPosition(pendingTarget, 601);
        controller->reportMoveDone(pendingSerial);
    }
};

struct Reader
{
    ManualClock clock{1'000'000};
    std::unique_ptr<FrameScheduler> frames = std::make_unique<FrameScheduler>(clock);
    FakePageArt art;
    std::shared_ptr<FakeReaderSources> sources = smallMushaf();
    std::unique_ptr<QuranController> controller;
    ManualTicks* ticks = new ManualTicks;
    MushafZoomGlide glide{std::unique_ptr<MushafTickSource>(ticks)};
    // The overview's frames, and every switch of the display's keep-awake.
    ManualTicks overviewTicks;
    // The auto-scroll's frames (the screen owns them).
    ManualTicks* autoScrollTicks = new ManualTicks;
    QList<bool> keepAwakeSwitches;
    std::unique_ptr<MushafReaderScreenState> screen;

    // `audio`: the recitation engine and downloads the screen reaches (none: the registry's);
    // `pictures`: the picture pipeline it asks (none: the fake one above).
    explicit Reader(int page = 1, ReaderRecitationAudio* audio = nullptr, ReaderPageArt* pictures = nullptr)
    {
        controller = std::make_unique<QuranController>(sources, clock);
        controller->onInit();
        finish(controller->bootstrapped());
        if (page != 1)
            finish(controller->navigateToPage(page));
        MushafReaderScreenState::Ports ports;
        ports.controller = [this] { return controller.get(); };
        ports.art = pictures ? pictures : &art;
        ports.clock = &clock;
        ports.frames = frames.get();
        ports.zoomGlide = &glide;
        ports.overviewTicks = &overviewTicks;
        ports.keepAwake = [this](bool on) { keepAwakeSwitches << on; };
        ports.recitationAudio = audio;
        ports.autoScrollTicks = [this] { return std::unique_ptr<MushafTickSource>(autoScrollTicks); };
        screen = std::make_unique<MushafReaderScreenState>(ports);
    }
    ~Reader()
    {
        screen.reset();
        controller.reset();
    }
    void frame() { frames->frameDone(); }
    void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
};

// What every reader screen test starts and ends with.
inline void installReaderScreenServices()
{
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
    QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(QStringLiteral(":memory:")));
    ReadingStatsRepository::installForTesting(std::make_unique<ReadingStatsRepository>(QStringLiteral(":memory:")));
    AppOrientation::resetForTesting();
    installKhatmaPlansForTesting();
}

inline void removeReaderScreenServices()
{
    Preferences::installForTesting(nullptr);
    QuranNotesRepository::installSharedForTesting(nullptr);
    KhatmaPlanService::installForTesting(nullptr);
    KhatmaRepository::installForTesting(nullptr);
}

} // namespace sq::testing
