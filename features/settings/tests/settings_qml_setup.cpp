#include "core/app_services/app_version_info.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/settings/settings_controller.h"
#include "core/guide/guide_service.h"
#include "core/async/clock.h"
#include "core/registry/service_registry.h"
#include "core/share/system_share.h"
#include "data/libya_prayer_times/libya_prayer_times_repository.h"
#include "features/muslim_tools/controller/prayer_times_controller.h"
#include "features/settings/settings_gallery.h"
#include "features/support/app_support.h"
#include "tests/support/temp_app_folders.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>

namespace {

using namespace Qt::Literals::StringLiterals;

// No timetable unless a test turns on its one-city table: the controller then calculates,
// and the tests hand in the days themselves.
class TestTimetable final : public sq::PrayerTimetable
{
    template <class T>
    static QFuture<std::optional<T>> ready(std::optional<T> value = std::nullopt)
    {
        return QtFuture::makeReadyFuture(std::move(value));
    }

public:
    static constexpr qint64 kTripoliId = 7;
    bool on = false;

    QFuture<std::optional<sq::LibyaDayRow>> prayerTimesForDate(qint64 cityId, int, int) override
    {
        if (!on || cityId != kTripoliId)
            return ready<sq::LibyaDayRow>();
        return ready<sq::LibyaDayRow>(sq::LibyaDayRow{{u"fajr"_s, u"5:01"_s}, {u"shurouq"_s, u"6:31"_s},
                                                      {u"dhuhr"_s, u"12:02"_s}, {u"asr"_s, u"15:33"_s},
                                                      {u"maghrib"_s, u"18:04"_s}, {u"isha"_s, u"19:35"_s}});
    }
    QFuture<std::optional<sq::LibyaTableCity>> nearestCity(double, double) override
    {
        return on ? ready(std::optional(sq::LibyaTableCity{kTripoliId, u"طرابلس"_s})) : ready<sq::LibyaTableCity>();
    }
    QFuture<std::optional<qint64>> cityIdByName(const QString& name) override
    {
        return on && name == u"طرابلس" ? ready<qint64>(kTripoliId) : ready<qint64>();
    }
    QFuture<std::optional<QString>> label() override
    {
        return on ? ready<QString>(u"جداول عيّنة محسوبة، ليست جداول الأوقاف"_s) : ready<QString>();
    }
};

TestTimetable& testTimetable()
{
    static auto* table = new TestTimetable;
    return *table;
}

// What the QML tests of the settings screens need besides the rooms: where screenshots go
// ("SQ_SHOT_DIR", none by default), a light or dark palette, the reader-tour requests the
// guide service saw and the texts put on the clipboard (the desktop share's).
class ShotSupport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString dir READ dir CONSTANT)
    Q_PROPERTY(int tourRequests READ tourRequests NOTIFY tourRequested)
    Q_PROPERTY(QStringList clipboard READ clipboard NOTIFY clipboardChanged)

public:
    explicit ShotSupport(QObject* parent)
        : QObject(parent)
    {
        connect(&sq::GuideService::instance(), &sq::GuideService::requestedChanged, this, [this] {
            if (sq::GuideService::instance().requested() == QLatin1String("reader")) {
                ++m_tourRequests;
                emit tourRequested();
            }
        });
        sq::ClipboardPort::install([self = QPointer(this)](const QString& text) {
            if (self) {
                self->m_clipboard << text;
                emit self->clipboardChanged();
            }
        });
    }
    ~ShotSupport() override { sq::ClipboardPort::install({}); }
    QString dir() const { return qEnvironmentVariable("SQ_SHOT_DIR"); }
    int tourRequests() const { return m_tourRequests; }
    QStringList clipboard() const { return m_clipboard; }

    Q_INVOKABLE void useDark(bool dark) { sq::SettingsGallery().useDark(dark); }

signals:
    void tourRequested();
    void clipboardChanged();

private:
    int m_tourRequests = 0;
    QStringList m_clipboard;
};

// The prayer-times controller of these tests, on a clock that moves only when told: times,
// a next prayer and a countdown handed in as the computing of times will hand them.
class PrayerFake : public QObject
{
    Q_OBJECT

public:
    PrayerFake(sq::PrayerTimesController& controller, sq::ManualClock& clock, QObject* parent)
        : QObject(parent)
        , m_controller(controller)
        , m_clock(clock)
    {
    }

    // Today's times as "HH:mm" by prayer key; the next prayer at the given seconds from now.
    Q_INVOKABLE void showTimes(const QVariantMap& times, const QString& next, int secondsToNext,
                               bool fromLibyaTable = false)
    {
        sq::PrayerDayTimes day;
        const QDate today = m_clock.now().date();
        for (auto it = times.cbegin(); it != times.cend(); ++it) {
            if (const auto name = sq::salatFromKey(it.key()))
                day.insert(*name, QDateTime(today, QTime::fromString(it.value().toString(), u"HH:mm")));
        }
        m_controller.showTimes(day, sq::salatFromKey(next), m_clock.now().addSecs(secondsToNext), fromLibyaTable);
    }
    Q_INVOKABLE void clearTimes() { m_controller.showTimes(std::nullopt, std::nullopt, std::nullopt); }
    Q_INVOKABLE void advance(int ms) { m_clock.advance(ms); }
    // Turns the one-city table (Tripoli, with its label) on or off.
    Q_INVOKABLE void useTable(bool on) { testTimetable().on = on; }
    Q_INVOKABLE QString stored(const QString& key) const
    {
        return sq::Preferences::instance().getString(key).value_or(QStringLiteral("(none)"));
    }

private:
    sq::PrayerTimesController& m_controller;
    sq::ManualClock& m_clock;
};

} // namespace

void sqQuickTestSetup(QQmlEngine* engine)
{
    static bool done = false;
    if (!done) {
        done = true;
        sq::Preferences::installForTesting(std::make_unique<sq::MemoryPreferenceStore>());
        static sq::testing::TempAppFolders folders;
        sq::AppVersionInfo::setManifestReaderForTesting([] { return QStringLiteral("version: 1.2.3+45\n"); });
        sq::SettingsController::ensureRegistered();
        // A service nobody answers: the support chat's controller can be made (never started
        // here, since no navigator shows its screen).
        sq::AppSupport::setServiceOrigin(QUrl(QStringLiteral("http://127.0.0.1:9")));
    }
    static sq::ManualClock clock(QDateTime(QDate(2026, 12, 16), QTime(9, 0)).toMSecsSinceEpoch());
    sq::ServiceRegistry& registry = sq::ServiceRegistry::global();
    if (!registry.isRegistered<sq::PrayerTimesController>()) {
        registry.put(std::make_unique<sq::PrayerTimesController>(
            std::shared_ptr<sq::LocationService>(sq::LocationService::platform()), &sq::Preferences::ready, nullptr,
            clock, std::shared_ptr<sq::PrayerTimetable>(&testTimetable(), [](sq::PrayerTimetable*) {})));
    }
    engine->rootContext()->setContextProperty(QStringLiteral("shots"), new ShotSupport(engine));
    engine->rootContext()->setContextProperty(
        QStringLiteral("prayerFake"), new PrayerFake(registry.find<sq::PrayerTimesController>(), clock, engine));
}

#include "settings_qml_setup.moc"
