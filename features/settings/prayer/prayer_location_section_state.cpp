/*
 * Turns the state of the prayer-times controller into texts and rows for the settings section.
 * Nothing is cached here: each getter asks the controller when it is read, and the three signals
 * tell QML which group to read again. The controller is held weakly, so every getter has a
 * fallback for a null one.
 */
#include "features/settings/prayer/prayer_location_section_state.h"

#include "core/numerals/numerals_switch.h"
#include "core/registry/service_registry.h"
#include "features/muslim_tools/controller/prayer_times_controller.h"
#include "features/muslim_tools/methods/prayer_methods.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

// tryFind may give null; the section then reports itself as not available.
PrayerLocationSectionState::PrayerLocationSectionState(QObject* parent)
    : PrayerLocationSectionState(ServiceRegistry::global().tryFind<PrayerTimesController>(), parent)
{
}

PrayerLocationSectionState::PrayerLocationSectionState(PrayerTimesController* controller, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
{
    // Without a controller nothing is connected, so none of the signals is forwarded and QML keeps
    // the fallback values.
    if (!m_controller)
        return;
    // The loop works because these signals share one signature, which the braced list needs to
    // deduce a single pointer type.
    for (auto signal : {&PrayerTimesController::locationChanged, &PrayerTimesController::detectingChanged,
                        &PrayerTimesController::calcMethodChanged, &PrayerTimesController::methodLabelChanged})
        connect(m_controller, signal, this, &PrayerLocationSectionState::rowsChanged);
    // New times can change the next prayer too, and the countdown line names it, so all three
    // groups are announced.
    connect(m_controller, &PrayerTimesController::timesChanged, this, [this] {
        emit rowsChanged();
        emit timesChanged();
        emit countdownChanged();
    });
    connect(m_controller, &PrayerTimesController::countdownChanged, this,
            &PrayerLocationSectionState::countdownChanged);
    // The times are written in the digits of the moment.
    connect(NumeralsSwitch::instance(), &NumeralsSwitch::useEasternChanged, this,
            &PrayerLocationSectionState::timesChanged);
}

QObject* PrayerLocationSectionState::controllerObject() const
{
    return m_controller.data();
}

QString PrayerLocationSectionState::cityValue() const
{
    const QString name = m_controller ? m_controller->cityName() : QString();
    return name.isEmpty() ? u"لم تُحدَّد بعد"_s : name;
}

bool PrayerLocationSectionState::detecting() const
{
    return m_controller && m_controller->detecting();
}

// Both conditions must hold: a place in Libya with another source in use still gives false, and so
// does the table in use elsewhere.
bool PrayerLocationSectionState::libyanSource() const
{
    return m_controller && m_controller->inLibya() && m_controller->usingLibyaTable();
}

QString PrayerLocationSectionState::methodLabel() const
{
    return m_controller ? m_controller->methodLabel() : QString();
}

QVariantList PrayerLocationSectionState::cells() const
{
    QVariantList cells;
    // Read once, so the six cells are compared with the same answer even if the next prayer
    // changes between two calls.
    const std::optional<SalatName> next = m_controller ? m_controller->nextPrayer() : std::nullopt;
    // Font Awesome: the night clouded at dawn, the sun rising, high, past its height, the
    // moon at dusk and at night.
    struct Glyph
    {
        SalatName name;
        int codePoint;
        bool regular;
    };
    // The order here is the order of the cells. Two code points appear twice and differ by
    // `regular`: 0xF185 is Dhuhr when false and Asr when true, 0xF186 is Isha when false and
    // Maghrib when true.
    static constexpr Glyph kGlyphs[] = {
        {SalatName::Fajr, 0xF6C3, false},  {SalatName::Shurouq, 0xF6C4, false}, {SalatName::Dhuhr, 0xF185, false},
        {SalatName::Asr, 0xF185, true},    {SalatName::Maghrib, 0xF186, true},  {SalatName::Isha, 0xF186, false},
    };
    for (const Glyph& glyph : kGlyphs) {
        const SalatName name = glyph.name;
        // With Asr as the next prayer, only the Asr cell has "next" true. An empty optional equals
        // no name, so then no cell is marked. Without a controller the time is the text
        // prayerClockText gives for no time.
        cells.append(QVariantMap{
            {u"key"_s, salatKey(name)},
            {u"glyph"_s, glyph.codePoint},
            {u"regular"_s, glyph.regular},
            {u"label"_s, salatLabel(name)},
            {u"time"_s, m_controller ? m_controller->displayTime(name) : prayerClockText(std::nullopt)},
            {u"next"_s, next == name && name != SalatName::Shurouq},
        });
    }
    return cells;
}

bool PrayerLocationSectionState::hasNextPrayer() const
{
    return m_controller && m_controller->nextPrayer().has_value();
}

QString PrayerLocationSectionState::countdownLine() const
{
    // Also covers a null controller, which makes both the dereference of the optional and the
    // calls below valid.
    if (!hasNextPrayer())
        return {};
    return salatLabel(*m_controller->nextPrayer()) + u" بعد "_s + m_controller->countdown();
}

QVariantList PrayerLocationSectionState::methodRows() const
{
    // An invokable has no change signal, so a picker must call it again to see a new selection or
    // country. The country goes into the description text, while the mark depends on the id alone.
    QVariantList rows;
    const QString current = m_controller ? m_controller->calcMethod() : QString();
    const QString country = m_controller ? m_controller->countryCode() : QString();
    for (const PrayerMethodOption& option : prayerMethodOptions()) {
        rows.append(QVariantMap{
            {u"id"_s, option.id},
            {u"label"_s, option.label},
            {u"description"_s, prayerMethodPickerDescription(option, country)},
            {u"selected"_s, option.id == current},
        });
    }
    return rows;
}

void PrayerLocationSectionState::detectLocation()
{
    // A second tap while a detection is running is ignored and doesn't start another.
    if (m_controller && !m_controller->detecting())
        m_controller->detectLocation();
}

void PrayerLocationSectionState::chooseMethod(const QString& id)
{
    if (m_controller)
        m_controller->setCalcMethod(id);
}

} // namespace sq
