/*
 * Tests a process-wide text scale that moves along a ladder of steps, and a small settings value
 * that joins that scale with line height and justification. Data tables cover the static
 * calculations: snapping, stepping, the tray-level mapping and the choice between two stored
 * sources. The other tests run load, set and save against in-memory stores and watch for change
 * signals. They share one StudyTextScale instance, so init() has to bring it back to 1.0 first;
 * checks such as "no signal was sent" rest on that starting value.
 */
#include "core/prefs/preference_store.h"
#include "core/settings/reader_display_settings.h"
#include "core/settings/study_text_scale.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

using namespace sq;

namespace {

const QString kScale = QString::fromLatin1(StudyTextScale::kScaleKey);
const QString kTray = QString::fromLatin1(StudyTextScale::kTrayLevelKey);
const QString kLineHeight = QString::fromLatin1(ReaderDisplaySettings::kLineHeightKey);
const QString kJustify = QString::fromLatin1(ReaderDisplaySettings::kJustifyKey);

} // namespace

// Qt Test runs the private slots as tests, pairing a slot with the one of the same name plus
// "_data" for its rows. A renamed test therefore needs its "_data" slot renamed too, or it runs
// without data.
class TestStudyTextScale : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void snapGoesToNearestStepLowerOnTies_data();
    void snapGoesToNearestStepLowerOnTies();
    void steppedClampsToTheLadder_data();
    void steppedClampsToTheLadder();
    void trayLevelMapsToTwelfths_data();
    void trayLevelMapsToTwelfths();
    void resolveTakesTheLargerCandidate_data();
    void resolveTakesTheLargerCandidate();
    void loadPublishesResolvedScaleAndWritesNothing();
    void setStoresOnlyAChangedStep();
    void displaySettingsLoadClampsAndDefaults_data();
    void displaySettingsLoadClampsAndDefaults();
    void displaySettingsCopyAndStep();
    void displaySettingsSaveStoresAllThree();
};

// Qt Test calls this before every test function and every data row. Loading an empty store
// resolves to 1.0. Without it, the 1.25 left behind by loadPublishesResolvedScaleAndWritesNothing
// would make set(1.0) a real change in the next test.
void TestStudyTextScale::init()
{
    MemoryPreferenceStore reset;
    StudyTextScale::instance()->load(reset);
    QCOMPARE(StudyTextScale::instance()->current(), 1.0);
}

void TestStudyTextScale::snapGoesToNearestStepLowerOnTies_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("snapped");
    // 1.04 lies between the steps 1.0 and 1.08 with the same computed distance to both, so this
    // row exercises the tie rule itself.
    QTest::newRow("equal distances in doubles: lower wins") << 1.04 << 1.0;
    QTest::newRow("just above the midpoint") << 1.041 << 1.08;
    // On paper 1.12 is 0.04 from both 1.08 and 1.16, but rounding in doubles leaves the upper
    // distance slightly smaller, so the tie rule does not apply. Rewriting the distance formula
    // could flip this row.
    QTest::newRow("nominal midpoint that falls upward") << 1.12 << 1.16;
    QTest::newRow("below the ladder") << 0.5 << 0.86;
    QTest::newRow("above the ladder") << 2.0 << 1.5;
    QTest::newRow("a step itself") << 1.33 << 1.33;
    QTest::newRow("negative") << -3.0 << 0.86;
}

void TestStudyTextScale::snapGoesToNearestStepLowerOnTies()
{
    QFETCH(double, scale);
    QFETCH(double, snapped);
    QCOMPARE(StudyTextScale::snap(scale), snapped);
}

void TestStudyTextScale::steppedClampsToTheLadder_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("scale");
    QTest::addColumn<double>("result");
    QTest::newRow("+1 at the top stays") << 1 << 1.5 << 1.5;
    QTest::newRow("-3 from 1.0 clamps at the bottom") << -3 << 1.0 << 0.86;
    QTest::newRow("+2 from 1.0") << 2 << 1.0 << 1.16;
    // The start value is snapped before stepping: 1.1 becomes 1.08, and one step up from there is
    // 1.16.
    QTest::newRow("from an off-ladder scale") << 1 << 1.1 << 1.16;
    QTest::newRow("zero snaps") << 0 << 1.2 << 1.16;
}

void TestStudyTextScale::steppedClampsToTheLadder()
{
    QFETCH(int, steps);
    QFETCH(double, scale);
    QFETCH(double, result);
    QCOMPARE(StudyTextScale::stepped(steps, scale), result);
}

void TestStudyTextScale::trayLevelMapsToTwelfths_data()
{
    // The streamed values must have exactly the column's type, hence the qint64(...) around each
    // literal; a plain int would fail Qt Test's type check.
    QTest::addColumn<qint64>("level");
    QTest::addColumn<double>("scale");
    QTest::newRow("0") << qint64(0) << 1.0;
    // A level adds twelfths to 1.0, and the sum is then snapped: 3 gives 1 + 3/12 = 1.25, while
    // 1000 gives about 84.3 and ends on the top step.
    QTest::newRow("3") << qint64(3) << 1.25;
    QTest::newRow("6") << qint64(6) << 1.5;
    QTest::newRow("-2: 0.833 snaps to the first step") << qint64(-2) << 0.86;
    QTest::newRow("huge") << qint64(1000) << 1.5;
}

void TestStudyTextScale::trayLevelMapsToTwelfths()
{
    QFETCH(qint64, level);
    QFETCH(double, scale);
    QCOMPARE(StudyTextScale::fromTrayLevel(level), scale);
}

void TestStudyTextScale::resolveTakesTheLargerCandidate_data()
{
    // An invalid QVariant stands for a missing preference, because a plain number column could not
    // tell "absent" from a real value.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QVariant>("level");
    QTest::addColumn<double>("scale");
    QTest::newRow("tray level raises the stored scale") << QVariant(1.08) << QVariant(qint64(3)) << 1.25;
    // Level 1 is 1 + 1/12, about 1.083, so the stored 1.42 is larger and wins.
    QTest::newRow("stored scale above the tray level") << QVariant(1.42) << QVariant(qint64(1)) << 1.42;
    QTest::newRow("neither") << QVariant() << QVariant() << 1.0;
    QTest::newRow("stored only, snapped") << QVariant(1.2) << QVariant() << 1.16;
    // A missing stored scale is left out of the comparison rather than counted as 1.0; otherwise
    // 1.0 would beat the 0.86 that level -2 gives.
    QTest::newRow("tray level only") << QVariant() << QVariant(qint64(-2)) << 0.86;
}

void TestStudyTextScale::resolveTakesTheLargerCandidate()
{
    QFETCH(QVariant, stored);
    QFETCH(QVariant, level);
    QFETCH(double, scale);
    const std::optional<double> s = stored.isValid() ? std::optional(stored.toDouble()) : std::nullopt;
    const std::optional<qint64> l = level.isValid() ? std::optional(level.toLongLong()) : std::nullopt;
    QCOMPARE(StudyTextScale::resolve(s, l), scale);
}

void TestStudyTextScale::loadPublishesResolvedScaleAndWritesNothing()
{
    StudyTextScale* scale = StudyTextScale::instance();
    // Created after init() has run, so a signal from the reset is not counted.
    QSignalSpy spy(scale, &StudyTextScale::currentChanged);
    MemoryPreferenceStore empty;
    scale->load(empty);
    QCOMPARE(scale->current(), 1.0);
    QCOMPARE(spy.count(), 0);
    QVERIFY(empty.keys().isEmpty());

    // Level 3 maps to 1.25, which beats the stored 1.08, so the value moves away from 1.0 and one
    // signal follows.
    MemoryPreferenceStore older({{kScale, 1.08}, {kTray, qint64(3)}});
    scale->load(older);
    QCOMPARE(scale->current(), 1.25);
    QCOMPARE(spy.count(), 1);
    // The older level is never written or removed.
    QCOMPARE(older.getInt(kTray), std::optional<qint64>(3));
    // The stored scale also keeps its 1.08 although 1.25 is now in effect: load() does not write
    // the resolved value back.
    QCOMPARE(older.getDouble(kScale), std::optional(1.08));
}

void TestStudyTextScale::setStoresOnlyAChangedStep()
{
    StudyTextScale* scale = StudyTextScale::instance();
    QSignalSpy spy(scale, &StudyTextScale::currentChanged);
    MemoryPreferenceStore store;
    // The scale is already 1.0, so set() reports success without writing the key or sending a
    // signal. True therefore does not mean that something was stored.
    QVERIFY(scale->set(1.0, store));
    QCOMPARE(spy.count(), 0);
    QVERIFY(!store.contains(kScale));

    // 1.1 is 0.02 from 1.08 and 0.06 from 1.16. The snapped step is what gets published and
    // stored, not the raw argument.
    QVERIFY(scale->set(1.1, store));
    QCOMPARE(scale->current(), 1.08);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(store.getDouble(kScale), std::optional(1.08));
    // Another value snapping to the same step changes nothing.
    QVERIFY(scale->set(1.09, store));
    QCOMPARE(spy.count(), 1);
}

void TestStudyTextScale::displaySettingsLoadClampsAndDefaults_data()
{
    QTest::addColumn<QVariant>("lineHeight");
    QTest::addColumn<QVariant>("justify");
    QTest::addColumn<double>("expectedLineHeight");
    QTest::addColumn<bool>("expectedJustify");
    QTest::newRow("absent") << QVariant() << QVariant() << 1.0 << true;
    QTest::newRow("too tall") << QVariant(1.3) << QVariant(false) << 1.16 << false;
    QTest::newRow("too short") << QVariant(0.5) << QVariant(true) << 0.88 << true;
    // Line height has a range, 0.88 to 1.16, and no ladder: 0.95 comes back unchanged. The missing
    // justify value falls back to true.
    QTest::newRow("inside") << QVariant(0.95) << QVariant() << 0.95 << true;
}

void TestStudyTextScale::displaySettingsLoadClampsAndDefaults()
{
    QFETCH(QVariant, lineHeight);
    QFETCH(QVariant, justify);
    QFETCH(double, expectedLineHeight);
    QFETCH(bool, expectedJustify);
    MemoryPreferenceStore store;
    // A key is written only when the row has a value, so the "absent" row really tests defaults.
    if (lineHeight.isValid())
        store.setDouble(kLineHeight, lineHeight.toDouble());
    if (justify.isValid())
        store.setBool(kJustify, justify.toBool());
    // The scale comes from the shared value, never from the store.
    store.setDouble(kScale, 1.5);
    const ReaderDisplaySettings settings = ReaderDisplaySettings::load(store);
    // 1.0 is the shared value set by init(); the 1.5 just stored would show up here if load() read
    // the scale key.
    QCOMPARE(settings.fontScale(), 1.0);
    QCOMPARE(settings.lineHeightScale(), expectedLineHeight);
    QCOMPARE(settings.justifyText(), expectedJustify);
}

void TestStudyTextScale::displaySettingsCopyAndStep()
{
    const ReaderDisplaySettings base(1.0, 1.0, true);
    // The order here is scale, justify, line height, unlike the constructor's scale, line height,
    // justify. Both numbers end at 1.16 for different reasons: 1.2 snaps to the nearest step,
    // while 2.0 is cut to the line-height maximum.
    const ReaderDisplaySettings copy = base.copyWith(1.2, false, 2.0);
    QCOMPARE(copy.fontScale(), 1.16);
    QCOMPARE(copy.lineHeightScale(), 1.16);
    QCOMPARE(copy.justifyText(), false);
    QCOMPARE(base.copyWith(), base);

    const ReaderDisplaySettings top(1.5, 1.0, true);
    QVERIFY(!top.canGrow());
    QVERIFY(top.canShrink());
    // Stepping past the end gives an equal value instead of failing.
    QCOMPARE(top.stepped(1), top);
    QCOMPARE(top.stepped(-1).fontScale(), 1.42);
    const ReaderDisplaySettings bottom(0.86, 1.0, true);
    QVERIFY(bottom.canGrow());
    QVERIFY(!bottom.canShrink());
    QCOMPARE(bottom.stepped(-5).fontScale(), 0.86);
}

void TestStudyTextScale::displaySettingsSaveStoresAllThree()
{
    MemoryPreferenceStore store;
    QStringList order;
    // The keys are collected as the store announces them, which lets the test check the order of
    // writes as well as the values.
    connect(&store, &PreferenceStore::changed, this, [&](const QString& key) { order << key; });
    // 1.25 differs from the 1.0 set by init(). That matters because an unchanged scale would not
    // be stored, and its key would be missing from the expected order.
    QVERIFY(ReaderDisplaySettings(1.25, 0.9, false).save(store));
    QCOMPARE(order, (QStringList{kScale, kLineHeight, kJustify}));
    QCOMPARE(StudyTextScale::instance()->current(), 1.25);
    QCOMPARE(store.getDouble(kScale), std::optional(1.25));
    QCOMPARE(store.getDouble(kLineHeight), std::optional(0.9));
    QCOMPARE(store.getBool(kJustify), std::optional(false));
}

// The guiless main creates a QCoreApplication, so no display is needed. The moc include after it
// is required because the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestStudyTextScale)
#include "tst_study_text_scale.moc"
