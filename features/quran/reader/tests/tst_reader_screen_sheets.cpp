#include "core/share/system_share.h"
#include "core/prefs/preference_store.h"
#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/chrome/reader_fold.h"
#include "features/quran/controller/tests/future_wait.h"
#include "features/quran/reader/mushaf_reader_screen_state.h"
#include "features/quran/reader/reader_selection.h"
#include "features/quran/share/share_texts.h"
#include "features/quran/reader/tests/reader_screen_fixture.h"
#include "features/quran/reader/tests/scripted_recitation_audio.h"
#include "features/quran_shell/desktop_commands/desktop_reader_commands.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

// Settings of their own, registered for the screen.
struct SheetServices
{
    MemoryPreferenceStore store;
    std::unique_ptr<SettingsController> settings;

    SheetServices()
    {
        settings = std::make_unique<SettingsController>(
            [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&store); }, &ServiceRegistry::global());
        settings->onInit();
        QTRY_VERIFY(settings->isReady());
        ServiceRegistry::global().putUnowned(*settings);
    }
    ~SheetServices() { ServiceRegistry::global().clear(); }
};

// A started reader of a tall window with the bars hidden and its page's chrome shown.
struct SheetsReader
{
    // The recitation the screen reaches: a download controller unless `downloads` is false.
    ScriptedRecitationAudio audio;
    Reader r;
    explicit SheetsReader(int page = 2, bool downloads = true)
        : r(page, &audio)
    {
        audio.downloads = downloads;
        r.screen->start();
        r.screen->reconcileLayout(QSizeF(900, 1100));
        r.frame();
    }
    MushafReaderScreenState& s() { return *r.screen; }
};

} // namespace

class TestReaderScreenSheets : public QObject
{
    Q_OBJECT

private slots:
    void init() { installReaderScreenServices(); }
    void cleanup()
    {
        ClipboardPort::install({});
        removeReaderScreenServices();
    }

    // The desktop commands open the settings and downloads sheets with the bars lowered; once
    // closed, bars and page chrome are exactly as they were; "reader_keep_awake" turned off
    // in the settings has released the display by then.
    void theDesktopCommandsOpenTheSheetsOverLoweredBars();
    // The tray's downloads action, the fold's settings opener and the page chrome's chips.
    void theTrayTheFoldAndTheChipsOpenTheirSheets();
    // Without settings and downloads only the auto-scroll would pause: no sheet, bars kept.
    void withoutTheirServicesNoSheetOpens();
    // The menu's overview and search.
    void theMenuOpensTheOverviewAndTheSearch();
    // A range of Al-Fatiha copied: one message, the range cleared.
    void copyingAPickedRangeClearsIt();
    // The ticker's marks come from the controller's memo: a second screen asks nothing again.
    void theTickerMarksAreLoadedOnceThroughTheMemo();
    // The tour's first-run check waits 1400 ms after the start.
    void theFirstRunTourWaitsForTheStart();
};

void TestReaderScreenSheets::theDesktopCommandsOpenTheSheetsOverLoweredBars()
{
    SheetServices services;
    SheetsReader reader;
    auto& s = reader.s();
    s.hideControls();
    s.chromeFadeReachedStart();
    QVERIFY(!s.controlsVisible() && s.pageChromeVisible());
    QVERIFY(!reader.r.keepAwakeSwitches.isEmpty() && reader.r.keepAwakeSwitches.last());
    QSignalSpy asked(s.sheets(), &ReaderSheets::sheetRequested);

    const std::optional<QFuture<void>> settings = DesktopReaderCommands::instance().openReaderSettings();
    QVERIFY(settings);
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.last().at(0).toInt(), int(ReaderSheets::Settings));
    // The bars stay down (hidden bars leave the page's own chrome as it is).
    QVERIFY(!s.controlsVisible());
    QCOMPARE(s.sheets()->heightFactor(ReaderSheets::Settings), 0.74);
    finish(services.settings->setReaderKeepAwake(false));
    s.sheets()->sheetClosed(asked.last().at(2).toInt());
    QVERIFY(finish(*settings));
    QVERIFY(!s.controlsVisible() && s.pageChromeVisible());
    QCOMPARE(reader.r.keepAwakeSwitches.last(), false);

    // The sidebar's headphones ask for the listening set-up (the selected voice's page), no sheet.
    QSignalSpy setUp(s.selection(), &ReaderSelection::audioDownloadsSheetAsked);
    QVERIFY(DesktopReaderCommands::instance().openAudioDownloads());
    QCOMPARE(setUp.count(), 1);
    QCOMPARE(asked.count(), 1);

    // The bars' downloads button: the downloads sheet over shown bars.
    s.showControls();
    const QFuture<void> downloads = s.openAudioDownloadsSheet();
    QCOMPARE(asked.count(), 2);
    QCOMPARE(asked.last().at(0).toInt(), int(ReaderSheets::Downloads));
    QVERIFY(!s.controlsVisible());
    s.sheets()->sheetClosed(asked.last().at(2).toInt());
    QVERIFY(finish(downloads));
    QVERIFY(s.controlsVisible() && !s.pageChromeVisible());
}

void TestReaderScreenSheets::theTrayTheFoldAndTheChipsOpenTheirSheets()
{
    SheetServices services;
    SheetsReader reader;
    auto& s = reader.s();
    QSignalSpy asked(s.sheets(), &ReaderSheets::sheetRequested);
    // The tray's downloads action is the listening set-up's (the view opens the voice's page).
    s.selection()->openAudioDownloadsSheet();
    QCOMPARE(asked.count(), 0);
    QCOMPARE(s.selection()->downloadsSheets(), 1);
    s.openAudioDownloadsSheet();
    QCOMPARE(asked.count(), 1);
    QCOMPARE(asked.last().at(0).toInt(), int(ReaderSheets::Downloads));
    ReaderFold::instance().callbacks().openSettings();
    QCOMPARE(asked.last().at(0).toInt(), int(ReaderSheets::Settings));
    s.openFahrasAtTab(9);
    QCOMPARE(asked.last().at(0).toInt(), int(ReaderSheets::Fahras));
    QCOMPARE(asked.last().at(1).toInt(), 4);
    QCOMPARE(s.sheets()->openSheets(), 3);
    for (const QList<QVariant>& request : std::as_const(asked))
        s.sheets()->sheetClosed(request.at(2).toInt());
    drain();
    QCOMPARE(s.sheets()->openSheets(), 0);
    QVERIFY(s.controlsVisible());
}

void TestReaderScreenSheets::withoutTheirServicesNoSheetOpens()
{
    SheetsReader reader(2, false);
    auto& s = reader.s();
    QSignalSpy asked(s.sheets(), &ReaderSheets::sheetRequested);
    QVERIFY(s.openReaderSettingsSheet().isFinished());
    QVERIFY(s.openAudioDownloadsSheet().isFinished());
    QCOMPARE(asked.count(), 0);
    QVERIFY(s.controlsVisible());
    // The index needs neither.
    s.openFahrasAtTab(1);
    QCOMPARE(asked.count(), 1);
}

void TestReaderScreenSheets::theMenuOpensTheOverviewAndTheSearch()
{
    SheetsReader reader;
    auto& s = reader.s();
    QSignalSpy search(&s, &MushafReaderScreenState::searchRequested);
    QSignalSpy dispatched(s.menuCommands(), &ReaderMenuCommands::menuActionRequested);
    s.menuCommands()->runMenuAction(QStringLiteral("overview"));
    QVERIFY(s.overviewOpen());
    s.setOverview(false);
    s.menuCommands()->runMenuAction(QStringLiteral("search"));
    QCOMPARE(dispatched.count(), 1);
    s.openSearch();
    QCOMPARE(search.count(), 1);
    // The tafsir under the ayahs opens at page 2's first ayah.
    QSignalSpy tafsir(s.menuCommands(), &ReaderMenuCommands::tafsirUnderAyahsRequested);
    s.menuCommands()->runMenuAction(QStringLiteral("tafsir_under_ayahs"));
    QTRY_COMPARE(tafsir.count(), 1);
    QCOMPARE(tafsir.first(), (QVariantList{2, 1}));
}

void TestReaderScreenSheets::copyingAPickedRangeClearsIt()
{
    QStringList clipboard;
    ClipboardPort::install([&clipboard](const QString& text) { clipboard << text; });
    SheetsReader reader(1);
    for (int a = 1; a <= 7; ++a)
        reader.r.sources->verseTexts.insert(1000 + a, QStringLiteral("آية %1").arg(a));
    auto& s = reader.s();
    QSignalSpy range(s.rangeActions(), &ReaderRangeActions::rangeChanged);
    QVERIFY(s.rangeActions()->rangeValue().isNull());
    AyahRangeSelection* selection = reader.r.controller->rangeSelection();
    selection->begin(fakeRegion(1, 1, 1));
    QVERIFY(selection->complete(fakeRegion(1, 7, 1)));
    QVERIFY(range.count() >= 1);
    QCOMPARE(s.rangeActions()->range(), std::optional(AyahRange{1, 1, 7}));
    QCOMPARE(s.rangeActions()->surahNameOfRange(), kFatiha);
    QVERIFY(finish(s.rangeActions()->copySelectedRange()));
    QCOMPARE(clipboard.size(), 1);
    for (int a = 1; a <= 7; ++a)
        QVERIFY(clipboard.first().contains(QStringLiteral("آية %1").arg(a)));
    QVERIFY(!selection->isActive());
    QVERIFY(s.rangeActions()->rangeValue().isNull());
}

void TestReaderScreenSheets::theTickerMarksAreLoadedOnceThroughTheMemo()
{
    SheetsReader reader;
    auto& marks = *reader.s().tickerMarks();
    const int hizbs = int(reader.r.controller->firstThumnPerHizb().size());
    QVERIFY(hizbs > 1);
    const int before = reader.r.sources->openingVerseCalls;
    marks.ensureTickerMarks();
    marks.ensureTickerMarks();
    QTRY_VERIFY(marks.marks().has_value());
    QCOMPARE(marks.loads(), 1);
    const int asked = reader.r.sources->openingVerseCalls - before;
    QVERIFY(asked <= hizbs);
    QVERIFY(!marks.marks()->juzPages.isEmpty());

    // A second screen over the same controller: its load asks the memo, not the text.
    MushafReaderScreenState::Ports ports;
    ports.controller = [&reader] { return reader.r.controller.get(); };
    ports.art = &reader.r.art;
    ports.clock = &reader.r.clock;
    ports.frames = reader.r.frames.get();
    ports.keepAwake = [](bool) {};
    MushafReaderScreenState second(ports);
    second.start();
    second.tickerMarks()->ensureTickerMarks();
    QTRY_VERIFY(second.tickerMarks()->marks().has_value());
    QCOMPARE(reader.r.sources->openingVerseCalls - before, asked);
    QCOMPARE(*second.tickerMarks()->marks(), *marks.marks());
    second.tearDown();
}

void TestReaderScreenSheets::theFirstRunTourWaitsForTheStart()
{
    SheetsReader reader;
    QVERIFY(reader.s().guideStart()->firstRunPending());
    reader.r.clock.advance(ReaderGuideStart::kFirstRunDelayMs);
    QVERIFY(!reader.s().guideStart()->firstRunPending());
    reader.s().tearDown();
    QVERIFY(!reader.s().guideStart()->firstRunPending());
}

QTEST_MAIN(TestReaderScreenSheets)
#include "tst_reader_screen_sheets.moc"
