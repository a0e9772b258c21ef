/*
 * Checks the bracket ReaderSheets puts around a sheet: pause the auto-scroll, lower the bars, show
 * the sheet, and put the recorded bar state back when the sheet ends. Most tests go through a
 * fixture whose ports append a word to one shared list and return a future that stays pending
 * until the test ends it, so the order of work is compared as a plain list. Others build sparse
 * ports of their own; with no show port, the sheet is announced by a signal and ended by its
 * serial. Each test makes fresh objects, so no state passes between them.
 */
#include "features/quran/reader/reader_sheets.h"

#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtQml/QJSEngine>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;

namespace {

// The sheets over bars of their own: what each step did, in order, and the sheets shown
// through the port held until the test closes (or fails) them.
struct SheetsFixture
{
    // The ports read these flags at each call, so a test can change them after the fixture is
    // built, even while a sheet is open.
    bool mounted = true;
    bool settingsRegistered = true;
    bool downloadsRegistered = true;
    bool controlsVisible = true;
    bool pageChromeVisible = false;
    QSizeF window{1000, 800};
    QStringList steps;
    QList<ReaderSheets::Request> shown;
    // One started promise for each sheet shown, oldest first. A QPromise destroyed before finish()
    // cancels its future, so the pending ones have to be kept alive here.
    std::vector<std::shared_ptr<QPromise<void>>> open;
    bool usePort = true;
    // Declared last so that it is destroyed first, while the members its ports write to still
    // exist.
    std::unique_ptr<ReaderSheets> sheets;

    // The ports capture this, so a fixture must stay where it was built; moving it would leave
    // them pointing at the old object.
    SheetsFixture()
    {
        ReaderSheets::Ports p;
        p.mounted = [this] { return mounted; };
        p.pauseAutoScroll = [this] { steps << QStringLiteral("pause"); };
        p.cancelAutoHide = [this] { steps << QStringLiteral("cancelAutoHide"); };
        p.lowerBars = [this] {
            steps << QStringLiteral("lower");
            // Recorded before the two flags are cleared; taken afterwards it would read false,
            // false and the restore would have nothing to bring back.
            const ReaderSheets::Lowered was{controlsVisible, pageChromeVisible};
            controlsVisible = false;
            pageChromeVisible = false;
            return was;
        };
        p.restoreBars = [this](const ReaderSheets::Lowered& was) {
            steps << QStringLiteral("restore");
            controlsVisible = was.controlsVisible;
            pageChromeVisible = was.pageChromeVisible;
        };
        p.reapplyKeepAwake = [this] { steps << QStringLiteral("keepAwake"); };
        p.settingsRegistered = [this] { return settingsRegistered; };
        p.downloadsRegistered = [this] { return downloadsRegistered; };
        p.window = [this] { return window; };
        p.lightHaptic = [this] { steps << QStringLiteral("haptic"); };
        p.show = [this](const ReaderSheets::Request& request) {
            steps << QStringLiteral("show");
            shown << request;
            auto promise = std::make_shared<QPromise<void>>();
            // Marks the future as started before it is handed out, so the caller sees work in
            // progress that ends only with finish().
            promise->start();
            open.push_back(promise);
            return promise->future();
        };
        sheets = std::make_unique<ReaderSheets>(std::move(p));
    }
    // Ends the sheet that was opened first. At least one must be open, since front() on an empty
    // vector is undefined.
    void closeSheet(bool fail = false)
    {
        // This copy keeps the promise alive once erase() has dropped the vector's reference.
        auto promise = open.front();
        open.erase(open.begin());
        // The exception has to be stored before finish(); a finished promise ignores it.
        if (fail)
            promise->setException(ReaderSheetFailed(QStringLiteral("no window")));
        promise->finish();
    }
    // Waits up to two seconds with the event loop running, so results delivered through posted
    // events can arrive. Returns false on timeout and leaves failed untouched. The future is
    // passed by value; the copy shares its state with the caller's const one.
    static bool finished(QFuture<void> f, bool* failed = nullptr)
    {
        if (!QTest::qWaitFor([&f] { return f.isFinished(); }, 2000))
            return false;
        bool threw = false;
        try {
            // Rethrows an exception stored in the future. Only ReaderSheetFailed is turned into a
            // flag; another type passes on to the test.
            f.waitForFinished();
        } catch (const ReaderSheetFailed&) {
            threw = true;
        }
        if (failed)
            *failed = threw;
        return true;
    }
};

using SheetOpener = QFuture<void> (*)(ReaderSheets&);
// Plain functions give the three open methods one signature, so a data row can hold whichever it
// tests. The index uses tab 2, which is in range and so not altered by clamping.
QFuture<void> sheetsOpenSettings(ReaderSheets& s) { return s.openQuranReaderSettingsSheet(); }
QFuture<void> sheetsOpenDownloads(ReaderSheets& s) { return s.openAudioDownloadsSheet(); }
QFuture<void> sheetsOpenFahras(ReaderSheets& s) { return s.openFahrasSheet(2); }

} // namespace

// QTest::addColumn accepts only types known to the meta-type system, and the macro must stand at
// global scope, outside the namespace above.
Q_DECLARE_METATYPE(SheetOpener)

class TestReaderSheets : public QObject
{
    Q_OBJECT

private slots:
    // Each sheet: the auto-scroll paused, the bars recorded and lowered, the sheet shown; after
    // it has closed the bars come back exactly as they were (hidden bars with the page chrome
    // shown come back so). Keep-awake is applied again only after the settings sheet; the
    // index alone cancels the bars' auto-hide.
    void theBracketRestoresWhatTheBarsWere_data();
    void theBracketRestoresWhatTheBarsWere();
    // Showing fails: the bars come back all the same and the failure reaches the caller.
    void aFailingSheetRestoresAndPassesTheFailureOn_data() { theBracketRestoresWhatTheBarsWere_data(); }
    void aFailingSheetRestoresAndPassesTheFailureOn();
    // Without the settings or the download controller only the auto-scroll pauses.
    void aMissingServiceOnlyPauses();
    // The index opens at its tab clamped to 0..4, with a light haptic from a chip.
    void theIndexTabIsClamped_data();
    void theIndexTabIsClamped();
    void theHeightFactorsFollowTheWindow_data();
    void theHeightFactorsFollowTheWindow();
    // Without a show port the view is asked and answers by serial; a failure's message fails
    // the caller; the screen gone, nothing is restored and every caller is let go.
    void theViewShowsTheSheetAndReportsItsEnd();
    void aSheetClosingAfterTheScreenWentRestoresNothing();
    // The saved-pages sheet's halves of the same bracket.
    void theBookmarksSheetReusesTheBracket();
    // The downloads sheet is handed the registry's controller; the script engine that asked
    // for it never takes it over (it deleted the registry's object when it was collected).
    void theDownloadControllerStaysTheRegistrys();
};

// The failing test fetches the same rows, so the steps listed here must hold for a sheet that ends
// normally and for one that fails.
void TestReaderSheets::theBracketRestoresWhatTheBarsWere_data()
{
    QTest::addColumn<SheetOpener>("open");
    QTest::addColumn<bool>("controlsVisible");
    QTest::addColumn<bool>("pageChromeVisible");
    QTest::addColumn<QStringList>("steps");
    // What follows "show" is recorded only once the sheet's future has ended; keep-awake comes
    // before the bars are restored.
    const QStringList settings{"pause", "lower", "show", "keepAwake", "restore"};
    const QStringList downloads{"pause", "lower", "show", "restore"};
    const QStringList fahras{"pause", "cancelAutoHide", "lower", "show", "restore"};
    // The cast makes the value a function pointer, matching the column's type; the streaming
    // operator takes a reference and would otherwise deduce the function type itself.
    QTest::newRow("settings, bars shown") << SheetOpener(sheetsOpenSettings) << true << false << settings;
    QTest::newRow("settings, page chrome shown") << SheetOpener(sheetsOpenSettings) << false << true << settings;
    // Both are down already and must still be down afterwards, so a restore that always raises one
    // of them fails on this row.
    QTest::newRow("settings, nothing shown") << SheetOpener(sheetsOpenSettings) << false << false << settings;
    QTest::newRow("downloads, bars shown") << SheetOpener(sheetsOpenDownloads) << true << false << downloads;
    QTest::newRow("downloads, page chrome shown") << SheetOpener(sheetsOpenDownloads) << false << true << downloads;
    QTest::newRow("index, bars shown") << SheetOpener(sheetsOpenFahras) << true << false << fahras;
    QTest::newRow("index, page chrome shown") << SheetOpener(sheetsOpenFahras) << false << true << fahras;
}

void TestReaderSheets::theBracketRestoresWhatTheBarsWere()
{
    QFETCH(SheetOpener, open);
    QFETCH(bool, controlsVisible);
    QFETCH(bool, pageChromeVisible);
    QFETCH(QStringList, steps);
    SheetsFixture f;
    f.controlsVisible = controlsVisible;
    f.pageChromeVisible = pageChromeVisible;
    // The sheet must be shown within this call: the next check runs before any event is processed.
    const QFuture<void> done = open(*f.sheets);
    QCOMPARE(f.shown.size(), 1);
    // While the sheet is open the bars and the page chrome are down.
    QVERIFY(!f.controlsVisible && !f.pageChromeVisible);
    QCOMPARE(f.sheets->openSheets(), 1);
    QVERIFY(!done.isFinished());
    f.closeSheet();
    // Starts as true, so the check below passes only if finished() has really written false.
    bool failed = true;
    QVERIFY(SheetsFixture::finished(done, &failed));
    QVERIFY(!failed);
    // The whole list is compared, so an extra or repeated step fails as surely as a missing one.
    QCOMPARE(f.steps, steps);
    QCOMPARE(f.controlsVisible, controlsVisible);
    QCOMPARE(f.pageChromeVisible, pageChromeVisible);
    QCOMPARE(f.sheets->openSheets(), 0);
}

void TestReaderSheets::aFailingSheetRestoresAndPassesTheFailureOn()
{
    QFETCH(SheetOpener, open);
    QFETCH(bool, controlsVisible);
    QFETCH(bool, pageChromeVisible);
    QFETCH(QStringList, steps);
    SheetsFixture f;
    f.controlsVisible = controlsVisible;
    f.pageChromeVisible = pageChromeVisible;
    const QFuture<void> done = open(*f.sheets);
    f.closeSheet(true);
    bool failed = false;
    QVERIFY(SheetsFixture::finished(done, &failed));
    QVERIFY(failed);
    QCOMPARE(f.steps, steps);
    QCOMPARE(f.controlsVisible, controlsVisible);
    QCOMPARE(f.pageChromeVisible, pageChromeVisible);

    // A show port that throws at once is a failure too.
    SheetsFixture thrown;
    // Only three ports are set. The test expects unset mounted and downloadsRegistered ports not
    // to stop the sheet, and an unset pause port to be skipped.
    ReaderSheets::Ports p;
    p.lowerBars = [&thrown] {
        thrown.steps << QStringLiteral("lower");
        return ReaderSheets::Lowered{true, false};
    };
    p.restoreBars = [&thrown](const ReaderSheets::Lowered& was) {
        thrown.steps << QStringLiteral("restore");
        thrown.controlsVisible = was.controlsVisible;
    };
    // The return type is spelled out because a lambda that only throws would deduce void, which
    // does not convert to a QFuture.
    p.show = [](const ReaderSheets::Request&) -> QFuture<void> { throw std::runtime_error("no sheet"); };
    ReaderSheets sheets(std::move(p));
    // Nothing here catches an exception, so the one thrown by the port has to arrive in the
    // returned future rather than escape from the call.
    QFuture<void> threw = sheets.openAudioDownloadsSheet();
    QVERIFY(QTest::qWaitFor([&threw] { return threw.isFinished(); }, 2000));
    // Checked directly, as SheetsFixture::finished() catches only ReaderSheetFailed.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, threw.waitForFinished());
    QCOMPARE(thrown.steps, (QStringList{"lower", "restore"}));
}

void TestReaderSheets::aMissingServiceOnlyPauses()
{
    SheetsFixture f;
    f.settingsRegistered = false;
    f.downloadsRegistered = false;
    // The refused call returns a future that is finished already, so no waiting is needed.
    QVERIFY(f.sheets->openQuranReaderSettingsSheet().isFinished());
    QVERIFY(f.sheets->openAudioDownloadsSheet().isFinished());
    QCOMPARE(f.steps, (QStringList{"pause", "pause"}));
    QVERIFY(f.shown.isEmpty());
    QVERIFY(f.controlsVisible);
    QCOMPARE(f.sheets->sheetsOpened(), 0);

    // An unmounted screen does nothing at all.
    SheetsFixture gone;
    // Stricter than a missing service: not even the pause is recorded, nor the haptic of the
    // chip's path.
    gone.mounted = false;
    gone.sheets->openQuranReaderSettingsSheet();
    gone.sheets->openFahrasSheet(1);
    gone.sheets->openReaderFahrasAtTab(1);
    QVERIFY(gone.steps.isEmpty());
}

// Both ends are inclusive: 0 and 4 pass unchanged, while -3 becomes 0 and 9 becomes 4.
void TestReaderSheets::theIndexTabIsClamped_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("opened");
    QTest::newRow("below") << -3 << 0;
    QTest::newRow("surahs") << 0 << 0;
    QTest::newRow("juz") << 2 << 2;
    QTest::newRow("thumuns") << 4 << 4;
    QTest::newRow("above") << 9 << 4;
}

void TestReaderSheets::theIndexTabIsClamped()
{
    QFETCH(int, tab);
    QFETCH(int, opened);
    SheetsFixture f;
    f.sheets->openReaderFahrasAtTab(tab);
    QCOMPARE(f.shown.size(), 1);
    QCOMPARE(f.shown.first().kind, ReaderSheets::Fahras);
    QCOMPARE(f.shown.first().tab, opened);
    QCOMPARE(f.steps.first(), QStringLiteral("haptic"));
    // Opened directly while the first sheet is still pending. The tab is clamped the same way, but
    // the haptic count stays at 1.
    f.sheets->openFahrasSheet(tab);
    QCOMPARE(f.shown.last().tab, opened);
    QCOMPARE(f.steps.count(QStringLiteral("haptic")), 1);
}

// For each kind the factor falls as the window grows, for example 0.84, 0.78 and 0.74 for the
// settings. The rows fix values at sample windows, not the sizes where one value gives way to the
// next.
void TestReaderSheets::theHeightFactorsFollowTheWindow_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QSizeF>("window");
    QTest::addColumn<double>("factor");
    QTest::newRow("settings short") << int(ReaderSheets::Settings) << QSizeF(500, 680) << 0.84;
    QTest::newRow("settings medium") << int(ReaderSheets::Settings) << QSizeF(700, 800) << 0.78;
    QTest::newRow("settings tall") << int(ReaderSheets::Settings) << QSizeF(900, 1100) << 0.74;
    QTest::newRow("downloads short") << int(ReaderSheets::Downloads) << QSizeF(500, 680) << 0.92;
    QTest::newRow("downloads medium") << int(ReaderSheets::Downloads) << QSizeF(700, 800) << 0.86;
    QTest::newRow("downloads tall") << int(ReaderSheets::Downloads) << QSizeF(900, 1100) << 0.82;
    QTest::newRow("index short") << int(ReaderSheets::Fahras) << QSizeF(500, 680) << 0.95;
    QTest::newRow("index medium") << int(ReaderSheets::Fahras) << QSizeF(700, 800) << 0.92;
    QTest::newRow("index tall") << int(ReaderSheets::Fahras) << QSizeF(900, 1100) << 0.9;
    // At 400 high the index takes 0.96, more than the 0.95 it gets in the 680 high window.
    QTest::newRow("index, phone landscape") << int(ReaderSheets::Fahras) << QSizeF(800, 400) << 0.96;
}

void TestReaderSheets::theHeightFactorsFollowTheWindow()
{
    QFETCH(int, kind);
    QFETCH(QSizeF, window);
    QFETCH(double, factor);
    SheetsFixture f;
    f.window = window;
    // QCOMPARE compares doubles with a small relative tolerance, so the factors need not match to
    // the last bit.
    QCOMPARE(f.sheets->heightFactor(kind), factor);
}

void TestReaderSheets::theViewShowsTheSheetAndReportsItsEnd()
{
    ReaderSheets::Ports p;
    QStringList steps;
    p.lowerBars = [&steps] {
        steps << QStringLiteral("lower");
        // Each sheet records the same fixed state, controls down and page chrome up, which is why
        // both restores below read "restore 0 1".
        return ReaderSheets::Lowered{false, true};
    };
    p.restoreBars = [&steps](const ReaderSheets::Lowered& was) {
        steps << QStringLiteral("restore %1 %2").arg(was.controlsVisible).arg(was.pageChromeVisible);
    };
    ReaderSheets sheets(std::move(p));
    // The spy must be connected before the first sheet opens, because the signal is emitted during
    // the open call. Its arguments are kind, tab and serial.
    QSignalSpy asked(&sheets, &ReaderSheets::sheetRequested);
    const QFuture<void> index = sheets.openFahrasSheet(7);
    // Opened while the index is still pending, so two brackets overlap and only the serials tell
    // them apart.
    const QFuture<void> settings = sheets.openQuranReaderSettingsSheet();
    QCOMPARE(asked.count(), 2);
    QCOMPARE(asked.at(0).at(0).toInt(), int(ReaderSheets::Fahras));
    QCOMPARE(asked.at(0).at(1).toInt(), 4);
    QCOMPARE(sheets.openSheets(), 2);
    const int indexSerial = asked.at(0).at(2).toInt();
    const int settingsSerial = asked.at(1).at(2).toInt();
    // An unknown serial, or one answered twice, changes nothing.
    sheets.sheetClosed(settingsSerial + 10);
    // A message makes the caller's future fail; the call without one, used for the index below,
    // ends it normally.
    sheets.sheetClosed(settingsSerial, QStringLiteral("the sheet has no window"));
    // The first answer stands: this plain close must not turn the failure into a success.
    sheets.sheetClosed(settingsSerial);
    bool failed = false;
    QVERIFY(SheetsFixture::finished(settings, &failed));
    QVERIFY(failed);
    QVERIFY(!index.isFinished());
    sheets.sheetClosed(indexSerial);
    QVERIFY(SheetsFixture::finished(index, &failed));
    QVERIFY(!failed);
    QCOMPARE(steps, (QStringList{"lower", "lower", "restore 0 1", "restore 0 1"}));
    QCOMPARE(sheets.openSheets(), 0);
    // Counts sheets ever opened, the failed one included, whereas openSheets() goes back to 0.
    QCOMPARE(sheets.sheetsOpened(), 2);
}

void TestReaderSheets::aSheetClosingAfterTheScreenWentRestoresNothing()
{
    SheetsFixture f;
    const QFuture<void> done = f.sheets->openAudioDownloadsSheet();
    // Changed while the sheet is open, so mounted has to be asked again when the sheet ends. The
    // future still finishes, but "restore" is missing from the steps.
    f.mounted = false;
    f.closeSheet();
    QVERIFY(SheetsFixture::finished(done));
    QCOMPARE(f.steps, (QStringList{"pause", "lower", "show"}));

    // Disposed while the view still shows it: the caller is let go.
    ReaderSheets sheets(ReaderSheets::Ports{});
    QSignalSpy asked(&sheets, &ReaderSheets::sheetRequested);
    const QFuture<void> waiting = sheets.openQuranReaderSettingsSheet();
    QCOMPARE(asked.count(), 1);
    sheets.dispose();
    // Only the end of the wait matters here; without the second argument a ReaderSheetFailed would
    // be accepted too.
    QVERIFY(SheetsFixture::finished(waiting));
    // After dispose() an open call returns a finished future and asks the view for nothing, so the
    // count stays at 1.
    QVERIFY(sheets.openQuranReaderSettingsSheet().isFinished());
    QCOMPARE(asked.count(), 1);
}

void TestReaderSheets::theBookmarksSheetReusesTheBracket()
{
    SheetsFixture f;
    f.controlsVisible = false;
    f.pageChromeVisible = true;
    // The caller holds the recorded state between the two halves and must hand the same value
    // back. The pause belongs to this half.
    const ReaderSheets::Lowered was = f.sheets->lowerForSheet();
    QVERIFY(!was.controlsVisible && was.pageChromeVisible);
    QVERIFY(!f.pageChromeVisible);
    f.sheets->restoreAfterSheet(was);
    QVERIFY(f.pageChromeVisible && !f.controlsVisible);
    QCOMPARE(f.steps, (QStringList{"pause", "lower", "restore"}));
    f.mounted = false;
    // Would raise the controls if it were applied; with the screen unmounted they stay down.
    f.sheets->restoreAfterSheet({true, false});
    QVERIFY(!f.controlsVisible);
}

void TestReaderSheets::theDownloadControllerStaysTheRegistrys()
{
    // Without a parent, an object returned from an invokable method becomes the script engine's
    // property by default, to be deleted on collection. The unique_ptr here would then delete it a
    // second time.
    auto controller = std::make_unique<QObject>();
    QPointer<QObject> watched = controller.get();
    ReaderSheets::Ports p;
    p.downloadController = [&controller] { return controller.get(); };
    ReaderSheets sheets(std::move(p));
    {
        QJSEngine engine;
        // The object is on the stack and has no parent, so newQObject() would otherwise let the
        // engine delete it.
        QJSEngine::setObjectOwnership(&sheets, QJSEngine::CppOwnership);
        engine.globalObject().setProperty(QStringLiteral("sheets"), engine.newQObject(&sheets));
        const QJSValue handed = engine.evaluate(QStringLiteral("sheets.downloadController()"));
        QVERIFY(!handed.isError());
        QCOMPARE(handed.toQObject(), controller.get());
        engine.collectGarbage();
    }
    // The engine may delete through deleteLater(), which takes effect only when such events are
    // delivered. Flushing them here makes a wrongly taken controller vanish before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(watched);
}

// Supplies main() with an application object, which the event loop waits need. The moc include
// after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestReaderSheets)
#include "tst_reader_sheets.moc"
