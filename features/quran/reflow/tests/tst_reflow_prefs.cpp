// The reflow settings: what a stored zoom loads as, the rounding and the bounds of a set, an
// equal set that neither notifies nor stores, a value set before the read finishes, the follow
// switch, and the size text in either digits.

#include "core/numerals/numerals.h"
#include "core/prefs/preferences.h"
#include "features/quran/reflow/reflow_prefs.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

// Installs a store with the given values, then resets ReflowPrefs so that the next load() reads
// again; without the reset the once-per-process read would carry an earlier test's values over.
// Use the returned store only until the next call, which installs another.
PreferenceStore& useStore(PreferenceStore::Values values = {})
{
    Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>(std::move(values)));
    ReflowPrefs::resetForTesting();
    return Preferences::instance();
}

// On a timeout the macro records the failure and returns from this helper only, so the calling
// test runs on.
void settle(QFuture<void> future)
{
    QTRY_VERIFY(future.isFinished());
}

} // namespace

class TestReflowPrefs : public QObject
{
    Q_OBJECT

private slots:
    // The digit choice is shared by the whole process, and this runs after each row, failed or
    // not, so it cannot leak into the next.
    void cleanup() { setNumeralsUseEastern(false); }

    void aStoredZoomLoadsWithinItsBounds_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("on");
        // An invalid QVariant stands for a key that is absent from the store, not for a stored
        // zero.
        QTest::newRow("none") << QVariant() << 1.0 << false;
        QTest::newRow("0.5") << QVariant(0.5) << 1.0 << false;
        QTest::newRow("4.2") << QVariant(4.2) << 3.0 << true;
        QTest::newRow("1.7") << QVariant(1.7) << 1.7 << true;
    }
    void aStoredZoomLoadsWithinItsBounds()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, zoom);
        QFETCH(bool, on);
        PreferenceStore::Values values;
        if (stored.isValid())
            values.insert(ReflowPrefs::kZoomKey, stored.toDouble());
        // False differs from the value follow has when nothing is stored, so reading it back shows
        // that the store was read.
        values.insert(ReflowPrefs::kFollowKey, false);
        useStore(values);
        ReflowPrefs& prefs = ReflowPrefs::instance();
        settle(prefs.load());
        QCOMPARE(prefs.zoom(), zoom);
        QCOMPARE(prefs.on(), on);
        QCOMPARE(prefs.follow(), false);
        // Once per process: a later value in the store is not read again.
        Preferences::instance().setDouble(ReflowPrefs::kZoomKey, 2.0);
        settle(prefs.load());
        QCOMPARE(prefs.zoom(), zoom);
    }

    void setRoundsToTheTenthAndKeepsTheBounds_data()
    {
        QTest::addColumn<double>("set");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("on");
        // Rounding a half away from zero, as for 1.25 below, would give 1.1 here; 1.05 must still
        // end as 1.0, which counts as off.
        QTest::newRow("1.05: off") << 1.05 << 1.0 << false;
        QTest::newRow("1.1: on") << 1.1 << 1.1 << true;
        QTest::newRow("1.26") << 1.26 << 1.3 << true;
        QTest::newRow("1.25, a half away from zero") << 1.25 << 1.3 << true;
        QTest::newRow("2.95") << 2.95 << 3.0 << true;
        QTest::newRow("0.5") << 0.5 << 1.0 << false;
        QTest::newRow("4.2") << 4.2 << 3.0 << true;
    }
    void setRoundsToTheTenthAndKeepsTheBounds()
    {
        QFETCH(double, set);
        QFETCH(double, zoom);
        QFETCH(bool, on);
        // No row ends at 2.0, so each set is a real change and has to reach the store.
        PreferenceStore& store = useStore({{ReflowPrefs::kZoomKey, 2.0}});
        ReflowPrefs& prefs = ReflowPrefs::instance();
        settle(prefs.load());
        prefs.setZoom(set);
        QCOMPARE(prefs.zoom(), zoom);
        QCOMPARE(prefs.on(), on);
        // The write may land after setZoom returns, hence the retry. Switching off stores 1.0 and
        // does not remove the key.
        QTRY_COMPARE(store.getDouble(ReflowPrefs::kZoomKey), std::optional<double>(zoom));
    }

    void anEqualSetNeitherNotifiesNorStores()
    {
        PreferenceStore& store = useStore({{ReflowPrefs::kZoomKey, 1.5}});
        ReflowPrefs& prefs = ReflowPrefs::instance();
        settle(prefs.load());
        // Both spies start after the load, so they count only what the sets below cause.
        QSignalSpy zoom(&prefs, &ReflowPrefs::zoomChanged);
        QSignalSpy stored(&store, &PreferenceStore::changed);
        prefs.setZoom(1.5);
        prefs.setZoom(1.52); // rounds to the same tenth
        // Runs the event loop for a moment, so that a wrongly queued write would show up before
        // the counts are checked.
        QTest::qWait(20);
        QCOMPARE(zoom.size(), 0);
        QCOMPARE(stored.size(), 0);
        // No follow value was stored, so true equals the default and must not be written either.
        prefs.setFollow(true);
        QTest::qWait(20);
        QCOMPARE(stored.size(), 0);
    }

    void quickSetsLeaveTheLastValueStored()
    {
        PreferenceStore& store = useStore();
        ReflowPrefs& prefs = ReflowPrefs::instance();
        // The sets follow each other without a return to the event loop, so several writes can be
        // under way at once.
        for (double z : {1.5, 2.0, 2.4, 1.2})
            prefs.setZoom(z);
        prefs.setFollow(false);
        prefs.setFollow(true);
        prefs.setFollow(false);
        QTRY_COMPARE(store.getDouble(ReflowPrefs::kZoomKey), std::optional<double>(1.2));
        QTRY_COMPARE(store.getBool(ReflowPrefs::kFollowKey), std::optional<bool>(false));
        // The right value has been seen once; the wait gives a late write of 1.5, 2.0 or 2.4 the
        // chance to overwrite it.
        QTest::qWait(20);
        QCOMPARE(store.getDouble(ReflowPrefs::kZoomKey), std::optional<double>(1.2));
    }

    void aValueSetBeforeTheReadFinishesIsKept()
    {
        useStore({{ReflowPrefs::kZoomKey, 2.5}, {ReflowPrefs::kFollowKey, false}});
        ReflowPrefs& prefs = ReflowPrefs::instance();
        const QFuture<void> loading = prefs.load();
        // Set before the read is waited for: the stored 2.5 must not replace 1.4 when the load
        // completes.
        prefs.setZoom(1.4);
        settle(loading);
        QCOMPARE(prefs.zoom(), 1.4);
        QCOMPARE(prefs.follow(), false); // not set: read
    }

    void theSizeTextHasOneDecimalInTheChosenDigits_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1.0 << false << u"×1.0"_qs;
        QTest::newRow("1.5") << 1.5 << false << u"×1.5"_qs;
        // Only the digits change; the multiplication sign and the point stay as they are.
        QTest::newRow("3 in Arabic-Indic digits") << 3.0 << true << u"×٣.٠"_qs;
        QTest::newRow("1.5 in Arabic-Indic digits") << 1.5 << true << u"×١.٥"_qs;
    }
    void theSizeTextHasOneDecimalInTheChosenDigits()
    {
        QFETCH(double, zoom);
        QFETCH(bool, eastern);
        QFETCH(QString, text);
        // The choice must be made before the call, since reflowSizeText takes only the zoom.
        setNumeralsUseEastern(eastern);
        QCOMPARE(reflowSizeText(zoom), text);
    }
};

QTEST_GUILESS_MAIN(TestReflowPrefs)
#include "tst_reflow_prefs.moc"
