/*
 * Exercises the state behind the ayah mark sheet and the sheet's own entry point against real
 * stores: in-memory ones for success and one that cannot open for failure. A test builds a store,
 * wraps it in a Sheet that records toasts, opens the state, acts on it, then checks signals,
 * toasts and what a fresh read of the store returns. Writes finish asynchronously, so results are
 * awaited with the event loop running. The last two tests reach the store through the shared
 * instance instead, which they install first and clear at the end.
 */
#include "core/platform/haptics.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/study/bookmarks_notes/ayah_mark_sheet.h"
#include "features/study/bookmarks_notes/mark_sheet_state.h"

#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// A store over a path that is a folder: every open, so every read and write, fails.
std::unique_ptr<QuranNotesRepository> failingStore(const QTemporaryDir& dir)
{
    // The folder has to outlive the store: QTemporaryDir deletes it on destruction, and the path
    // would then no longer be a folder that blocks opening.
    return std::make_unique<QuranNotesRepository>(dir.path());
}

// Holds a reference to the store, so the store must be declared before the Sheet. The toast
// callback captures this, so a Sheet must stay where it was built and not be copied or moved.
struct Sheet
{
    explicit Sheet(QuranNotesRepository& store)
        : state(MarkSheetState::Ports{[&store]() -> QuranNotesRepository& { return store; },
                                      [this](QQuickItem*, const ToastRequest& r) { toasts << r.message; }})
    {
    }
    // Declared before state so that it is built first and destroyed last; the toast callback can
    // then append at any point in the state's life.
    QStringList toasts;
    MarkSheetState state;
};

// Waits with the event loop running, so work queued to this thread can complete the future. After
// a timeout it only warns, and result() then blocks until the future finishes. A stored exception
// is rethrown from result().
template <class T>
T settled(QFuture<T> future)
{
    if (!QTest::qWaitFor([&] { return future.isFinished(); }))
        qWarning("the future did not finish");
    return future.result();
}

} // namespace

class TestMarkSheetState : public QObject
{
    Q_OBJECT

private slots:
    void opensFromTheStoredMark_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<int>("storedColour");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("saveLabel");
        QTest::newRow("no mark: gold, no note, a save") << false << 0 << 0 << QString() << u"حفظ العلامة"_s;
        QTest::newRow("a mark: its colour and note, an update") << true << 3 << 3 << u"نص"_s << u"تحديث"_s;
        // The palette's last index is 5, so a stored 9 opens as 5. A pick outside the range is
        // ignored instead of clamped, as the next test shows.
        QTest::newRow("a stored colour past the palette: the last swatch") << true << 9 << 5 << u"نص"_s << u"تحديث"_s;
    }
    void opensFromTheStoredMark()
    {
        QFETCH(bool, marked);
        QFETCH(int, storedColour);
        QuranNotesRepository store(u":memory:"_s);
        Sheet sheet(store);
        std::optional<AyahMark> mark;
        if (marked)
            mark = AyahMark{2, 255, u"نص"_s, storedColour, 5};
        // Through the request a QML sheet takes.
        sheet.state.openFrom(MarkSheetState::requestOf(2, 255, u"سورة البقرة · الآية ٢٥٥"_s, u"ٱللَّهُ"_s, mark));
        QCOMPARE(sheet.state.hasMark(), marked);
        QTEST(sheet.state.colour(), "colour");
        QTEST(sheet.state.note(), "note");
        QTEST(sheet.state.saveLabel(), "saveLabel");
        QCOMPARE(sheet.state.title(), u"سورة البقرة · الآية ٢٥٥"_s);
        // Looked up with the state's own colour, so the row that stores 9 compares against palette
        // entry 5.
        QCOMPARE(sheet.state.solid(), QColor::fromRgba(AyahMarkPalette::at(sheet.state.colour()).solid));
    }

    void pickingKeepsOneColourChosen()
    {
        QuranNotesRepository store(u":memory:"_s);
        Sheet sheet(store);
        QList<HapticKind> haptics;
        // The sink is global and captures a local list by reference. It is cleared before the
        // first comparison because a failing QCOMPARE returns at once and would leave the sink
        // pointing at a dead list.
        Haptics::setSink([&](HapticKind k) { haptics << k; });
        sheet.state.open(1, 1, {}, {}, std::nullopt);
        // Created after open(), so only the picks are counted. The sheet opened without a mark on
        // colour 0, which makes pick(2) a real change.
        QSignalSpy changed(&sheet.state, &MarkSheetState::colourChanged);
        sheet.state.pick(2);
        sheet.state.pick(2); // the chosen swatch again stays chosen
        sheet.state.pick(6); // no such swatch
        sheet.state.pick(-1);
        Haptics::setSink({});
        QCOMPARE(sheet.state.colour(), 2);
        QCOMPARE(changed.count(), 1);
        // Both picks of 2 give a haptic but only the first changes the colour; 6 and -1 give
        // neither. Hence two haptics and one change signal.
        QCOMPARE(haptics, (QList<HapticKind>{HapticKind::SelectionClick, HapticKind::SelectionClick}));
    }

    void savesTheColourAndATrimmedNote_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Whitespace alone trims down to an empty note, and the mark is still written with its
        // colour.
        QTest::newRow("blank note: empty, the mark kept") << u"  \n \t"_s << QString();
        QTest::newRow("a note: trimmed") << u"  للمراجعة\n"_s << u"للمراجعة"_s;
    }
    void savesTheColourAndATrimmedNote()
    {
        QFETCH(QString, typed);
        QuranNotesRepository store(u":memory:"_s);
        Sheet sheet(store);
        sheet.state.open(2, 255, {}, {}, std::nullopt);
        sheet.state.pick(1);
        sheet.state.setNote(typed);
        QSignalSpy finished(&sheet.state, &MarkSheetState::finished);
        QSignalSpy revision(&store, &QuranNotesRepository::revisionChanged);
        sheet.state.save();
        // Busy is set before save() returns, while finished arrives only once the event loop runs
        // in the next check.
        QVERIFY(sheet.state.busy());
        QTRY_COMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        // One save raises the store's revision exactly once, and it has already done so by the
        // time finished is seen.
        QCOMPARE(revision.count(), 1);
        // Reads back through the store, not the state, to show that the values were written.
        const std::optional<AyahMark> saved = settled(store.getMark(2, 255));
        QVERIFY(saved);
        QCOMPARE(saved->colour, 1);
        QTEST(saved->note, "stored");
    }

    void aFailedWriteKeepsTheSheetAndSaysSo_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("toast");
        QTest::newRow("save") << false << u"تعذّر حفظ العلامة"_s;
        QTest::newRow("delete") << true << u"تعذّر حذف العلامة"_s;
    }
    void aFailedWriteKeepsTheSheetAndSaysSo()
    {
        QFETCH(bool, deleting);
        QTemporaryDir dir;
        auto store = failingStore(dir);
        Sheet sheet(*store);
        // The mark is handed in directly because this store cannot supply one; with it the sheet
        // opens as an update, so there is something to delete.
        sheet.state.open(2, 255, {}, {}, AyahMark{2, 255, {}, 0, 1});
        QSignalSpy finished(&sheet.state, &MarkSheetState::finished);
        deleting ? sheet.state.remove() : sheet.state.save();
        QTRY_COMPARE(sheet.toasts.size(), 1);
        QTEST(sheet.toasts.first(), "toast");
        // By the time the toast appears the state is idle again, and finished stays silent so that
        // the sheet remains open.
        QVERIFY(!sheet.state.busy());
        QCOMPARE(finished.count(), 0);
        // A retry runs again (and fails again).
        deleting ? sheet.state.remove() : sheet.state.save();
        // A second toast shows that the repeated call was not swallowed after the first failure.
        QTRY_COMPARE(sheet.toasts.size(), 2);
    }

    void deletesTheMark()
    {
        QuranNotesRepository store(u":memory:"_s);
        // Waits for the write so that the read below is sure to find the mark.
        store.saveMark(2, 255, 4, u"نص"_s).waitForFinished();
        Sheet sheet(store);
        sheet.state.open(2, 255, {}, {}, settled(store.getMark(2, 255)));
        QSignalSpy finished(&sheet.state, &MarkSheetState::finished);
        sheet.state.remove();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!settled(store.getMark(2, 255)));
    }

    void theSheetFailsWhenTheMarkCannotBeRead()
    {
        QTemporaryDir dir;
        QuranNotesRepository::installSharedForTesting(failingStore(dir));
        QQuickItem context;
        QFuture<bool> shown = AyahMarkSheet::show(&context, 2, 255, {}, {});
        // Waits without settled(), whose result() call would rethrow the read error outside the
        // macro that expects it.
        QTRY_VERIFY(shown.isFinished());
        QVERIFY_THROWS_EXCEPTION(std::exception, shown.result());
        QuranNotesRepository::installSharedForTesting(nullptr);
    }

    void theSheetAnswersFalseWithoutAWindow()
    {
        QuranNotesRepository::installSharedForTesting(std::make_unique<QuranNotesRepository>(u":memory:"_s));
        QFuture<bool> noContext = AyahMarkSheet::show(nullptr, 2, 255, {}, {});
        QCOMPARE(settled(noContext), false);
        auto gone = std::make_unique<QQuickItem>();
        QFuture<bool> shown = AyahMarkSheet::show(gone.get(), 2, 255, {}, {});
        // No event loop turn comes between show() and this reset, so anything show() queued to
        // this thread runs after the item is gone. The answer is false, not an exception.
        gone.reset(); // the view went away before the sheet could open
        QCOMPARE(settled(shown), false);
        QuranNotesRepository::installSharedForTesting(nullptr);
    }
};

QTEST_MAIN(TestMarkSheetState)
#include "tst_mark_sheet_state.moc"
