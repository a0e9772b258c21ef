// The reciters tab's arrangement store (layout and order in the preferences), its slot
// geometry, and the reorderable grid's drag on a manual clock with frames stepped by hand.

#include "core/async/clock.h"
#include "core/platform/haptics.h"
#include "core/platform/reduced_motion.h"
#include "core/prefs/preference_store.h"
#include "features/quran_audio/arrangement/reciter_arrangement.h"
#include "features/quran_audio/arrangement/reciter_slot_geometry.h"
#include "features/quran_audio/arrangement/reorderable_reciter_sliver_state.h"

#include <QtCore/QException>
#include <QtCore/QPromise>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <cmath>
#include <limits>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// A preference store handed out when the test says: every ask waits until answered, in the
// order the test chooses; `maxPending` is the most asks that waited at once.
class ScriptedStoreSource
{
public:
    MemoryPreferenceStore store;
    // Shared so that an ask can sit here after the source function has returned. A QPromise
    // destroyed before it is finished cancels its future, so this list is what keeps an unanswered
    // ask alive.
    std::vector<std::shared_ptr<QPromise<PreferenceStore*>>> pending;
    int asks = 0;
    int maxPending = 0;
    // Looked at only when `fails` is false. With both false an ask goes to `pending` and stays
    // there until answerNewest() is called.
    bool answersAtOnce = true;
    bool fails = false;

    // The returned function holds a bare `this`, so the object must outlive the arrangement that
    // asks through it. The tests declare `stores` before `arrangement`, which destroys them in the
    // right order.
    ReciterArrangement::StoreSource source()
    {
        return [this] {
            // Counted before the outcome is chosen, so a failing ask counts too;
            // failedLoadIsReadAgain relies on that when it expects 2.
            ++asks;
            auto promise = std::make_shared<QPromise<PreferenceStore*>>();
            promise->start();
            if (fails) {
                // The exception travels inside the future, so the caller meets it when it takes
                // the result and not at the moment of asking.
                promise->setException(std::make_exception_ptr(QException()));
                promise->finish();
                return promise->future();
            }
            if (answersAtOnce) {
                promise->addResult(&store);
                promise->finish();
                return promise->future();
            }
            pending.push_back(promise);
            maxPending = std::max(maxPending, int(pending.size()));
            return promise->future();
        };
    }
    // Answers the newest ask first (a store answering out of order).
    bool answerNewest()
    {
        // False means that nothing was waiting. The tests loop on this value together with
        // pendingOperations(), since an operation may still be under way between two asks.
        if (pending.empty())
            return false;
        auto promise = pending.back();
        // Taken off the list before it is answered: finishing can run work chained to the future,
        // and that work may ask again and push a new promise. Popping afterwards would drop that
        // new one instead.
        pending.pop_back();
        promise->addResult(&store);
        promise->finish();
        return true;
    }
};

// Runs the event loop until the arrangement has no operation left, for up to 2 seconds. A timeout
// marks the test failed and returns from this helper only, so the calling test still runs its next
// lines.
void settle(ReciterArrangement& arrangement)
{
    QTRY_COMPARE_WITH_TIMEOUT(arrangement.pendingOperations(), 0, 2000);
}

// Takes the first argument of each recorded signal, in the order of emission, so a comparison
// checks both which keys were written and which came first.
QStringList keysWritten(QSignalSpy& spy)
{
    QStringList keys;
    for (const QList<QVariant>& call : spy)
        keys << call.at(0).toString();
    return keys;
}

// The list around the grid, as the test scripts it.
class ScriptedScroll final : public ReorderScrollPort
{
public:
    double now = 0;
    double min = 0;
    double max = 2000;
    double top = 100;
    double bottom = 900;
    // Every jump is logged, even one to the offset already held, so a test can tell "no jump" from
    // "a jump that changed nothing".
    QList<double> jumps;
    bool hasSize() const override { return true; }
    double offset() const override { return now; }
    double minOffset() const override { return min; }
    double maxOffset() const override { return max; }
    double viewportTop() const override { return top; }
    double viewportBottom() const override { return bottom; }
    void jumpTo(double offset) override
    {
        // The offset is taken as given, with no clamp to `min` and `max`; staying inside the
        // extent is up to the grid under test.
        jumps << offset;
        now = offset;
    }
};

// Frames that never fire by themselves: the grid leaves its callback here and GridRig::step()
// calls it. Stopping only clears the flag and keeps the callback, which is why step() looks at
// both.
class ManualFrames final : public FrameTicks
{
public:
    std::function<void()> callback;
    bool on = false;
    void start(std::function<void()> frame) override
    {
        callback = std::move(frame);
        on = true;
    }
    void stop() override { on = false; }
    bool running() const override { return on; }
};

QVariantList rowsOf(const QStringList& ids)
{
    QVariantList rows;
    for (const QString& id : ids)
        rows << QVariantMap{{u"id"_s, id}, {u"name"_s, id}};
    return rows;
}

// A grid of [A..E] (or the given ids) in three columns of 100 × 150 with gaps of 10, at scene
// (20, 200), inside a list scrolled to `scroll.now`; its clock and frames the test's.
struct GridRig
{
    // The grid is given plain pointers to the clock and the scroll, so both are declared before it
    // and destroyed after it.
    ManualClock clock{1'000'000};
    ScriptedScroll scroll;
    // Not owned: the object moves into the grid's ports, and this pointer is kept only to fire and
    // inspect the frames.
    ManualFrames* frames = nullptr;
    ReorderableReciterSliverState grid;
    QList<HapticKind> haptics;

    explicit GridRig(const QStringList& ids = {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s})
    {
        ReorderableReciterSliverState::Ports ports;
        ports.clock = &clock;
        auto owned = std::make_unique<ManualFrames>();
        frames = owned.get();
        ports.frames = std::move(owned);
        ports.scroll = &scroll;
        ports.origin = [] { return std::optional<QPointF>(QPointF(20, 200)); };
        grid.usePorts(std::move(ports));
        // Three cells of 100 and two gaps of 10 fill the width of 320. Slots run from the right,
        // so slot 0 is at (220, 0), slot 2 at (0, 0) and slot 3 at (220, 160).
        ReciterSlotGeometry g;
        g.columns = 3;
        g.cellWidth = 100;
        g.cellHeight = 150;
        g.crossSpacing = 10;
        g.mainSpacing = 10;
        g.width = 320;
        grid.setGeometry(g);
        grid.setArranging(true);
        grid.setItems(rowsOf(ids));
        // The sink is shared by the whole process and captures this rig, so the destructor has to
        // clear it; otherwise a later haptic would write into a destroyed list. For the same
        // reason only one rig can listen at a time.
        Haptics::setSink([this](HapticKind kind) { haptics << kind; });
    }
    ~GridRig() { Haptics::setSink({}); }

    // The scene point at the middle of slot i.
    QPointF centreOf(int i) const
    {
        // Scene origin, plus slot, plus half a cell. Slot 0 gives (20 + 220 + 50, 200 + 0 + 75) =
        // (290, 275) and slot 4 gives (180, 435). The scroll offset plays no part, as the scripted
        // origin is fixed.
        const QPointF slot = grid.geometry().slot(i);
        return QPointF(20, 200) + slot + QPointF(50, 75);
    }
    void step(qint64 ms)
    {
        // The clock moves before the frame fires, so the callback sees the whole step as time
        // passed. In the other order each frame would work with the time of the one before.
        clock.advance(ms);
        if (frames->on && frames->callback)
            frames->callback();
    }
    // Frames of 16 ms until the drag is over (at most 5 s).
    void runToRest()
    {
        // Waits for both the drag and the frames, as either could outlast the other. The bound of
        // 320 frames (5120 ms) turns a drag that never settles into a failed check instead of a
        // hang.
        for (int i = 0; i < 320 && (grid.dragging() || frames->on); ++i)
            step(16);
    }
};

} // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix `_data` supplies the rows
// for the one it is named after. init() and cleanup() run around every test and every row.
class TestReciterArrangement : public QObject
{
    Q_OBJECT

private slots:
    // The override is process-wide. Pinning it to false keeps the springs and the floating
    // independent of the machine's own setting, and cleanup() hands the decision back.
    void init() { ReducedMotion::setOverride(false); }
    void cleanup() { ReducedMotion::setOverride(std::nullopt); }

    // --- layouts

    void layoutWireNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("known");
        QTest::addColumn<int>("layout");
        QTest::newRow("two") << u"two"_s << true << int(ReciterLayout::twoColumns);
        QTest::newRow("three") << u"three"_s << true << int(ReciterLayout::threeColumns);
        QTest::newRow("list") << u"list"_s << true << int(ReciterLayout::list);
        QTest::newRow("names") << u"names"_s << true << int(ReciterLayout::names);
        // Matching is exact, so a capital letter is enough to make a name unknown. The 0 in the
        // layout column is only filler, as the test reads it for known names alone.
        QTest::newRow("other case") << u"Two"_s << false << 0;
        QTest::newRow("unknown") << u"grid"_s << false << 0;
        QTest::newRow("empty") << QString() << false << 0;
    }
    void layoutWireNames()
    {
        QFETCH(QString, text);
        QFETCH(bool, known);
        QFETCH(int, layout);
        const std::optional<ReciterLayout> read = reciter_layout::fromWire(text);
        QCOMPARE(read.has_value(), known);
        if (known) {
            QCOMPARE(int(*read), layout);
            // The round trip checks that both directions use the same table: "three" must read as
            // threeColumns and be written as "three" again.
            QCOMPARE(reciter_layout::wire(*read), text);
        }
        // An absent value is a separate case from the empty string above, and both read as no
        // layout.
        QVERIFY(!reciter_layout::fromWire(std::nullopt));
    }

    // --- the store

    void loadReadsWhatWasStored_data()
    {
        QTest::addColumn<QVariant>("storedLayout");
        QTest::addColumn<QVariant>("storedOrder");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QVariant>("order");
        // An invalid QVariant stands for "not stored" in the first two columns and for "no order"
        // in the last.
        QTest::newRow("nothing stored") << QVariant() << QVariant() << int(ReciterLayout::twoColumns) << QVariant();
        QTest::newRow("both stored") << QVariant(u"names"_s) << QVariant(QStringList{u"b"_s, u"a"_s})
                                     << int(ReciterLayout::names) << QVariant(QStringList{u"b"_s, u"a"_s});
        QTest::newRow("an unknown layout reads as two columns") << QVariant(u"mosaic"_s) << QVariant()
                                                                 << int(ReciterLayout::twoColumns) << QVariant();
        QTest::newRow("an empty list is no order") << QVariant(u"list"_s) << QVariant(QStringList{})
                                                   << int(ReciterLayout::list) << QVariant();
    }
    void loadReadsWhatWasStored()
    {
        QFETCH(QVariant, storedLayout);
        QFETCH(QVariant, storedOrder);
        QFETCH(int, layout);
        QFETCH(QVariant, order);
        ManualClock clock(5000);
        ScriptedStoreSource stores;
        // The store is filled directly, before the spy on its changes exists, so only writes made
        // by the arrangement are counted.
        if (storedLayout.isValid())
            stores.store.setString(u"reciters_layout"_s, storedLayout.toString());
        if (storedOrder.isValid())
            stores.store.setStringList(u"reciters_order"_s, storedOrder.toStringList());
        ReciterArrangement arrangement(clock, stores.source());
        QSignalSpy writes(&stores.store, &PreferenceStore::changed);
        arrangement.load();
        // The second call comes before the event loop has run and must share the first read; the
        // count of one ask below shows it.
        arrangement.load();
        settle(arrangement);
        QCOMPARE(int(arrangement.layout()), layout);
        QCOMPARE(arrangement.hasOrder(), order.isValid());
        if (order.isValid())
            QCOMPARE(*arrangement.order(), order.toStringList());
        // Reading rewrites nothing (an unknown layout stays as it was stored), once for both calls.
        QCOMPARE(writes.count(), 0);
        QCOMPARE(stores.asks, 1);
        // Loading is not a change by the user, so the revision stays at 0 even where a layout and
        // an order were read.
        QCOMPARE(arrangement.revision(), 0);
        // reload reads again.
        arrangement.reload();
        settle(arrangement);
        QCOMPARE(stores.asks, 2);
    }

    void sameOrderTwiceWritesOnce()
    {
        // Larger than 32 bits can hold and ending in odd milliseconds, so a stamp that was
        // narrowed or rounded to seconds would not compare equal below.
        ManualClock clock(1'700'000'000'123);
        ScriptedStoreSource stores;
        ReciterArrangement arrangement(clock, stores.source());
        QSignalSpy writes(&stores.store, &PreferenceStore::changed);
        QSignalSpy orders(&arrangement, &ReciterArrangement::orderChanged);
        const QStringList ids{u"c"_s, u"a"_s, u"b"_s};
        arrangement.setOrder(ids);
        // Called before the first write has settled, so the repeat has to be recognised from the
        // value in memory and not from the store.
        arrangement.setOrder(ids);
        settle(arrangement);
        QCOMPARE(arrangement.revision(), 1);
        QCOMPARE(orders.count(), 1);
        // The store reports a change per key: the order first, then its time. A second write of
        // the same order would make four entries.
        QCOMPARE(keysWritten(writes), (QStringList{u"reciters_order"_s, u"reciters_order_at"_s}));
        QCOMPARE(stores.store.getStringList(u"reciters_order"_s), ids);
        QCOMPARE(stores.store.getInt(u"reciters_order_at"_s), 1'700'000'000'123);
    }

    void layoutIsStoredByItsWireName()
    {
        ManualClock clock(42'000);
        ScriptedStoreSource stores;
        ReciterArrangement arrangement(clock, stores.source());
        QSignalSpy writes(&stores.store, &PreferenceStore::changed);
        // Two columns is already the layout in force when nothing was loaded, so setting it writes
        // nothing and does not count as a revision.
        arrangement.setLayout(ReciterLayout::twoColumns);
        settle(arrangement);
        QCOMPARE(writes.count(), 0);
        arrangement.setLayout(ReciterLayout::threeColumns);
        settle(arrangement);
        QCOMPARE(stores.store.getString(u"reciters_layout"_s), u"three"_s);
        QCOMPARE(stores.store.getInt(u"reciters_layout_at"_s), 42'000);
        QCOMPARE(arrangement.revision(), 1);
    }

    void resetRemovesBothOrderKeys()
    {
        ManualClock clock(1000);
        ScriptedStoreSource stores;
        ReciterArrangement arrangement(clock, stores.source());
        // With no order set there is nothing to remove, and the revision must not move.
        arrangement.resetOrder();
        QCOMPARE(arrangement.revision(), 0);
        arrangement.setOrder({u"b"_s, u"a"_s});
        arrangement.setLayout(ReciterLayout::list);
        // Follows the two setters without settling, so the removal has to take effect after the
        // order's own write; the other way round the keys would still be in the store at the end.
        arrangement.resetOrder();
        settle(arrangement);
        QVERIFY(!arrangement.hasOrder());
        QVERIFY(!stores.store.contains(u"reciters_order"_s));
        QVERIFY(!stores.store.contains(u"reciters_order_at"_s));
        QVERIFY(stores.store.contains(u"reciters_layout"_s));
        // One each for setOrder, setLayout and the second resetOrder; the first reset added none.
        QCOMPARE(arrangement.revision(), 3);
    }

    void orderSetWhileTheLoadWaitsWins()
    {
        ManualClock clock(1000);
        ScriptedStoreSource stores;
        // Set before the load so that its ask stays open, which gives setOrder below the time to
        // arrive while the read is still waiting.
        stores.answersAtOnce = false;
        stores.store.setString(u"reciters_layout"_s, u"names"_s);
        stores.store.setStringList(u"reciters_order"_s, {u"old"_s, u"order"_s});
        ReciterArrangement arrangement(clock, stores.source());
        QFuture<void> loading = arrangement.load();
        arrangement.setOrder({u"moved"_s, u"first"_s});
        // The loop answers whatever waits, and when nothing waits it goes on pumping events while
        // an operation is pending, because the next ask may only be made once the event loop has
        // run.
        while (stores.answerNewest() || arrangement.pendingOperations() > 0)
            QCoreApplication::processEvents();
        QVERIFY(loading.isFinished());
        // The load filled the layout, which nobody set meanwhile, and kept the user's move.
        QCOMPARE(arrangement.layout(), ReciterLayout::names);
        QCOMPARE(*arrangement.order(), (QStringList{u"moved"_s, u"first"_s}));
        QCOMPARE(stores.store.getStringList(u"reciters_order"_s), (QStringList{u"moved"_s, u"first"_s}));
    }

    void writesLandInCallOrder()
    {
        ManualClock clock(1000);
        ScriptedStoreSource stores;
        stores.answersAtOnce = false;
        ReciterArrangement arrangement(clock, stores.source());
        arrangement.setOrder({u"a"_s, u"b"_s});
        clock.advance(10);
        arrangement.setOrder({u"b"_s, u"a"_s});
        clock.advance(10);
        arrangement.setOrder({u"c"_s, u"b"_s, u"a"_s});
        // The store answers its newest ask first; one ask waits at a time, so older values
        // cannot land after newer ones.
        while (stores.answerNewest() || arrangement.pendingOperations() > 0)
            QCoreApplication::processEvents();
        // Three writes were requested but their asks never overlapped. This is what keeps the
        // order of the calls, even with a source that answers its newest ask first.
        QCOMPARE(stores.maxPending, 1);
        QCOMPARE(stores.store.getStringList(u"reciters_order"_s), (QStringList{u"c"_s, u"b"_s, u"a"_s}));
        // 1000 + 10 + 10, the clock at the last call, so the stored time belongs to the stored
        // order.
        QCOMPARE(stores.store.getInt(u"reciters_order_at"_s), 1020);
    }

    void failedLoadIsReadAgain()
    {
        ManualClock clock(1000);
        ScriptedStoreSource stores;
        stores.store.setString(u"reciters_layout"_s, u"list"_s);
        // Only the source fails; the layout put into the store above is still there for the second
        // load to find.
        stores.fails = true;
        ReciterArrangement arrangement(clock, stores.source());
        QFuture<void> first = arrangement.load();
        settle(arrangement);
        QVERIFY(first.isFinished());
        // The failed read finishes normally for the caller and leaves the default in place,
        // although "list" is stored.
        QCOMPARE(arrangement.layout(), ReciterLayout::twoColumns);
        stores.fails = false;
        // A failure must not count as loaded, or this call would return without asking and the
        // stored layout would never show.
        arrangement.load();
        settle(arrangement);
        QCOMPARE(stores.asks, 2);
        QCOMPARE(arrangement.layout(), ReciterLayout::list);
        // Loaded now: later calls read nothing more.
        arrangement.load();
        settle(arrangement);
        QCOMPARE(stores.asks, 2);
    }

    void failedWriteKeepsTheValueForTheRun()
    {
        ManualClock clock(1000);
        ScriptedStoreSource stores;
        stores.fails = true;
        ReciterArrangement arrangement(clock, stores.source());
        QFuture<void> writing = arrangement.setOrder({u"b"_s, u"a"_s});
        settle(arrangement);
        QVERIFY(writing.isFinished());
        // A QFuture that carries an exception also reports itself as cancelled, so this shows that
        // the store's failure is kept from the caller.
        QVERIFY(!writing.isCanceled());
        QCOMPARE(*arrangement.order(), (QStringList{u"b"_s, u"a"_s}));
        // The revision counts the change in memory, whether or not it reached the store.
        QCOMPARE(arrangement.revision(), 1);
    }

    // --- slots

    void slotsRunRightToLeft()
    {
        ReciterSlotGeometry g;
        g.columns = 3;
        g.crossSpacing = 10;
        g.mainSpacing = 14;
        g.width = 300;
        // 300 less two gaps of 10 leaves 280, a third of which is 93.333. Slot 0 then begins at
        // 300 - 93.333 = 206.667 and slot 2 at exactly 0.
        g.cellWidth = (300 - 2 * 10) / 3.0;
        g.cellHeight = 140;
        QVERIFY(std::abs(g.cellWidth - 93.333) < 0.001);
        QVERIFY(std::abs(g.slot(0).x() - 206.667) < 0.001);
        QCOMPARE(g.slot(2).x(), 0.0);
        // The fourth slot starts a new row: the same x as slot 0, one cell and one gap down (140 +
        // 14 = 154).
        QCOMPARE(g.slot(3), QPointF(g.slot(0).x(), 154));
    }

    void indexAtPoints_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::newRow("right of the right edge: column 0") << QPointF(330, 20) << 7 << 0;
        QTest::newRow("left of x = 0: the last column") << QPointF(-40, 20) << 7 << 2;
        // x = 100 lies in the gap between column 2 (up to 93.333) and column 1 (from 103.333) and
        // goes to column 1, so a gap belongs to the column on its right.
        QTest::newRow("above the first row") << QPointF(100, -60) << 7 << 1;
        // Row 1 begins at 154 and column 1 spans 103.333 to 196.667, so the index is 1 * 3 + 1 =
        // 4.
        QTest::newRow("second row, middle") << QPointF(150, 200) << 7 << 4;
        QTest::newRow("below the last row: the last index") << QPointF(150, 5000) << 7 << 6;
        // With no tiles the answer is 0 and not -1, so a caller must check the count before using
        // it as an index.
        QTest::newRow("no tiles") << QPointF(150, 200) << 0 << 0;
        // A y of 1e12 is some 6.5e9 rows down, more than an int holds, so the clamp has to come
        // before any conversion to int.
        QTest::newRow("far away") << QPointF(-1e12, 1e12) << 7 << 6;
    }
    void indexAtPoints()
    {
        QFETCH(QPointF, point);
        QFETCH(int, count);
        QFETCH(int, index);
        ReciterSlotGeometry g{3, 93.333, 140, 10, 14, 300};
        QCOMPARE(g.indexAt(point, count), index);
    }

    void geometriesCompareByValue()
    {
        const ReciterSlotGeometry a{2, 150, 220, 14, 18, 314};
        ReciterSlotGeometry b = a;
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        b.mainSpacing = 19;
        QVERIFY(a != b);
        // Starts again from `a`, so that the column count is the only difference being tested.
        b = a;
        b.columns = 3;
        QVERIFY(a != b);
        // A NaN never equals itself, and the comparison by value passes that on: a geometry
        // holding one is unequal even to itself.
        ReciterSlotGeometry nan = a;
        nan.cellWidth = std::numeric_limits<double>::quiet_NaN();
        QVERIFY(!(nan == nan));
    }

    // --- making room

    void shiftsMakeRoom_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("shiftedBy");
        // -1: back one slot, +1: on one slot, 0: still, 9: the carried tile.
        QTest::newRow("0 to 3") << 0 << 3 << QList<int>{9, -1, -1, -1, 0};
        QTest::newRow("3 to 0") << 3 << 0 << QList<int>{1, 1, 1, 9, 0};
        QTest::newRow("in place") << 2 << 2 << QList<int>{0, 0, 9, 0, 0};
    }
    void shiftsMakeRoom()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, shiftedBy);
        const ReciterSlotGeometry g{3, 100, 150, 10, 10, 320};
        for (int i = 0; i < shiftedBy.size(); ++i) {
            const QPointF shift = ReorderableReciterSliverState::shiftFor(g, i, from, to);
            QPointF expected;
            // The carried tile's shift spans the whole way from its old slot to the target, while
            // the others move by one slot at most.
            if (shiftedBy[i] == 9)
                expected = g.slot(to) - g.slot(from);
            else if (shiftedBy[i] != 0)
                expected = g.slot(i + shiftedBy[i]) - g.slot(i);
            QCOMPARE(shift, expected);
        }
    }

    // --- the drag

    void liftAndReleaseInPlaceReportsNoMove()
    {
        GridRig rig;
        QSignalSpy moves(&rig.grid, &ReorderableReciterSliverState::reorderRequested);
        const int generation = rig.grid.generation();
        QVERIFY(rig.grid.start(1, rig.centreOf(1)));
        QCOMPARE(rig.haptics, QList<HapticKind>{HapticKind::MediumImpact});
        // One drag at a time: a second press is refused while the first tile is held.
        QVERIFY(!rig.grid.start(2, rig.centreOf(2)));
        rig.step(16);
        rig.grid.move(rig.centreOf(1) + QPointF(5, 5));
        rig.grid.end();
        // Letting go does not end the drag at once. It enters a drop phase that needs frames to
        // finish, even when the tile goes back to its own slot.
        QVERIFY(rig.grid.dropping());
        rig.runToRest();
        QVERIFY(!rig.grid.dragging());
        QCOMPARE(moves.count(), 0);
        // The generation rises when any drag ends, moved or not; the cells use it to drop their
        // shifts at once.
        QCOMPARE(rig.grid.generation(), generation + 1);
        QVERIFY(!rig.frames->on);
    }

    void dropMovesTheTileAndReportsIt()
    {
        GridRig rig;
        QSignalSpy moves(&rig.grid, &ReorderableReciterSliverState::reorderRequested);
        QVERIFY(rig.grid.start(0, rig.centreOf(0)));
        rig.step(16);
        rig.grid.move(rig.centreOf(3));
        QCOMPARE(rig.grid.targetIndex(), 3);
        QVERIFY(rig.haptics.contains(HapticKind::SelectionClick));
        // Tiles 1..3 stand back one slot while the carried one is over slot 3.
        QCOMPARE(rig.grid.shiftFor(2), rig.grid.geometry().slot(1) - rig.grid.geometry().slot(2));
        rig.grid.end();
        // The copy springs from where it was let go into slot 3 before the move is reported.
        rig.step(16);
        QCOMPARE(moves.count(), 0);
        rig.runToRest();
        QCOMPARE(moves.count(), 1);
        QCOMPARE(moves.at(0).at(0).toInt(), 0);
        QCOMPARE(moves.at(0).at(1).toInt(), 3);
        // A is taken out first and then put in at index 3 of the remaining four, so it lands
        // behind D and before E.
        QCOMPARE(rig.grid.ids(), (QStringList{u"B"_s, u"C"_s, u"D"_s, u"A"_s, u"E"_s}));
    }

    void autoScrollNearTheEdges_data()
    {
        QTest::addColumn<double>("pointerY");
        QTest::addColumn<double>("pixelsPerSecond");
        // The list's viewport runs 100..900 with insets of 20 and 30: the zones end at 200
        // (top) and begin at 790 (bottom).
        QTest::newRow("40 into the top zone") << 160.0 << -450.0;
        QTest::newRow("80 into the top zone") << 120.0 << -900.0;
        QTest::newRow("past the top zone") << 60.0 << -900.0;
        QTest::newRow("between the zones") << 500.0 << 0.0;
        QTest::newRow("on the top zone's end") << 200.0 << 0.0;
        QTest::newRow("40 into the bottom zone") << 830.0 << 450.0;
        QTest::newRow("80 into the bottom zone") << 870.0 << 900.0;
    }
    void autoScrollNearTheEdges()
    {
        QFETCH(double, pointerY);
        QFETCH(double, pixelsPerSecond);
        GridRig rig;
        // Far enough from both ends of 0..2000 that the largest change here, 900 * 0.15 = 135,
        // never meets the extent.
        rig.scroll.now = 500;
        rig.grid.setAutoScrollTop(20);
        rig.grid.setAutoScrollBottom(30);
        QVERIFY(rig.grid.start(4, rig.centreOf(4)));
        // The drag starts at y = 435, between the zones, and every row moves more than the slop of
        // 24 from there, so the scrolling depends on the pointer's y alone.
        rig.grid.move(QPointF(rig.centreOf(4).x(), pointerY));
        QVERIFY(rig.grid.moved());
        rig.step(100);
        QCOMPARE(rig.scroll.now, 500 + pixelsPerSecond * 0.1);
        // Speed is applied to the time passed and not per frame: 100 ms and then 50 ms at -450
        // take the offset from 500 to 455 and on to 432.5.
        rig.step(50);
        QCOMPARE(rig.scroll.now, 500 + pixelsPerSecond * 0.15);
    }

    void aDragWithinTheSlopNeverScrolls()
    {
        GridRig rig;
        rig.scroll.now = 500;
        // Pressed in the top zone; moved exactly 24: not yet moved.
        const QPointF press(150, 150);
        QVERIFY(rig.grid.start(0, press));
        // The limit itself still counts as standing still; the pointer has to go beyond 24.
        rig.grid.move(press + QPointF(0, -24));
        QVERIFY(!rig.grid.moved());
        for (int i = 0; i < 20; ++i)
            rig.step(16);
        QCOMPARE(rig.scroll.now, 500.0);
        QVERIFY(rig.scroll.jumps.isEmpty());
        // Only 1 further than the last position but 25 from the press, which shows that the
        // distance is measured from where the press began.
        rig.grid.move(press + QPointF(0, -25));
        QVERIFY(rig.grid.moved());
        rig.step(16);
        QVERIFY(rig.scroll.now < 500);
    }

    void nothingScrollsAtTheExtent()
    {
        GridRig rig;
        // Already at the smallest offset while the pointer is held in the top zone, so the wanted
        // scroll has nowhere to go.
        rig.scroll.now = 0;
        QVERIFY(rig.grid.start(3, rig.centreOf(3)));
        rig.grid.move(QPointF(150, 120));
        const int target = rig.grid.targetIndex();
        // Clears the haptics of the lift and of the move, so that whatever remains afterwards
        // could only come from the frame.
        rig.haptics.clear();
        rig.step(100);
        QVERIFY(rig.scroll.jumps.isEmpty());
        QCOMPARE(rig.grid.targetIndex(), target);
        QVERIFY(rig.haptics.isEmpty());
    }

    void autoScrollCarriesTheTarget()
    {
        GridRig rig(QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s, u"H"_s, u"I"_s});
        rig.scroll.now = 400;
        QVERIFY(rig.grid.start(7, rig.centreOf(7)));
        // Held 80 into the bottom zone (it begins at 820): the list scrolls 900 px/s down, the
        // carried tile moves with the pointer over later slots.
        rig.grid.move(QPointF(rig.centreOf(7).x(), 900));
        const int before = rig.grid.targetIndex();
        rig.step(200);
        // 400 + 900 * 0.2 = 580.
        QCOMPARE(rig.scroll.now, 580.0);
        // Not strictly greater, because the target cannot pass the last index, 8, and may already
        // be there.
        QVERIFY(rig.grid.targetIndex() >= before);
        // Let go: the drop no longer scrolls.
        rig.grid.end();
        // The pointer was last seen deep in the bottom zone, so without a check for the drop phase
        // this frame would scroll on.
        rig.step(200);
        QCOMPARE(rig.scroll.now, 580.0);
    }

    void anEqualListKeepsTheDragAndAnotherCancelsIt()
    {
        GridRig rig;
        QVERIFY(rig.grid.start(0, rig.centreOf(0)));
        rig.grid.move(rig.centreOf(2));
        // The rows are built afresh, so the grid has to recognise them by value and not as the
        // same list object.
        rig.grid.setItems(rowsOf({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s}) + QVariantList{});
        QVERIFY(rig.grid.dragging());
        // Same ids, other details (the playing mark moved): still the same drag.
        QVariantList marked = rowsOf({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s});
        QVariantMap b = marked[1].toMap();
        b.insert(u"playing"_s, true);
        // toMap() returns a copy, so the changed map has to be put back into its row.
        marked[1] = b;
        rig.grid.setItems(marked);
        QVERIFY(rig.grid.dragging());
        QCOMPARE(rig.grid.targetIndex(), 2);
        QSignalSpy moves(&rig.grid, &ReorderableReciterSliverState::reorderRequested);
        // An added id changes which tiles there are, so the indices of the drag no longer hold: it
        // is cancelled with no move reported, and the new list is taken.
        rig.grid.setItems(rowsOf({u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s}));
        QVERIFY(!rig.grid.dragging());
        QCOMPARE(moves.count(), 0);
        QCOMPARE(rig.grid.count(), 6);
    }

    void aLostTileCancelsUnlessDropping()
    {
        GridRig rig;
        QVERIFY(rig.grid.start(0, rig.centreOf(0)));
        rig.grid.lost();
        // The cancel is deferred to the event loop, so the drag is still there right after lost()
        // and gone a little later.
        QVERIFY(rig.grid.dragging());
        QTRY_VERIFY(!rig.grid.dragging());
        QVERIFY(rig.grid.start(0, rig.centreOf(0)));
        rig.grid.move(rig.centreOf(1));
        rig.grid.end();
        rig.grid.lost();
        // Gives a deferred cancel the chance to run; without it the check below would pass even if
        // lost() had scheduled one.
        QCoreApplication::processEvents();
        QVERIFY(rig.grid.dropping());
    }

    void aPressBeforeLayoutStartsNothing()
    {
        GridRig rig;
        ReorderableReciterSliverState::Ports ports;
        ports.clock = &rig.clock;
        ports.frames = std::make_unique<ManualFrames>();
        ports.scroll = &rig.scroll;
        // No origin means the grid does not yet know where it lies in the scene, so a press cannot
        // be matched to a tile and start() refuses it.
        ports.origin = [] { return std::optional<QPointF>(); };
        rig.grid.usePorts(std::move(ports));
        QVERIFY(!rig.grid.start(0, QPointF(10, 10)));
        QVERIFY(!rig.grid.dragging());
    }

    void aLongPressOutsideArrangingEntersIt()
    {
        GridRig rig;
        rig.grid.setArranging(false);
        QSignalSpy arrange(&rig.grid, &ReorderableReciterSliverState::arrangeRequested);
        // The press both starts the drag and asks for arranging through the signal, so the user
        // need not press a second time.
        QVERIFY(rig.grid.start(2, rig.centreOf(2)));
        QCOMPARE(arrange.count(), 1);
    }

    void stepsMoveOnePlace_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QStringList>("order");
        // A negative delta goes towards index 0. At either end the step is dropped without
        // wrapping round, and neither a move nor a new generation follows.
        QTest::newRow("forward from the first: nothing") << 0 << -1 << QStringList{u"A"_s, u"B"_s, u"C"_s};
        QTest::newRow("back from the last: nothing") << 2 << 1 << QStringList{u"A"_s, u"B"_s, u"C"_s};
        QTest::newRow("back from the first") << 0 << 1 << QStringList{u"B"_s, u"A"_s, u"C"_s};
        QTest::newRow("forward from the last") << 2 << -1 << QStringList{u"A"_s, u"C"_s, u"B"_s};
    }
    void stepsMoveOnePlace()
    {
        QFETCH(int, index);
        QFETCH(int, delta);
        QFETCH(QStringList, order);
        GridRig rig(QStringList{u"A"_s, u"B"_s, u"C"_s});
        QSignalSpy moves(&rig.grid, &ReorderableReciterSliverState::reorderRequested);
        const int generation = rig.grid.generation();
        rig.grid.step(index, delta);
        QCOMPARE(rig.grid.ids(), order);
        const bool moved = order != QStringList{u"A"_s, u"B"_s, u"C"_s};
        QCOMPARE(moves.count(), moved ? 1 : 0);
        QCOMPARE(rig.grid.generation(), generation + (moved ? 1 : 0));
    }

    void tilesSlideOnTheirSpringAndJumpOnANewGeneration()
    {
        GridRig rig;
        ReorderableCellState cell;
        cell.setSliver(&rig.grid);
        cell.setIndex(1);
        cell.setReciterId(u"B"_s);
        QVERIFY(rig.grid.start(0, rig.centreOf(0)));
        rig.grid.move(rig.centreOf(3));
        // With the target at 3, tile 1 makes room by going to slot 0, one column to the right:
        // (110, 0).
        const QPointF shift = rig.grid.geometry().slot(0) - rig.grid.geometry().slot(1);
        QVERIFY(cell.sliding());
        // The move gives the cell a new goal but not a new position: it starts from zero and only
        // frames carry it on.
        QCOMPARE(cell.offset(), QPointF());
        rig.step(48);
        // On its way, not there yet.
        QVERIFY(cell.offset().x() > 0 && cell.offset().x() < shift.x());
        // Another 960 ms, enough for the spring to come to rest on the shift.
        for (int i = 0; i < 60; ++i)
            rig.step(16);
        QVERIFY(!cell.sliding());
        QCOMPARE(cell.offset(), shift);
        // The drag ends: a new generation puts every tile in place at once.
        rig.grid.cancel();
        // No frame is stepped after the cancel, so the zero comes from the new generation and not
        // from a spring running back.
        QCOMPARE(cell.offset(), QPointF());
        QVERIFY(!cell.sliding());
    }

    void tilesFloatOnlyWhileArrangingWithMotion()
    {
        GridRig rig;
        ReorderableCellState cell;
        cell.setSliver(&rig.grid);
        cell.setIndex(0);
        cell.setReciterId(u"A"_s);
        cell.setFloatValue(0.25);
        // The phase is derived from the reciter's id, so tiles sharing one float value do not all
        // have to rise together. Rise and scale both follow this one amount.
        const double a = ReorderableReciterSliverState::floatAmount(0.25, ReorderableReciterSliverState::floatPhase(u"A"_s));
        QCOMPARE(cell.floatRise(), 3 * a);
        QCOMPARE(cell.floatScale(), 1 + 0.012 * a);
        ReducedMotion::setOverride(true);
        QVERIFY(!rig.grid.floats());
        QCOMPARE(cell.floatRise(), 0.0);
        ReducedMotion::setOverride(false);
        rig.grid.setArranging(false);
        QCOMPARE(cell.floatScale(), 1.0);
    }

    void theDropSpringOvershootsAndSettles()
    {
        // From 0 to 1 with no starting speed, so positions read as parts of the way and a peak
        // above 1 is the overshoot, held here below a fifth of the distance.
        const SpringSimulation spring(ReorderableReciterSliverState::settleSpring(), 0, 1, 0);
        double peak = 0;
        for (double t = 0; t < 1.5; t += 0.004)
            peak = std::max(peak, spring.x(t));
        QVERIFY(peak > 1.0);
        QVERIFY(peak < 1.2);
        QVERIFY(spring.isDone(1.5));
        QVERIFY(!spring.isDone(0.1));
        const SpringDescription room = ReorderableReciterSliverState::makeRoomSpring();
        QVERIFY(std::abs(room.damping - 39.2220) < 1e-3);
        QVERIFY(std::abs(ReorderableReciterSliverState::settleSpring().damping - 28.0708) < 1e-3);
    }
};

// The test class is declared in this .cpp file, so its meta-object code has to be pulled in by the
// .moc include that follows; without it the slots could not be found and run.
QTEST_MAIN(TestReciterArrangement)
#include "tst_reciter_arrangement.moc"
