// The ayah actions of a leaf over a selection on a sample page: saving ayahs (their order,
// their page, a failing preference store, two quick toggles), copying, sharing with an
// anchor off screen, quick marks that keep the note, the range and the recitation check.

#include "core/share/system_share.h"
#include "core/prefs/preference_store.h"
#include "data/bookmarks/ayah_bookmark_store.h"
#include "data/bookmarks/page_bookmark_store.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/ayah_range.h"
#include "features/quran/reader/leaf_ayah_actions.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/reader_selection.h"
#include "features/quran/share/mushaf_export_service.h"
#include "features/quran/share/share_texts.h"
#include "features/quran/reader/tests/sample_pages.h"

#include <QtCore/QScopeGuard>
#include <QtTest/QTest>

using namespace sq;
using namespace sq::testing;

namespace {

// Waits for the future, then runs the event loop once more, so that continuations queued on this
// thread have run before the caller checks their effects. A timeout fails the test, but QVERIFY
// returns only from this helper: the caller goes on to its next line.
template <class F>
void settle(const F& future)
{
    QVERIFY(QTest::qWaitFor([&] { return future.isFinished(); }));
    QCoreApplication::processEvents();
}

// A leaf's selection and actions over a sample page, with stores of its own.
struct Fixture
{
    // The leaf gets this list by reference through the regions port, so the list must stay in
    // place as long as the selection lives.
    QList<LibyanAyahRegion> regions;
    // One store holds both the saved ayahs and the saved pages, each under its own key.
    MemoryPreferenceStore prefs;
    // Read when the bookmark store asks for its preferences, so a test can seed its data first and
    // turn the failure on afterwards. It touches the ayah bookmarks only: the page bookmarks still
    // get a working store.
    bool prefsFail = false;
    AyahBookmarkStore bookmarks{[this] {
        if (prefsFail)
            return QtFuture::makeExceptionalFuture<PreferenceStore*>(
                std::make_exception_ptr(AyahBookmarkError(QStringLiteral("preferences unreadable"))));
        return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs);
    }};
    QuranNotesRepository notes{QStringLiteral(":memory:")};
    AyahRangeSelection picks;
    // What the leaf last asked to highlight, emptied by its clearHighlight port. It is kept apart
    // from the selection because a range can begin with the highlight still on and the selection
    // over.
    std::optional<LibyanAyahRegion> highlighted;
    // Messages from the screen's toast port and from the actions' toast port, in one list in the
    // order they came.
    QStringList toasts;
    QStringList clipboard;
    // The order of these members matters: they are destroyed from the last to the first, so the
    // actions go before the selection they hold a raw pointer to, and the selection before the
    // screen its selectionChanged port calls.
    std::unique_ptr<ReaderSelection> screen;
    std::unique_ptr<LeafSelection> selection;
    // The ports the actions were built with, kept so that a test can copy them, replace a few and
    // build other actions over the same selection.
    LeafAyahActions::Ports actionPortsKept;
    std::unique_ptr<LeafAyahActions> actions;
    std::optional<QRectF> window = QRectF(0, 0, 800, 1000);
    // The share menu's answer, and the anchors it was opened at.
    std::optional<ShareChoice> menuAnswer = ShareChoice::Text;
    // One entry for each time the menu was opened, also when its answer is none. An empty entry
    // means that it was opened without an anchor.
    QList<std::optional<QRectF>> menuAnchors;
    // The mark sheet's answer (none: the mark could not be read), what it was opened with, and
    // the page marks the screen loaded.
    std::optional<bool> sheetAnswer = false;
    // One line for each opening, as "surah:ayah title | text", written before the answer is given,
    // so a sheet that fails is counted too.
    QStringList sheets;
    int markLoads = 0;

    // Builds the screen, then the selection, then the actions, as each needs the one before. The
    // clipboard port and the shared page store are installed for the whole process, so only one
    // Fixture may be alive at a time: a second would take over both, and the first to go would
    // remove them.
    explicit Fixture(SamplePages& sample, int page = 42)
        : regions(sample.regions(page))
    {
        PageBookmarkStore::installSharedForTesting(std::make_unique<PageBookmarkStore>(
            [this] { return QtFuture::makeReadyFuture<PreferenceStore*>(&prefs); }));
        ClipboardPort::install([this](const QString& text) { clipboard << text; });
        ReaderSelection::Ports screenPorts;
        screenPorts.toast = [this](const ToastRequest& t) { toasts << t.message; };
        // Answers with no marks at all: the tests count the loads and do not look at what was
        // loaded.
        screenPorts.loadMarks = [this] {
            ++markLoads;
            return QtFuture::makeReadyFuture(QHash<QString, AyahMark>());
        };
        screen = std::make_unique<ReaderSelection>(screenPorts);

        LeafSelection::Ports ports;
        ports.page = [page] { return page; };
        ports.regions = [this]() -> const QList<LibyanAyahRegion>& { return regions; };
        // The page fills the whole 600 by 900 leaf, which is smaller than the 800 by 1000 window.
        // The share test relies on the selected ayah's place lying inside that window.
        ports.imageRect = [] { return QRectF(0, 0, 600, 900); };
        ports.size = [] { return QSizeF(600, 900); };
        // A touch finds no ayah here; the tests select by surah and ayah through select().
        ports.hitTest = [](int, QPointF) { return QtFuture::makeReadyFuture(std::optional<LibyanAyahRegion>()); };
        // Every ayah has the same text, ending in the number ٢٥٥ whatever ayah was asked for. The
        // copy test expects the message without that number.
        ports.verse = [](int surah, int ayah) {
            return QtFuture::makeReadyFuture(std::optional(VerseModel{surah, ayah, u"نص الآية ٢٥٥"_qs, std::nullopt}));
        };
        ports.highlight = [this](const LibyanAyahRegion& r) { highlighted = r; };
        ports.clearHighlight = [this] { highlighted.reset(); };
        ports.range = [this] { return &picks; };
        // Keeps the screen's tray in step with the leaf: a selection that starts or ends here is
        // what pageTrayOpen() answers from in the tests below.
        ports.selectionChanged = [this, page](bool active) { screen->selectionChanged(page, active); };
        selection = std::make_unique<LeafSelection>(ports);

        // Filled through a reference, so the kept ports and those given to the actions are the
        // same set. ayahSubject and shareCard stay unset; the picture tests depend on that or set
        // them themselves.
        LeafAyahActions::Ports& actionPorts = actionPortsKept;
        actionPorts.page = [page] { return page; };
        actionPorts.surahName = [](int) { return u"البقرة"_qs; };
        actionPorts.screen = [this] { return screen.get(); };
        actionPorts.bookmarks = [this]() -> AyahBookmarkStore& { return bookmarks; };
        actionPorts.notes = [this]() -> QuranNotesRepository& { return notes; };
        actionPorts.toast = [this](const ToastRequest& t) { toasts << t.message; };
        actionPorts.windowRect = [this] { return window; };
        actionPorts.chooseShare = [this](QQuickItem*, std::optional<QRectF> anchor) {
            menuAnchors.append(anchor);
            return QtFuture::makeReadyFuture(menuAnswer);
        };
        actionPorts.markSheet = [this](QQuickItem*, int surah, int ayah, const QString& title, const QString& text) {
            sheets << u"%1:%2 "_qs.arg(surah).arg(ayah) + title + u" | "_qs + text;
            // No answer stands for a mark that could not be read, given as a failed future and not
            // as a false one, which would mean a sheet dismissed without a change.
            if (!sheetAnswer)
                return QtFuture::makeExceptionalFuture<bool>(std::make_exception_ptr(std::runtime_error("unreadable")));
            return QtFuture::makeReadyFuture(*sheetAnswer);
        };
        actions = std::make_unique<LeafAyahActions>(selection.get(), actionPorts);
    }
    // Both the clipboard function and the shared page store hold this fixture's address, so they
    // are taken out before its members go. Left in place, the next copy or page save would reach a
    // destroyed object.
    ~Fixture()
    {
        ClipboardPort::install({});
        PageBookmarkStore::installSharedForTesting(nullptr);
    }

    // Selects an ayah that must be on the fixture's page. The verse text comes through a future,
    // so the selection is waited for until it is active on this ayah; actions called earlier could
    // find none or the previous one.
    void select(int surah, int ayah)
    {
        const auto region = selection->regionFor(surah, ayah);
        QVERIFY(region);
        selection->selectAyahByKey(*region);
        QVERIFY(QTest::qWaitFor([&] { return selection->active() && selection->ayah() == ayah; }));
    }
    // Reads the preferences themselves and not the bookmark store's own set, so a test can tell
    // what was written from what is only in memory. A key that was never written reads as an empty
    // list.
    QStringList storedAyahs() const
    {
        return prefs.getStringList(QString::fromLatin1(AyahBookmarkStore::kKey)).value_or(QStringList());
    }
    QStringList storedPages() const
    {
        return prefs.getStringList(QString::fromLatin1(PageBookmarkStore::kKey)).value_or(QStringList());
    }
};

} // namespace

// The sample pages are loaded once and shared by the tests, while each test builds its own Fixture
// and so starts with empty stores, no selection and no toasts.
class TestLeafAyahActions : public QObject
{
    Q_OBJECT

    SamplePages m_sample;

private slots:
    // A skip here skips every test of the class, so none of them has to check that the sample
    // pages are there.
    void initTestCase()
    {
        if (!m_sample.load())
            QSKIP("sample assets not built: scripts/test builds them and sets SQ_SAMPLE_ASSET_DIR");
    }

    // The ids are stored in text order, not mushaf order: "10:5" comes before "2:3" because "1"
    // sorts before "2", although surah 2 is the earlier one. The expected list is sorted the same
    // way.
    void savingAyahsSortsAsTextAndSavesThePage()
    {
        Fixture f(m_sample);
        // 2:3 is on this page; 10:5 is stored as another leaf would have saved it.
        f.prefs.setStringList(QString::fromLatin1(AyahBookmarkStore::kKey), {u"10:5"_qs});
        const LibyanAyahRegion first = f.regions.first();
        f.select(first.surah, first.ayah);
        settle(f.actions->bookmarkSelectedAyah());
        QStringList expected{u"10:5"_qs, AyahBookmarkStore::idOf(first.surah, first.ayah)};
        std::sort(expected.begin(), expected.end());
        QCOMPARE(f.storedAyahs(), expected);
        QVERIFY(f.actions->selectedSaved());
        QVERIFY(f.bookmarks.ids().contains(AyahBookmarkStore::idOf(first.surah, first.ayah)));
        // The page is waited for on its own, so the test does not depend on the ayah's future also
        // covering the page's save.
        QVERIFY(QTest::qWaitFor([&] { return f.storedPages() == QStringList{u"42"_qs}; }));
        QCOMPARE(f.toasts.last(), LeafAyahActions::savedToast());
        // Removing the ayah leaves its page saved.
        settle(f.actions->bookmarkSelectedAyah());
        QCOMPARE(f.storedAyahs(), QStringList{u"10:5"_qs});
        QCOMPARE(f.toasts.last(), LeafAyahActions::removedToast());
        QCOMPARE(f.storedPages(), QStringList{u"42"_qs});
        QVERIFY(!f.actions->selectedSaved());
    }

    // The second save is asked for before the first is settled. A save that wrote back a list read
    // too early would drop the other ayah and leave one id in place of two.
    void twoQuickSavesOfDifferentAyahsBothLand()
    {
        Fixture f(m_sample);
        const LibyanAyahRegion a = f.regions.at(0);
        const LibyanAyahRegion b = f.regions.at(1);
        f.select(a.surah, a.ayah);
        QFuture<void> first = f.actions->bookmarkSelectedAyah();
        f.select(b.surah, b.ayah);
        QFuture<void> second = f.actions->bookmarkSelectedAyah();
        settle(first);
        settle(second);
        QCOMPARE(f.storedAyahs().size(), 2);
    }

    // With the store failing, the toggle must leave no trace: not in the preferences, in the
    // store's set, in the leaf's saved value or in a toast. The page store would still work, so
    // its empty list shows that the page is not saved when its ayah could not be.
    void failingStoreKeepsEverythingAndShowsNoToast()
    {
        Fixture f(m_sample);
        f.prefs.setStringList(QString::fromLatin1(AyahBookmarkStore::kKey), {u"1:1"_qs});
        // The earlier bookmark is put in three places: the preferences, the store's set and, by
        // adoptSaved(), the actions. All of it comes before prefsFail is set, so that the checks
        // compare with a filled state and not an empty one.
        f.bookmarks.applyToggle(u"1:1"_qs, true);
        f.actions->adoptSaved();
        f.prefsFail = true;
        const LibyanAyahRegion first = f.regions.first();
        f.select(first.surah, first.ayah);
        const QVariantList before = f.actions->savedAyahsValue();
        settle(f.actions->bookmarkSelectedAyah());
        QCOMPARE(f.storedAyahs(), QStringList{u"1:1"_qs});
        QCOMPARE(f.bookmarks.ids(), QSet<QString>{u"1:1"_qs});
        QCOMPARE(f.actions->savedAyahsValue(), before);
        QVERIFY(f.toasts.isEmpty());
        QVERIFY(f.storedPages().isEmpty());
    }

    void copyPutsTheMessageOnTheClipboard()
    {
        Fixture f(m_sample);
        const LibyanAyahRegion first = f.regions.first();
        f.select(first.surah, first.ayah);
        f.actions->copySelectedAyah();
        QCOMPARE(f.clipboard.size(), 1);
        // The message's first line is the ayah between its brackets with the surah's name and
        // number, and its last line is the download link.
        const QStringList lines = f.clipboard.first().split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("﴿نص الآية﴾ [البقرة: %1]").arg(first.ayah));
        QCOMPARE(lines.last(), ShareLinks().downloadLink());
        QCOMPARE(f.toasts, QStringList{LeafAyahActions::copiedToast()});
    }

    void shareOriginIsClippedToTheWindow_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<QPointF>("offset");
        QTest::addColumn<QRectF>("origin"); // empty: none
        // The offset is added to the anchor first, and the result is then cut to the window. Here
        // 100 + 10 and 100 + 20 give (110, 120). In the next row the anchor runs from 700 to 900
        // and is cut at 800, leaving a width of 100. In the last its top is at 2100, below the
        // window's 1000, so nothing is left.
        QTest::newRow("inside") << QRectF(100, 100, 200, 40) << QPointF(10, 20) << QRectF(110, 120, 200, 40);
        QTest::newRow("cut at the edge") << QRectF(700, 100, 200, 40) << QPointF() << QRectF(700, 100, 100, 40);
        QTest::newRow("off screen: no anchor") << QRectF(100, 100, 200, 40) << QPointF(0, 2000) << QRectF();
    }
    void shareOriginIsClippedToTheWindow()
    {
        QFETCH(QRectF, anchor);
        QFETCH(QPointF, offset);
        QFETCH(QRectF, origin);
        const auto got = LeafAyahActions::shareOrigin(anchor, offset, QRectF(0, 0, 800, 1000));
        // No origin is turned into an empty rectangle, which is how the last row states it.
        QCOMPARE(got.value_or(QRectF()), origin);
    }

    void shareSendsTheAyahsLink_data()
    {
        QTest::addColumn<QRectF>("control"); // empty: the ayah's own place
        QTest::addColumn<bool>("chosen");    // the menu answers the text share, else closes
        QTest::addColumn<bool>("fails");     // the share fails
        QTest::newRow("from the ayah") << QRectF() << true << false;
        QTest::newRow("from the tray's button") << QRectF(500, 860, 44, 44) << true << false;
        QTest::newRow("the menu closed") << QRectF() << false << false;
        QTest::newRow("the share fails") << QRectF() << true << true;
    }
    void shareSendsTheAyahsLink()
    {
        QFETCH(QRectF, control);
        QFETCH(bool, chosen);
        QFETCH(bool, fails);
        Fixture f(m_sample);
        // install() takes ownership, and the raw pointer is kept to read what was sent. It is
        // valid until the guard below puts the default back at the end of the test.
        auto* recorded = new RecordingSystemShare;
        if (fails)
            recorded->failWith = QStringLiteral("no share");
        SystemShare::install(std::unique_ptr<SystemShare>(recorded));
        const auto restore = qScopeGuard([] { SystemShare::install(nullptr); });
        f.menuAnswer = chosen ? std::optional(ShareChoice::Text) : std::nullopt;
        const LibyanAyahRegion first = f.regions.first();
        f.select(first.surah, first.ayah);
        // Without a choice the action asks the menu; the picture tests pass the choice and the
        // menu is not opened.
        settle(f.actions->shareSelectedAyah(std::nullopt, control.isEmpty() ? std::nullopt : std::optional(control)));
        // The menu grows from the control, else from the ayah inside the window.
        QCOMPARE(f.menuAnchors.size(), 1);
        QVERIFY(f.menuAnchors.first());
        if (!control.isEmpty())
            QCOMPARE(*f.menuAnchors.first(), control);
        else
            QVERIFY(f.window->contains(*f.menuAnchors.first()));
        // A closed menu and a failed share both leave nothing recorded, and in both cases the
        // toast about the copied text must be absent.
        QCOMPARE(recorded->texts.size(), chosen && !fails ? 1 : 0);
        QCOMPARE(f.toasts.contains(LeafAyahActions::textCopiedToast()), chosen && !fails);
        if (recorded->texts.isEmpty())
            return;
        const RecordingSystemShare::TextShare sent = recorded->texts.first();
        QCOMPARE(sent.text.split(u'\n').last(), ShareLinks().ayahLink(first.surah, first.ayah));
        QCOMPARE(sent.subject, u"البقرة"_qs);
        // The system's share sheet is anchored where the menu was, so both grow from the same
        // place.
        QCOMPARE(sent.anchor, f.menuAnchors.first());
    }

    // The fixture has no port to make the card's subject or to share it, so the picture cannot be
    // made and the action must say so. The choice is given, hence no menu.
    void thePictureSaysWhenItFails()
    {
        Fixture f(m_sample);
        const LibyanAyahRegion first = f.regions.first();
        f.select(first.surah, first.ayah);
        settle(f.actions->shareSelectedAyah(ShareChoice::Image));
        QCOMPARE(f.toasts.last(), LeafAyahActions::cardFailedToast());
        QVERIFY(f.menuAnchors.isEmpty());
    }

    // The picture's subject is asked for with the card's caption, and the card shared with
    // the ayah's message under "<surah>-<ayah>", through the studio only when it was chosen.
    void thePictureIsSharedWithItsCaptionAndName_data()
    {
        QTest::addColumn<int>("choice");
        QTest::addColumn<bool>("studio");
        QTest::newRow("the picture") << int(ShareChoice::Image) << false;
        QTest::newRow("the studio") << int(ShareChoice::Studio) << true;
    }
    void thePictureIsSharedWithItsCaptionAndName()
    {
        QFETCH(int, choice);
        QFETCH(bool, studio);
        Fixture f(m_sample);
        QStringList asked;
        QList<std::tuple<bool, QString, QString, MushafCardSubjectPtr>> shared;
        auto subject = std::make_shared<MushafCardSubject>();
        // Starts from the fixture's ports, so the toasts and the selection stay the same, and sets
        // only the two that the picture needs.
        LeafAyahActions::Ports ports = f.actionPortsKept;
        ports.ayahSubject = [&asked, subject](int surah, int ayah, const QString& caption) {
            asked << u"%1:%2 "_qs.arg(surah).arg(ayah) + caption;
            return QtFuture::makeReadyFuture(MushafCardSubjectPtr(subject));
        };
        ports.shareCard = [&shared](QQuickItem*, std::optional<QRectF>, bool studio, const QString& text,
                                    const QString& base, MushafCardSubjectPtr subject) {
            shared.append({studio, text, base, subject});
            return QtFuture::makeReadyFuture();
        };
        // Replaces the fixture's actions before the ayah is selected. The new ones are built over
        // the same selection, which must outlive them too.
        f.actions = std::make_unique<LeafAyahActions>(f.selection.get(), ports);
        const LibyanAyahRegion first = f.regions.first();
        f.select(first.surah, first.ayah);
        settle(f.actions->shareSelectedAyah(ShareChoice(choice)));
        QCOMPARE(asked, QStringList{u"%1:%2 "_qs.arg(first.surah).arg(first.ayah)
                                    + MushafExportService::ayahCardCaption(u"البقرة"_qs, first.ayah)});
        QCOMPARE(shared.size(), 1);
        QCOMPARE(std::get<0>(shared.first()), studio);
        // The card's text opens with the ayah's bracket, as the copied message does.
        QCOMPARE(std::get<1>(shared.first()).split(u'\n').first().startsWith(u"﴿"_qs), true);
        QCOMPARE(std::get<2>(shared.first()), u"البقرة-%1"_qs.arg(first.ayah));
        // Compares pointers: the subject that was asked for is the very one handed to the share,
        // not another built on the way.
        QCOMPARE(std::get<3>(shared.first()), MushafCardSubjectPtr(subject));
        QVERIFY(f.toasts.isEmpty());
    }

    // The mark is first saved with colour 1 and a note, then quick-marked with 4. The colour must
    // change and the note stay; a quick mark that wrote the colour alone would erase it.
    void quickMarkKeepsTheNote()
    {
        Fixture f(m_sample);
        const LibyanAyahRegion first = f.regions.first();
        settle(f.notes.saveMark(first.surah, first.ayah, 1, u"ملاحظة"_qs));
        f.select(first.surah, first.ayah);
        settle(f.actions->quickMarkSelectedAyah(4));
        QFuture<std::optional<AyahMark>> mark = f.notes.getMark(first.surah, first.ayah);
        settle(mark);
        QCOMPARE(mark.result()->colour, 4);
        QCOMPARE(mark.result()->note, u"ملاحظة"_qs);
        QVERIFY(f.toasts.isEmpty());
    }

    // The answer has three states: false for a sheet dismissed, true for a mark changed, and none
    // for a mark that could not be read. Only a change loads the page's marks again, and only the
    // unreadable mark shows a toast.
    void theMarkSheetReloadsOnAChangeAndSaysWhenItCannotOpen_data()
    {
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::addColumn<int>("loads");
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("dismissed") << std::optional(false) << 0 << QStringList{};
        QTest::newRow("changed: the page marks load") << std::optional(true) << 1 << QStringList{};
        QTest::newRow("the mark unreadable: said") << std::optional<bool>() << 0 << QStringList{u"تعذّر فتح العلامة"_qs};
    }
    void theMarkSheetReloadsOnAChangeAndSaysWhenItCannotOpen()
    {
        QFETCH(std::optional<bool>, answer);
        Fixture f(m_sample);
        const LibyanAyahRegion first = f.regions.first();
        f.select(first.surah, first.ayah);
        f.sheetAnswer = answer;
        // Loads are counted from here, so any made while the fixture was built or the ayah
        // selected do not count as the sheet's.
        const int loadsBefore = f.markLoads;
        f.toasts.clear();
        settle(f.actions->markSelectedAyah());
        // The sheet of the selected ayah, titled "سورة <name> · الآية <n>".
        QCOMPARE(f.sheets.size(), 1);
        QVERIFY2(f.sheets.first().startsWith(u"%1:%2 سورة "_qs.arg(first.surah).arg(first.ayah)), qPrintable(f.sheets.first()));
        QVERIFY(f.sheets.first().contains(u" · الآية %1 | "_qs.arg(first.ayah)));
        // QTEST compares with the data column of the given name, so these two need no QFETCH.
        QTEST(f.markLoads - loadsBefore, "loads");
        QTEST(f.toasts, "toasts");
        // The selection ends whatever the sheet answered, also when it could not open.
        QVERIFY(!f.selection->active());
    }

    // The selected ayah becomes the range's anchor and the selection ends, which closes the tray.
    // The highlight must outlast the selection, since it shows where the range starts while the
    // other end is being picked.
    void beginRangeKeepsTheHighlight()
    {
        Fixture f(m_sample);
        const LibyanAyahRegion first = f.regions.first();
        f.select(first.surah, first.ayah);
        f.actions->beginRangeFromSelection();
        QVERIFY(f.picks.isArming());
        QCOMPARE(f.picks.anchor()->ayah, first.ayah);
        QVERIFY(!f.selection->active());
        QVERIFY(f.highlighted);
        QCOMPARE(f.toasts, QStringList{LeafAyahActions::rangeToast()});
        QVERIFY(!f.screen->pageTrayOpen());
    }

    // Selecting opens the tray through the selectionChanged port. Reciting must end the selection
    // and leave exactly one toast, from the screen or from the actions, since both write to the
    // same list.
    void reciteDismissesAndSaysItIsUnavailable()
    {
        Fixture f(m_sample);
        const LibyanAyahRegion first = f.regions.first();
        f.select(first.surah, first.ayah);
        QVERIFY(f.screen->pageTrayOpen());
        f.actions->reciteSelectedAyah();
        QVERIFY(!f.selection->active());
        QCOMPARE(f.toasts, QStringList{ReaderSelection::tasmeeUnavailableToast()});
    }
};

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestLeafAyahActions)
#include "tst_leaf_ayah_actions.moc"
