/*
 * Checks the rules behind the mark strip, the range label and the return card without loading any
 * QML. Functions ending in _data fill a table, and the test of the same name runs once per row.
 * The hover tests pass in a ManualClock and advance it by hand, so delays are checked to the
 * millisecond without waiting. The limits are tested on both sides, so a change from a strict to
 * an inclusive comparison shows up.
 */
#include "core/async/clock.h"
#include "data/quran_notes/ayah_mark.h"
#include "features/quran/chrome/marks/ayah_mark_swatches.h"
#include "features/quran/chrome/marks/ayah_range_bar_text.h"
#include "features/quran/chrome/marks/reader_return_card_state.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

class TestChromeMarksRules : public QObject
{
    Q_OBJECT

private slots:
    // A drag of dx then a release at a speed: dismissed or back at rest.
    void returnCardReleaseDismissesFarOrFast_data()
    {
        QTest::addColumn<QPointF>("drag");
        QTest::addColumn<QPointF>("velocity");
        QTest::addColumn<bool>("dismissed");
        // Both values lie below their limits: 30 against 36 and 50 against 600.
        QTest::newRow("30 slowly springs back") << QPointF(30, 0) << QPointF(50, 0) << false;
        // Sits on the limit itself, which does not count as past it.
        QTest::newRow("36 exactly springs back") << QPointF(0, 36) << QPointF() << false;
        // A negative drag shows that the length decides, not the sign.
        QTest::newRow("40 dismisses") << QPointF(-40, 0) << QPointF() << true;
        // Neither axis reaches 36 alone, but the length is sqrt(27² + 27²), about 38.2.
        QTest::newRow("a diagonal past 36 dismisses") << QPointF(27, 27) << QPointF() << true;
        // The flick runs at a right angle to the drag: speed counts whatever its direction.
        QTest::newRow("a short fast flick dismisses") << QPointF(6, 0) << QPointF(0, 601) << true;
        QTest::newRow("600 px/s is not yet fast") << QPointF(6, 0) << QPointF(600, 0) << false;
    }
    void returnCardReleaseDismissesFarOrFast()
    {
        QFETCH(QPointF, drag);
        QFETCH(QPointF, velocity);
        QFETCH(bool, dismissed);
        ReaderReturnCardState card;
        card.setPage(40);
        QSignalSpy dismiss(&card, &ReaderReturnCardState::dismissRequested);
        // The drag arrives in two halves, so the test fails if panBy replaced the offset instead
        // of adding to it.
        card.panBy(drag.x() / 2, drag.y() / 2);
        card.panBy(drag.x() / 2, drag.y() / 2);
        // Holds because each row drags by a non-zero amount; a row without a drag would fail here.
        QVERIFY(!card.gliding());
        QCOMPARE(card.release(velocity.x(), velocity.y()), dismissed);
        QCOMPARE(dismiss.count(), dismissed ? 1 : 0);
        // A dismissed card keeps its offset (the reader removes it); else it glides home.
        QCOMPARE(card.offset(), dismissed ? drag : QPointF());
        QCOMPARE(card.gliding(), !dismissed);
    }

    void returnCardFadesWithTheDistance_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<double>("opacity");
        QTest::newRow("at rest") << 0.0 << 1.0;
        QTest::newRow("30") << 30.0 << 0.75;
        // The point where the fade meets its floor: 1 - 90 / 120 = 0.25.
        QTest::newRow("90") << 90.0 << 0.25;
        QTest::newRow("beyond 90") << 200.0 << 0.25;
        // Distance is taken without its sign: 1 - 60 / 120 = 0.5.
        QTest::newRow("negative") << -60.0 << 0.5;
    }
    void returnCardFadesWithTheDistance()
    {
        QFETCH(double, distance);
        QFETCH(double, opacity);
        QCOMPARE(ReaderReturnCardState::opacityAt(distance), opacity);
        ReaderReturnCardState card;
        // Goes through the offset as well, so the card's own opacity must agree with the static
        // rule.
        card.panBy(0, distance);
        QCOMPARE(card.cardOpacity(), opacity);
    }

    void returnCardCancelSnapsBack()
    {
        ReaderReturnCardState card;
        QSignalSpy dismiss(&card, &ReaderReturnCardState::dismissRequested);
        // 80 is well past the dismiss distance, so a cancel that went through the release rule
        // would emit the signal counted below.
        card.panBy(80, 0);
        card.cancel();
        QCOMPARE(card.offset(), QPointF());
        QCOMPARE(card.cardOpacity(), 1.0);
        QCOMPARE(dismiss.count(), 0);
    }

    void returnCardThumbnailFollowsThePageAspect_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("height");
        QTest::newRow("page 1") << 1 << 93.6;
        QTest::newRow("page 2") << 2 << 93.6;
        QTest::newRow("page 3") << 3 << 90.23;
        QTest::newRow("page 602") << 602 << 90.23;
    }
    void returnCardThumbnailFollowsThePageAspect()
    {
        QFETCH(int, page);
        QFETCH(double, height);
        // The expected heights are rounded to two decimals, hence a tolerance of half a hundredth.
        QVERIFY(std::abs(ReaderReturnCardState::thumbnailHeightFor(page) - height) < 0.005);
    }

    void returnCardTexts()
    {
        ReaderReturnCardState card;
        card.setPage(123);
        QCOMPARE(card.returnText(), QStringLiteral("العودة إلى 123"));
        QCOMPARE(card.accessibleName(), QStringLiteral("العودة إلى الصفحة 123"));
    }

    void stripOpensBelowNearTheTop_data()
    {
        QTest::addColumn<double>("top");
        QTest::addColumn<bool>("below");
        QTest::newRow("y 60") << 60.0 << true;
        // Just under the limit of 72 still opens below; the next row, on the limit, opens above.
        QTest::newRow("y 71.9") << 71.9 << true;
        QTest::newRow("y 72") << 72.0 << false;
        QTest::newRow("y 400") << 400.0 << false;
    }
    void stripOpensBelowNearTheTop()
    {
        QFETCH(double, top);
        QFETCH(bool, below);
        ManualClock clock;
        AyahMarkSwatchHoverState hover(clock);
        // A new strip starts hidden with below false, so the rows that open below also cover the
        // change of side.
        hover.show(top);
        QVERIFY(hover.shown());
        QCOMPARE(hover.below(), below);
        // Top centre 8 under the button's bottom centre, or bottom centre 8 over its top.
        const QRectF button(100, top, 40, 40);
        const QSizeF strip(200, 42);
        const QPointF at = AyahMarkSwatchHoverState::stripTopLeft(button, strip, below);
        // Only the top left is returned, so the strip's centre and its near edge are worked back
        // from it. For a top of 60 the button ends at 100 and the strip starts at 108; for 400 the
        // strip ends at 392.
        QCOMPARE(at.x() + strip.width() / 2, button.center().x());
        QCOMPARE(below ? at.y() : at.y() + strip.height(), below ? button.bottom() + 8 : button.top() - 8);
    }

    void stripWithoutALaidOutButtonStaysHidden()
    {
        ManualClock clock;
        AyahMarkSwatchHoverState hover(clock);
        // An invalid QVariant stands for a button that has no position yet.
        hover.show(QVariant());
        QVERIFY(!hover.shown());
    }

    // Leaving the button starts a 280 ms hide; entering the strip before it runs out keeps
    // the strip; leaving both hides it 280 ms later. A pick hides at once.
    void stripHidesSoonUnlessThePointerComesBack()
    {
        ManualClock clock;
        AyahMarkSwatchHoverState hover(clock);
        hover.show(300);
        hover.hideSoon();
        // 200 of the 280 ms have passed, so the hide is still pending when show is called again.
        clock.advance(200);
        QVERIFY(hover.shown());
        hover.show(300);
        // Far beyond the 80 ms that were left: a hide that had not been cancelled would have fired
        // by now.
        clock.advance(500);
        QVERIFY(hover.shown());
        hover.hideSoon();
        // One millisecond short of the delay, so the next single step must be the one that hides.
        clock.advance(279);
        QVERIFY(hover.shown());
        clock.advance(1);
        QVERIFY(!hover.shown());
        // A hide that has run must not go on reporting itself as pending.
        QVERIFY(!hover.hidePending());

        QSignalSpy picked(&hover, &AyahMarkSwatchHoverState::picked);
        hover.show(300);
        // No clock step follows, so the strip has to be hidden by the time pick returns.
        hover.pick(4);
        QCOMPARE(picked.count(), 1);
        QCOMPARE(picked.first().first().toInt(), 4);
        QVERIFY(!hover.shown());
    }

    void swatchEntriesFollowThePalette()
    {
        const QVariantList entries = AyahMarkSwatchSet::entries();
        QCOMPARE(entries.size(), AyahMarkPalette::kCount);
        // Index 5 is the last of six entries, so a list that is short or out of order shows here.
        const QVariantMap orange = entries.at(5).toMap();
        QCOMPARE(orange.value("name").toString(), AyahMarkPalette::at(5).name);
        QCOMPARE(orange.value("label").toString(), QStringLiteral("تلوين الآية: ") + AyahMarkPalette::at(5).name);
        // The factor 1.28 is the diameter plus 0.14 of it on each side, making 168.96 for the row.
        QCOMPARE(AyahMarkSwatchSet::rowWidth(22), 6 * 22 * 1.28);
    }

    void rangeLabels_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("label");
        QTest::newRow("one ayah") << 4 << 4 << QStringLiteral("آية واحدة");
        // The shortest range that gets the counted form, since equal ends take the text for one
        // ayah.
        QTest::newRow("1 to 2") << 1 << 2 << QStringLiteral("2 آيات · 1–2");
        QTest::newRow("5 to 7") << 5 << 7 << QStringLiteral("3 آيات · 5–7");
        // Both ends count here too: 286 - 100 + 1 = 187.
        QTest::newRow("ASCII digits for long ranges") << 100 << 286 << QStringLiteral("187 آيات · 100–286");
    }
    void rangeLabels()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, label);
        QCOMPARE(ayahRangeLabel(from, to), label);
    }

    void rangeStagesPrintWithTheirName()
    {
        // The texts are spelled out in full, so renaming a stage's text breaks this test.
        QCOMPARE(ayahRangeStageText(AyahRangeStage::Picked), QStringLiteral("AyahRangeStage.picked"));
        QCOMPARE(ayahRangeStageText(AyahRangeStage::Arming), QStringLiteral("AyahRangeStage.arming"));
        QCOMPARE(ayahRangeStageText(AyahRangeStage::Idle), QStringLiteral("AyahRangeStage.idle"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestChromeMarksRules)
#include "tst_chrome_marks_rules.moc"
