/*
 * Runs toasts on a ManualClock, so the 260 ms entrance, the 1700 ms default duration and the 190
 * ms exit pass without real waiting. The tests of a toast's run create the clock before the queue,
 * which keeps a reference to it, then advance time and read the entry's phase, the queue's signals
 * and its current entry. The placement test needs neither: it feeds window sizes and tab bar
 * rectangles to a pure function.
 */
#include "core/kit/toast_queue.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

// Sets the label only along with an action, so a test that wants a label without one has to set it
// itself.
ToastRequest request(const QString& message, std::function<void()> action = {})
{
    ToastRequest r;
    r.message = message;
    r.onAction = std::move(action);
    if (r.onAction)
        r.actionLabel = QStringLiteral("تراجع");
    return r;
}

} // namespace

class TestToastQueue : public QObject
{
    Q_OBJECT

private slots:
    void entersStaysForItsDurationThenLeaves()
    {
        ManualClock clock;
        ToastQueue queue(clock);
        QSignalSpy removed(&queue, &ToastQueue::entryRemoved);
        // The entry is still read after its removal below. That works because the queue frees it
        // with deleteLater(), which waits for an event loop, and not with a direct delete.
        QPointer<ToastEntry> toast = queue.show(request(QStringLiteral("تم نسخ التفسير")));
        QCOMPARE(toast->phase(), ToastEntry::Phase::Entering);
        clock.advance(ToastEntry::kEnterMs);
        QCOMPARE(toast->phase(), ToastEntry::Phase::Showing);
        // The duration counts from the end of the entrance.
        clock.advance(1699);
        // 260 + 1699 ms have passed, one short of the end of the display.
        QCOMPARE(toast->phase(), ToastEntry::Phase::Showing);
        clock.advance(1);
        QCOMPARE(toast->phase(), ToastEntry::Phase::Leaving);
        QVERIFY(toast->closing());
        // A leaving toast is still the current one: the queue lets go of it only when the exit
        // wait ends.
        QCOMPARE(queue.current(), toast.data());
        clock.advance(ToastEntry::kExitMs - 1);
        QCOMPARE(removed.count(), 0);
        clock.advance(1);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(queue.current(), nullptr);
        QVERIFY(toast->isRemoved());
    }

    void aNewToastReplacesTheCurrentOneAtOnce()
    {
        ManualClock clock;
        ToastQueue queue(clock);
        QSignalSpy removed(&queue, &ToastQueue::entryRemoved);
        QPointer<ToastEntry> first = queue.show(request(QStringLiteral("الأول")));
        // Past the 260 ms entrance, so the first toast is replaced while its display wait is
        // pending.
        clock.advance(500);
        QPointer<ToastEntry> second = queue.show(request(QStringLiteral("الثاني")));
        // Gone without an exit: removed at once, never leaving.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.first().first().value<ToastEntry*>(), first.data());
        QCOMPARE(queue.current(), second.data());
        // The first one's pending wait finds it gone and leaves the second current.
        clock.advance(5000);
        // The second toast's whole run, 260 + 1700 + 190 = 2150 ms, fits into the 5000, so this
        // second removal is its own and the first adds none.
        QCOMPARE(removed.count(), 2);
        QCOMPARE(queue.current(), nullptr);
        QVERIFY(second->isRemoved());
    }

    void aReplacedToastsLateEndLeavesTheNewerCurrent()
    {
        ManualClock clock;
        ToastQueue queue(clock);
        QPointer<ToastEntry> first = queue.show(request(QStringLiteral("الأول")));
        clock.advance(ToastEntry::kEnterMs + 1700 + 100); // leaving
        QCOMPARE(first->phase(), ToastEntry::Phase::Leaving);
        QPointer<ToastEntry> second = queue.show(request(QStringLiteral("الثاني")));
        // The first toast was 100 ms into its exit and had 90 ms left. These 260 ms go past that
        // point, so an end that still fired would show up here.
        clock.advance(ToastEntry::kEnterMs);
        QCOMPARE(queue.current(), second.data());
        QCOMPARE(second->phase(), ToastEntry::Phase::Showing);
    }

    void theActionRunsOnceAndClosesTheToast()
    {
        ManualClock clock;
        ToastQueue queue(clock);
        int runs = 0;
        QPointer<ToastEntry> toast = queue.show(request(QStringLiteral("حُذفت العلامة"), [&] { ++runs; }));
        QVERIFY(toast->hasAction());
        QCOMPARE(toast->actionLabel(), QStringLiteral("تراجع"));
        clock.advance(300);
        toast->takeAction();
        // The second tap returns early because the first one marked the toast as acted.
        toast->takeAction();
        QCOMPARE(runs, 1);
        QCOMPARE(toast->phase(), ToastEntry::Phase::Leaving);
        clock.advance(ToastEntry::kExitMs);
        QVERIFY(toast->isRemoved());
        // The display wait that was pending does nothing more.
        clock.advance(5000);
        QCOMPARE(runs, 1);
    }

    void aTapDuringTheExitStillRunsTheAction()
    {
        ManualClock clock;
        ToastQueue queue(clock);
        int runs = 0;
        QPointer<ToastEntry> toast = queue.show(request(QStringLiteral("حُذفت العلامة"), [&] { ++runs; }));
        clock.advance(ToastEntry::kEnterMs + 1700 + 50);
        QCOMPARE(toast->phase(), ToastEntry::Phase::Leaving);
        // The toast is already closing, which takeAction() does not look at: only an earlier
        // action or the removal stops it.
        toast->takeAction();
        QCOMPARE(runs, 1);
        // The tap started the exit wait again, so the full 190 ms count from it and not the 140 ms
        // that were left.
        clock.advance(ToastEntry::kExitMs);
        QVERIFY(toast->isRemoved());
    }

    void closesEarlyOnceOnTouch()
    {
        ManualClock clock;
        ToastQueue queue(clock);
        ToastRequest r = request(QStringLiteral("اضغط للإغلاق"));
        r.dismissOnTouch = true;
        QPointer<ToastEntry> toast = queue.show(r);
        clock.advance(100);
        // The entrance is still running at 100 ms; closing cancels its wait, so the toast never
        // reaches Showing.
        toast->closeEarly();
        QCOMPARE(toast->phase(), ToastEntry::Phase::Leaving);
        clock.advance(ToastEntry::kExitMs - 1);
        QVERIFY(!toast->isRemoved());
        // A second touch 1 ms before the end must not start the exit again, or the toast would
        // stay for another 190 ms and the last check would fail.
        toast->closeEarly();
        clock.advance(1);
        QVERIFY(toast->isRemoved());
    }

    void anActionLabelWithoutAnActionIsNotShown()
    {
        ToastRequest r = request(QStringLiteral("نص"));
        r.actionLabel = QStringLiteral("تراجع");
        ManualClock clock;
        ToastQueue queue(clock);
        ToastEntry* toast = queue.show(r);
        QVERIFY(!toast->hasAction());
        QCOMPARE(toast->actionLabel(), QString());
        // The request's default limit of two lines; 0 would stand for no limit.
        QCOMPARE(toast->maxLinesOrZero(), 2);
        QCOMPARE(toast->icon(), 0xF00C);
    }

    void placement_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("lift");
        QTest::addColumn<std::optional<QRectF>>("tabBar");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("bottom");
        const QSizeF phone(400, 800);
        // The values must have exactly the column types, hence 0.0 and the explicit optional.
        QTest::newRow("no tab bar") << phone << 0.0 << std::optional<QRectF>() << 24.0 << 24.0 << 22.0;
        // The bar spans 20 to 380, which leaves 400 - 380 = 20 on the right.
        QTest::newRow("floating tab bar") << phone << 0.0 << std::optional<QRectF>(QRectF(20, 720, 360, 60)) << 20.0 << 20.0 << 22.0;
        // 400 is not below 400 - 1, so the bar does not count as floating and the default sides of
        // 24 stay.
        QTest::newRow("tab bar as wide as the window") << phone << 0.0 << std::optional<QRectF>(QRectF(0, 720, 400, 60)) << 24.0 << 24.0 << 22.0;
        // 22 + 68 = 90 from the bottom.
        QTest::newRow("bottom navigation lift") << phone << 4.0 + 64 << std::optional<QRectF>() << 24.0 << 24.0 << 90.0;
        // The bar is narrower than the window here too; only the tablet check keeps the sides at
        // 24 instead of 100.
        QTest::newRow("tablet") << QSizeF(800, 1000) << 0.0 << std::optional<QRectF>(QRectF(100, 900, 600, 60)) << 24.0 << 24.0 << 22.0;
        QTest::newRow("landscape") << QSizeF(900, 500) << 0.0 << std::optional<QRectF>(QRectF(100, 430, 700, 60)) << 24.0 << 24.0 << 22.0;
    }
    void placement()
    {
        QFETCH(QSizeF, window);
        QFETCH(double, lift);
        QFETCH(std::optional<QRectF>, tabBar);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, bottom);
        const ToastPlacement p = toastPlacement(window, 0, lift, tabBar);
        QCOMPARE(p.left, left);
        QCOMPARE(p.right, right);
        QCOMPARE(p.bottom, bottom);
    }
};

QTEST_GUILESS_MAIN(TestToastQueue)
#include "tst_toast_queue.moc"
