/*
 * Checks how two touched ayahs become a range and how a selection moves between its stages. A
 * selection is begun with an anchor, completed with a second ayah and cleared; the tests follow
 * its stage, its range and its changed signal through these calls, including calls that must be
 * refused. The last test reads the same state through Qt properties, as QML does.
 */
#include "features/quran/controller/ayah_range.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// The page is fixed and no geometry is given, since the ranges checked here are made of surah and
// ayah numbers.
LibyanAyahRegion region(int surah, int ayah)
{
    LibyanAyahRegion r;
    r.surah = surah;
    r.ayah = ayah;
    r.page = 1;
    return r;
}

} // namespace

class TestAyahRange : public QObject
{
    Q_OBJECT

private slots:
    void rangeBetween_data();
    void rangeBetween();
    void rangesOfEqualBoundsAreEqualAndHashAlike();
    void selectionStages();
    void completeOnAnotherSurahKeepsArming();
    void completeWithoutAnchorFails();
    void notifications();
    void rangeForQml();
};

void TestAyahRange::rangeBetween_data()
{
    QTest::addColumn<int>("anchorAyah");
    QTest::addColumn<int>("otherAyah");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("forwards") << 3 << 7 << 3 << 7;
    QTest::newRow("backwards") << 7 << 3 << 3 << 7;
    QTest::newRow("one ayah") << 5 << 5 << 5 << 5;
}

// The bounds come out in ascending order whichever ayah was touched first: 7 then 3 gives 3 to 7.
// The same row is then run through a selection, which has to agree with AyahRange::between().
void TestAyahRange::rangeBetween()
{
    QFETCH(int, anchorAyah);
    QFETCH(int, otherAyah);
    QFETCH(int, from);
    QFETCH(int, to);
    QCOMPARE(AyahRange::between(region(2, anchorAyah), region(2, otherAyah)), (AyahRange{2, from, to}));
    // Only the first region's surah counts.
    QCOMPARE(AyahRange::between(region(2, anchorAyah), region(9, otherAyah)).surah, 2);

    AyahRangeSelection selection;
    selection.begin(region(2, anchorAyah));
    QVERIFY(selection.complete(region(2, otherAyah)));
    QCOMPARE(selection.range(), std::optional<AyahRange>(AyahRange{2, from, to}));
}

// Selecting 10 then 1 and selecting 1 then 10 both give 18:1 to 10, so the two ranges must compare
// equal and hash alike.
void TestAyahRange::rangesOfEqualBoundsAreEqualAndHashAlike()
{
    AyahRangeSelection first;
    first.begin(region(18, 10));
    first.complete(region(18, 1));
    AyahRangeSelection second;
    second.begin(region(18, 1));
    second.complete(region(18, 10));
    QCOMPARE(*first.range(), *second.range());
    QCOMPARE(qHash(*first.range()), qHash(*second.range()));
    // Three ranges go in but two are equal, so two remain; the third differs in its end alone.
    QSet<AyahRange> set{*first.range(), *second.range(), AyahRange{18, 1, 11}};
    QCOMPARE(set.size(), 2);
    QVERIFY(!(AyahRange{18, 1, 10} == AyahRange{19, 1, 10}));
}

void TestAyahRange::selectionStages()
{
    AyahRangeSelection selection;
    QCOMPARE(selection.stage(), AyahRangeStage::Idle);
    QVERIFY(!selection.isActive());
    QVERIFY(!selection.isArming());

    selection.begin(region(2, 5));
    QCOMPARE(selection.stage(), AyahRangeStage::Arming);
    QVERIFY(selection.isActive());
    QVERIFY(selection.isArming());

    QVERIFY(selection.complete(region(2, 9)));
    QCOMPARE(selection.stage(), AyahRangeStage::Picked);
    QVERIFY(selection.isActive());
    QVERIFY(!selection.isArming());

    // The anchor stays: a later completion re-picks from it.
    QVERIFY(selection.complete(region(2, 1)));
    // Measured from the anchor at 5, not from the earlier range of 5 to 9.
    QCOMPARE(selection.range(), std::optional<AyahRange>(AyahRange{2, 1, 5}));

    // A new first touch drops the picked range.
    selection.begin(region(3, 4));
    QCOMPARE(selection.stage(), AyahRangeStage::Arming);
    QVERIFY(!selection.range());

    selection.clear();
    QCOMPARE(selection.stage(), AyahRangeStage::Idle);
    QVERIFY(!selection.anchor());
}

// A range cannot span surahs. The refused completion returns false, leaves the stage as it was and
// sends no signal.
void TestAyahRange::completeOnAnotherSurahKeepsArming()
{
    AyahRangeSelection selection;
    selection.begin(region(2, 5));
    QSignalSpy spy(&selection, &AyahRangeSelection::changed);
    QVERIFY(!selection.complete(region(3, 1)));
    QCOMPARE(selection.stage(), AyahRangeStage::Arming);
    QCOMPARE(spy.count(), 0);

    // The refusal holds after a range was picked as well: 5 to 6 stays.
    selection.complete(region(2, 6));
    QVERIFY(!selection.complete(region(3, 1)));
    QCOMPARE(selection.range(), std::optional<AyahRange>(AyahRange{2, 5, 6}));
}

void TestAyahRange::completeWithoutAnchorFails()
{
    AyahRangeSelection selection;
    QSignalSpy spy(&selection, &AyahRangeSelection::changed);
    QVERIFY(!selection.complete(region(2, 5)));
    QCOMPARE(selection.stage(), AyahRangeStage::Idle);
    QCOMPARE(spy.count(), 0);
}

// Pins down when changed is sent. Clearing an idle selection is silent, but beginning twice at the
// same ayah notifies twice. The completion makes three and the first clear four; the second clear
// adds nothing.
void TestAyahRange::notifications()
{
    AyahRangeSelection selection;
    QSignalSpy spy(&selection, &AyahRangeSelection::changed);
    selection.clear();
    QCOMPARE(spy.count(), 0);
    selection.begin(region(2, 5));
    selection.begin(region(2, 5));
    QCOMPARE(spy.count(), 2);
    selection.complete(region(2, 5));
    QCOMPARE(spy.count(), 3);
    selection.clear();
    selection.clear();
    QCOMPARE(spy.count(), 4);
}

void TestAyahRange::rangeForQml()
{
    AyahRangeSelection selection;
    // Without a range the property is a null QVariant, so QML can test it for null.
    QVERIFY(selection.property("range").isNull());
    selection.begin(region(36, 2));
    QCOMPARE(selection.property("anchorAyah").toInt(), 2);
    selection.complete(region(36, 12));
    const QVariant range = selection.property("range");
    QCOMPARE(range.value<AyahRange>(), (AyahRange{36, 2, 12}));
    QCOMPARE(selection.property("stage").toInt(), int(AyahRangeStage::Picked));
}

// Runs on a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestAyahRange)
#include "tst_ayah_range.moc"
