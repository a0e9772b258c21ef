// The tray host between the reflowed text and the hidden tray leaf: a press kept until the
// leaf of its page is attached, mounted and ready, with the hold's move and release replayed
// after it in order; a newer press replacing; detaches of a stale leaf ignored; the queries
// going to the registered column.

#include "features/quran/reflow/reflow_tray_host.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

struct FakeLeaf : ReflowHostedLeaf
{
    int page = 0;
    bool mounted = true;
    bool ready = true;
    QStringList calls;
    std::function<void()> onPress;

    int hostedPage() const override { return page; }
    bool hostedMounted() const override { return mounted; }
    bool hostedReady() const override { return ready; }
    void reflowPress(QPointF p, bool hold) override
    {
        calls << QStringLiteral("%1 %2,%3").arg(hold ? "hold" : "tap").arg(p.x()).arg(p.y());
        if (onPress)
            onPress();
    }
    void reflowHoldMove(QPointF p) override { calls << QStringLiteral("move %1,%2").arg(p.x()).arg(p.y()); }
    void reflowHoldEnd() override { calls << QStringLiteral("end"); }
};

class FakeColumn : public QObject, public ReflowColumn
{
    Q_OBJECT
    Q_INTERFACES(sq::ReflowColumn)
public:
    QList<std::pair<int, int>> shown;
    bool advance(double) override { return true; }
    std::optional<ReflowWordHit> wordAt(QPointF p) const override
    {
        return p.x() > 0 ? std::optional<ReflowWordHit>(ReflowWordHit{{2, 255, 3}, 42}) : std::nullopt;
    }
    std::optional<QRectF> wordRect(const MushafWordKey&) const override { return QRectF(1, 2, 3, 4); }
    QList<QRectF> ayahLines(int, int) const override { return {QRectF(0, 0, 10, 5), QRectF(0, 8, 10, 5)}; }
    CoFuture<void> showAyah(int surah, int ayah) override
    {
        shown.append({surah, ayah});
        co_return;
    }
    QList<ReflowSelection> marked;
    void setSelection(const ReflowSelection& selection) override { marked.append(selection); }
};

} // namespace

class TestReflowTrayHost : public QObject
{
    Q_OBJECT

private slots:
    void aPressWaitsForTheLeafOfItsPage_data();
    void aPressWaitsForTheLeafOfItsPage();
    void theHoldsMoveAndReleaseFollowInOrder_data();
    void theHoldsMoveAndReleaseFollowInOrder();
    void aNewerPressReplacesThePendingOne();
    void onlyTheAttachedLeafDetaches();
    void queriesGoToTheColumn();
};

// The leaf as it stands when the press comes; then it becomes ready for page 301.
void TestReflowTrayHost::aPressWaitsForTheLeafOfItsPage_data()
{
    QTest::addColumn<bool>("attached");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("mounted");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<bool>("atOnce");
    QTest::newRow("no leaf") << false << 301 << true << true << false;
    QTest::newRow("the leaf of another page") << true << 300 << true << true << false;
    QTest::newRow("unmounted") << true << 301 << false << true << false;
    QTest::newRow("its regions not loaded") << true << 301 << true << false << false;
    QTest::newRow("ready") << true << 301 << true << true << true;
}

void TestReflowTrayHost::aPressWaitsForTheLeafOfItsPage()
{
    QFETCH(bool, attached);
    QFETCH(int, page);
    QFETCH(bool, mounted);
    QFETCH(bool, ready);
    QFETCH(bool, atOnce);
    ReflowTrayHost host;
    FakeLeaf leaf;
    leaf.page = page;
    leaf.mounted = mounted;
    leaf.ready = ready;
    if (attached)
        host.attach(&leaf);
    host.press(301, QPointF(5, 6), true);
    QCOMPARE(leaf.calls.size(), atOnce ? 1 : 0);
    QCOMPARE(host.hasPending(), !atOnce);
    // The leaf switches to the page and loads it: the next flush (after its layout) hands it on.
    leaf.page = 301;
    leaf.mounted = true;
    leaf.ready = true;
    if (!attached)
        host.attach(&leaf);
    host.flush();
    QCOMPARE(leaf.calls, QStringList{"hold 5,6"});
    QVERIFY(!host.hasPending());
    host.flush();
    QCOMPARE(leaf.calls.size(), 1);
}

void TestReflowTrayHost::theHoldsMoveAndReleaseFollowInOrder_data()
{
    QTest::addColumn<bool>("hold");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("a hold") << true << QStringList{"hold 5,6", "move 9,40", "end"};
    // A tap replayed never ends a hold, even with a release stored behind it.
    QTest::newRow("a tap") << false << QStringList{"tap 5,6", "move 9,40"};
}

void TestReflowTrayHost::theHoldsMoveAndReleaseFollowInOrder()
{
    QFETCH(bool, hold);
    QFETCH(QStringList, calls);
    ReflowTrayHost host;
    FakeLeaf leaf;
    leaf.page = 300;
    host.attach(&leaf);
    host.press(301, QPointF(5, 6), hold);
    host.move(QPointF(9, 20));
    host.move(QPointF(9, 40)); // only the last move is kept
    host.release();
    QVERIFY(leaf.calls.isEmpty());
    leaf.page = 301;
    host.flush();
    QCOMPARE(leaf.calls, calls);
    // Once handed over, moves and the release go straight to the leaf.
    leaf.calls.clear();
    host.move(QPointF(1, 2));
    host.release();
    QCOMPARE(leaf.calls, (QStringList{"move 1,2", "end"}));
}

void TestReflowTrayHost::aNewerPressReplacesThePendingOne()
{
    ReflowTrayHost host;
    FakeLeaf leaf;
    leaf.ready = false;
    leaf.page = 301;
    host.attach(&leaf);
    host.press(301, QPointF(1, 1), true);
    host.move(QPointF(2, 2));
    host.press(301, QPointF(3, 3), false);
    leaf.ready = true;
    host.flush();
    QCOMPARE(leaf.calls, QStringList{"tap 3,3"});
}

void TestReflowTrayHost::onlyTheAttachedLeafDetaches()
{
    ReflowTrayHost host;
    FakeLeaf older, newer;
    host.attach(&older);
    host.attach(&newer);
    host.setSlide(140);
    ReflowSelection s;
    s.ayah = ReflowAyah{2, 255};
    host.setSelection(s);
    QSignalSpy selection(&host, &ReflowTrayHost::selectionChanged);
    host.setSelection(s);
    QCOMPARE(selection.size(), 0);
    host.detach(&older);
    QCOMPARE(host.leaf(), &newer);
    QCOMPARE(host.slide(), 140.0);
    QCOMPARE(host.selection(), s);
    host.detach(&newer);
    QCOMPARE(host.leaf(), nullptr);
    QCOMPARE(host.slide(), 0.0);
    QVERIFY(host.selection().isEmpty());
    QCOMPARE(selection.size(), 1);
    // A leaf that detaches while it takes the press ends the replay there.
    FakeLeaf leaving;
    leaving.onPress = [&] { host.detach(&leaving); };
    host.attach(&leaving);
    host.press(0, QPointF(1, 1), true);
    host.release();
    QCOMPARE(leaving.calls, QStringList{"hold 1,1"});
}

void TestReflowTrayHost::queriesGoToTheColumn()
{
    ReflowTrayHost host;
    QVERIFY(!host.wordAt(QPointF(5, 5)));
    QVERIFY(!host.wordRect({2, 255, 3}));
    QVERIFY(host.ayahLines(2, 255).isEmpty());
    QVERIFY(host.reveal(2, 255).future().isFinished());
    auto column = std::make_unique<FakeColumn>();
    host.setColumn(column.get());
    QVERIFY(host.wordAt(QPointF(5, 5)) == (ReflowWordHit{{2, 255, 3}, 42}));
    QVERIFY(!host.wordAt(QPointF(-5, 5)));
    QCOMPARE(host.wordRect({2, 255, 3}).value_or(QRectF()), QRectF(1, 2, 3, 4));
    QCOMPARE(host.ayahLines(2, 255).size(), 2);
    QVERIFY(host.reveal(2, 255).future().isFinished());
    QCOMPARE(column->shown, (QList<std::pair<int, int>>{{2, 255}}));
    // The column is given the selection when it registers and as it changes, an equal one
    // once only; a detach clears it.
    ReflowSelection picked;
    picked.ayah = ReflowAyah{2, 255};
    QCOMPARE(column->marked.size(), 1);
    QVERIFY(column->marked.last().isEmpty());
    host.setSelection(picked);
    host.setSelection(picked);
    QCOMPARE(column->marked.size(), 2);
    QCOMPARE(column->marked.last(), picked);
    QVERIFY(host.hasAyah());
    FakeLeaf leaf;
    host.attach(&leaf);
    host.detach(&leaf);
    QVERIFY(column->marked.last().isEmpty());
    QVERIFY(!host.hasAyah());
    // A column gone answers nothing.
    column.reset();
    QVERIFY(!host.wordAt(QPointF(5, 5)));
}

QTEST_MAIN(TestReflowTrayHost)
#include "tst_reflow_tray_host.moc"
