#include "print_label_fixture.h"

#include "core/async/clock.h"
#include "core/numerals/numerals.h"
#include "core/prefs/preferences.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "core/registry/service_registry.h"
#include "features/muslim_tools/controller/prayer_times_controller.h"

#include <QtCore/QDir>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

// 16 December 2026, local midnight: the prayer day the screenshots show.
const QDateTime kDayStart(QDate(2026, 12, 16), QTime(0, 0));

// What the tests drive from QML: the print labels' load and the prayer controller's clock.
class ChromeTestHooks : public QObject
{
    Q_OBJECT
public:
    ChromeTestHooks(sq::ManualClock& clock, sq::PrayerTimesController& prayer)
        : m_clock(clock)
        , m_prayer(prayer)
    {
    }

    // Forgets the labels: the views go back to their typed fallbacks until loadLabels.
    Q_INVOKABLE void forgetLabels()
    {
        sq::MushafPrintLabels::resetForTesting();
        sq::MushafPrintLabels::setByteSourceForTesting(&sq::testing::printLabelAssetBytes);
    }
    Q_INVOKABLE void loadLabels() { sq::MushafPrintLabels::ensureLoaded(); }
    // The fixed day of times at that time of the day (the clock only moves forward).
    Q_INVOKABLE void showPrayerDayAt(int hour, int minute)
    {
        const qint64 target = kDayStart.addSecs(hour * 3600 + minute * 60).toMSecsSinceEpoch();
        if (target > m_clock.nowMs())
            m_clock.advance(target - m_clock.nowMs());
        m_prayer.showFixedDayForTesting();
    }
    // The controller's own day at that time: the first-run place (Tripoli) computed, without a
    // packaged timetable here, by the calculator.
    Q_INVOKABLE void computePrayerDayAt(int hour, int minute)
    {
        const qint64 target = kDayStart.addSecs(hour * 3600 + minute * 60).toMSecsSinceEpoch();
        if (target > m_clock.nowMs())
            m_clock.advance(target - m_clock.nowMs());
        m_prayer.computeTimes();
    }
    Q_INVOKABLE void clearPrayerTimes() { m_prayer.showTimes(std::nullopt, std::nullopt, std::nullopt); }
    // The digits setting, as the settings flip it.
    Q_INVOKABLE void setEasternNumerals(bool eastern) { sq::setNumeralsUseEastern(eastern); }

private:
    sq::ManualClock& m_clock;
    sq::PrayerTimesController& m_prayer;
};

} // namespace

// The printed names come from the traced fixture labels, preferences from memory, the prayer
// times from a registered controller on a fixed clock, and the images the tests grab go
// beside the binary.
void sqQuickTestSetup(QQmlEngine* engine)
{
    sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
    sq::MushafPrintLabels::setByteSourceForTesting(&sq::testing::printLabelAssetBytes);
    sq::MushafPrintLabels::ensureLoaded();
    // One controller for the run; each test file's engine sets up again.
    static sq::ManualClock clock(kDayStart.toMSecsSinceEpoch());
    static sq::MemoryPreferenceStore prayerPrefs;
    auto& registry = sq::ServiceRegistry::global();
    if (!registry.isRegistered<sq::PrayerTimesController>()) {
        registry.put(std::make_unique<sq::PrayerTimesController>(
            nullptr, [] { return QtFuture::makeReadyFuture<sq::PreferenceStore*>(&prayerPrefs); }, nullptr, clock));
    }
    auto& prayer = registry.find<sq::PrayerTimesController>();
    const QString dir = qEnvironmentVariable("SQ_TEST_OUTPUT_DIR", QDir::tempPath());
    QDir().mkpath(dir);
    engine->rootContext()->setContextProperty(QStringLiteral("testOutputDir"), dir);
    auto* hooks = new ChromeTestHooks(clock, prayer);
    hooks->setParent(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("chromeTest"), hooks);
}

#include "chrome_qml_setup.moc"
