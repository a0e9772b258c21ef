/*
 * Converts a khatma between a database row and KhatmaModel, and works out its progress. Enum
 * values pass through tables of stored texts; columns pass through RowReader, which tells missing
 * values from wrongly typed ones. fromMap fills the fields and then decodes the ward list, and
 * toMap writes the fields back. When a ward list is present, the figures count wards; otherwise
 * they fall back on the plan's days and the current page.
 */
#include "data/khatma/khatma_model.h"

#include "core/database/sql_row.h"

#include <algorithm>
#include <array>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// Compares the whole text, case included. No match gives none, and each caller picks its own
// fallback.
template <class E, std::size_t N>
std::optional<E> fromTable(const std::array<std::pair<E, const char*>, N>& table, const QString& key)
{
    for (const auto& [value, text] : table) {
        if (key == QLatin1StringView(text))
            return value;
    }
    return std::nullopt;
}

// A value without a row gives an empty text, so a new enum value needs a row in its table, or it
// is stored as a text that reads back as the fallback.
template <class E, std::size_t N>
QString keyIn(const std::array<std::pair<E, const char*>, N>& table, E value)
{
    for (const auto& [v, text] : table) {
        if (v == value)
            return QString::fromLatin1(text);
    }
    return {};
}

// These texts are stored in the scope_kind column. Changing one would make existing rows read back
// as Quran, the fallback for unknown keys.
constexpr std::array<std::pair<KhatmaScopeKind, const char*>, 7> kScopeKinds{{
    {KhatmaScopeKind::Quran, "quran"},
    {KhatmaScopeKind::Juz, "juz"},
    {KhatmaScopeKind::Hizb, "hizb"},
    {KhatmaScopeKind::Rub, "rub"},
    {KhatmaScopeKind::Thumn, "thumn"},
    {KhatmaScopeKind::Surah, "surah"},
    {KhatmaScopeKind::Ayahs, "ayahs"},
}};

constexpr std::array<std::pair<KhatmaReminderMode, const char*>, 3> kReminderModes{{
    {KhatmaReminderMode::None, "none"},
    {KhatmaReminderMode::Prayer, "prayer"},
    {KhatmaReminderMode::Fixed, "fixed"},
}};

constexpr std::array<std::pair<KhatmaReminderPrayer, const char*>, 5> kReminderPrayers{{
    {KhatmaReminderPrayer::Fajr, "fajr"},
    {KhatmaReminderPrayer::Dhuhr, "dhuhr"},
    {KhatmaReminderPrayer::Asr, "asr"},
    {KhatmaReminderPrayer::Maghrib, "maghrib"},
    {KhatmaReminderPrayer::Isha, "isha"},
}};

// The model keeps plan_type as plain text, so fromMap does not go through this table and an
// unknown type survives a round trip unchanged.
constexpr std::array<std::pair<KhatmaPlanType, const char*>, 8> kPlanTypes{{
    {KhatmaPlanType::ThumnPerDay, "thumn_per_day"},
    {KhatmaPlanType::QuarterPerDay, "quarter_per_day"},
    {KhatmaPlanType::TwoQuartersPerDay, "two_quarters_per_day"},
    {KhatmaPlanType::ThreeQuartersPerDay, "three_quarters_per_day"},
    {KhatmaPlanType::HizbPerDay, "hizb_per_day"},
    {KhatmaPlanType::HizbAndHalfPerDay, "hizb_and_half_per_day"},
    {KhatmaPlanType::JuzPerDay, "juz_per_day"},
    {KhatmaPlanType::Custom, "custom"},
}};

// A column's value: absent and null alike are none; a value of another type than asked fails.
class RowReader
{
public:
    explicit RowReader(const QVariantMap& map) : m_map(map) {}

    std::optional<qint64> integer(const char* column) const
    {
        const QVariant v = m_map.value(QString::fromLatin1(column));
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        // Checked before converting, because toLongLong() would accept a text such as "5" and turn
        // an unreadable one into 0.
        if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int && v.typeId() != QMetaType::Bool)
            throw KhatmaRowError(u"%1 is not an integer"_s.arg(QLatin1StringView(column)));
        return v.toLongLong();
    }
    std::optional<QString> text(const char* column) const
    {
        const QVariant v = m_map.value(QString::fromLatin1(column));
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        if (v.typeId() != QMetaType::QString)
            throw KhatmaRowError(u"%1 is not a text"_s.arg(QLatin1StringView(column)));
        return v.toString();
    }
    // Builds on integer(), so a wrong type has already thrown there and only absent or null is
    // left to refuse.
    qint64 requiredInteger(const char* column) const
    {
        const std::optional<qint64> v = integer(column);
        if (!v)
            throw KhatmaRowError(u"%1 is missing"_s.arg(QLatin1StringView(column)));
        return *v;
    }
    QString requiredText(const char* column) const
    {
        const std::optional<QString> v = text(column);
        if (!v)
            throw KhatmaRowError(u"%1 is missing"_s.arg(QLatin1StringView(column)));
        return *v;
    }

private:
    // A reference, not a copy: the map must outlive the reader, as it does in fromMap.
    const QVariantMap& m_map;
};

// None becomes an invalid QVariant, which RowReader reads as none again.
QVariant optionalText(const std::optional<QString>& text)
{
    return text ? QVariant(*text) : QVariant();
}

} // namespace

QString khatmaScopeKindKey(KhatmaScopeKind kind)
{
    return keyIn(kScopeKinds, kind);
}

KhatmaScopeKind khatmaScopeKindFromKey(const QString& key)
{
    return fromTable(kScopeKinds, key).value_or(KhatmaScopeKind::Quran);
}

QString khatmaReminderModeName(KhatmaReminderMode mode)
{
    return keyIn(kReminderModes, mode);
}

KhatmaReminderMode khatmaReminderModeFromName(const QString& name)
{
    return fromTable(kReminderModes, name).value_or(KhatmaReminderMode::None);
}

QString khatmaReminderPrayerKey(KhatmaReminderPrayer prayer)
{
    return keyIn(kReminderPrayers, prayer);
}

// The name to display; khatmaReminderPrayerKey gives the text to store. The switch has no default,
// so compilers can warn when a new value is not handled, and the return after it covers values
// outside the enum.
QString khatmaReminderPrayerName(KhatmaReminderPrayer prayer)
{
    switch (prayer) {
    case KhatmaReminderPrayer::Fajr:
        return u"الفجر"_s;
    case KhatmaReminderPrayer::Dhuhr:
        return u"الظهر"_s;
    case KhatmaReminderPrayer::Asr:
        return u"العصر"_s;
    case KhatmaReminderPrayer::Maghrib:
        return u"المغرب"_s;
    case KhatmaReminderPrayer::Isha:
        return u"العشاء"_s;
    }
    return {};
}

// Falls back on Fajr for an unknown key only. fromMap does not call this for a null column, so "no
// prayer chosen" stays none.
KhatmaReminderPrayer khatmaReminderPrayerFromKey(const QString& key)
{
    return fromTable(kReminderPrayers, key).value_or(KhatmaReminderPrayer::Fajr);
}

QString khatmaPlanTypeKey(KhatmaPlanType type)
{
    return keyIn(kPlanTypes, type);
}

QString khatmaPlanTypeLabel(KhatmaPlanType type)
{
    switch (type) {
    case KhatmaPlanType::ThumnPerDay:
        return u"ثمن يوميًا"_s;
    case KhatmaPlanType::QuarterPerDay:
        return u"ربع حزب يوميًا"_s;
    case KhatmaPlanType::TwoQuartersPerDay:
        return u"ربعان يوميًا"_s;
    case KhatmaPlanType::ThreeQuartersPerDay:
        return u"٣ أرباع حزب يوميًا"_s;
    case KhatmaPlanType::HizbPerDay:
        return u"حزب يوميًا"_s;
    case KhatmaPlanType::HizbAndHalfPerDay:
        return u"حزب ونصف يوميًا"_s;
    case KhatmaPlanType::JuzPerDay:
        return u"جزء يوميًا"_s;
    case KhatmaPlanType::Custom:
        return u"مخصص"_s;
    }
    return {};
}

KhatmaPlanType khatmaPlanTypeFromKey(const QString& key)
{
    return fromTable(kPlanTypes, key).value_or(KhatmaPlanType::Custom);
}

KhatmaModel KhatmaModel::fromRow(const SqlRow& row)
{
    return fromMap(row.toMap());
}

// The columns read as required throw KhatmaRowError when absent or null; the others take a default
// or stay none, so a row without them still loads. A wrong type throws in either case.
KhatmaModel KhatmaModel::fromMap(const QVariantMap& map)
{
    const RowReader r(map);
    KhatmaModel m;
    m.id = r.requiredInteger("id");
    m.title = r.requiredText("title");
    m.planType = r.requiredText("plan_type");
    m.dailyPages = int(r.requiredInteger("daily_pages"));
    m.durationDays = int(r.requiredInteger("duration_days"));
    m.startDate = r.requiredText("start_date");
    m.currentPage = int(r.requiredInteger("current_page"));
    // Only 1 means true; any other integer reads as false.
    m.isActive = r.requiredInteger("is_active") == 1;
    m.createdAt = r.requiredText("created_at");
    m.dailyThumuns = int(r.integer("daily_thumuns").value_or(0));
    m.completedDate = r.text("completed_date");
    m.isContinuous = r.integer("is_continuous").value_or(0) == 1;
    // A missing column becomes an empty text, which is in no table row and so ends as None. The
    // scope kind below is read the same way and ends as Quran.
    m.reminderMode = khatmaReminderModeFromName(r.text("reminder_mode").value_or(QString()));
    if (const std::optional<QString> prayer = r.text("reminder_prayer"))
        m.reminderPrayer = khatmaReminderPrayerFromKey(*prayer);
    // The default applies to an absent or null column only; a stored 0 stays 0.
    m.reminderOffsetMinutes = int(r.integer("reminder_offset_minutes").value_or(-5));
    m.reminderTime = r.text("reminder_time");
    m.uid = r.text("uid");
    // Schema 1 is below what decodeWards asks for, so a row without this column is treated as a
    // plan without wards.
    m.schema = int(r.integer("schema").value_or(1));
    m.scopeKind = khatmaScopeKindFromKey(r.text("scope_kind").value_or(QString()));
    m.scopeFrom = r.text("scope_from");
    m.scopeTo = r.text("scope_to");
    m.unit = khatmaUnitFromKey(r.text("unit").value_or(QString()));
    m.amount = int(r.integer("amount").value_or(0));
    m.snap = khatmaSnapFromKey(r.text("snap").value_or(QString()));
    m.wardStarts = r.text("ward_starts");
    m.doneWards = r.text("done_wards");
    m.readThrough = int(r.integer("read_through").value_or(0));
    m.cycle = int(r.integer("cycle").value_or(0));
    m.mushafId = r.text("mushaf_id");
    if (const std::optional<qint64> left = r.integer("pages_left"))
        m.pagesLeft = int(*left);
    // Has to follow the fields above, as it reads schema, wardStarts and scopeTo.
    m.decodeWards();
    return m;
}

// Clears the old list first, so a plan that no longer qualifies is left without wards. The list is
// a decoded copy of the fields: after schema, wardStarts or scopeTo change, it is out of date
// until this runs again.
void KhatmaModel::decodeWards()
{
    m_wards.reset();
    if (schema < 2 || !wardStarts || !scopeTo)
        return;
    m_wards = KhatmaWards::decode(*wardStarts, *scopeTo);
}

int KhatmaModel::wardCount() const
{
    return m_wards ? m_wards->count() : durationDays;
}

// Decoded from the text on each call, so a new value of doneWards counts at once. A null column
// reads as nothing done.
KhatmaDoneSet KhatmaModel::done() const
{
    return KhatmaDoneSet::decode(doneWards.value_or(QString()), wardCount());
}

// A zero-based index. None has two meanings, no ward list or nothing left to do, so callers must
// look at m_wards to tell them apart, as wardNumber does.
std::optional<int> KhatmaModel::currentWard() const
{
    if (!m_wards)
        return std::nullopt;
    return done().firstUndone();
}

int KhatmaModel::wardsDone() const
{
    return m_wards ? done().count() : 0;
}

// Counts from one. With wards, first undone index 4 gives 5, and a finished plan of 30 gives 30.
// Without wards the date decides: day 35 of a 30-day plan gives 30, and a date before the start
// gives 1.
int KhatmaModel::wardNumber(QDate today) const
{
    if (m_wards) {
        const std::optional<int> current = currentWard();
        return current ? *current + 1 : wardCount();
    }
    // std::clamp requires that the lower bound not exceed the upper, so a duration below 1 must
    // leave before the call.
    if (durationDays < 1)
        return 1;
    return std::clamp(dayNumberFor(today), 1, durationDays);
}

// With wards, 3 done of 12 gives 0.25, and an empty list gives 0 instead of dividing by zero.
// Without them the current page is set against the page count and held between 0 and 1.
double KhatmaModel::progress() const
{
    if (m_wards) {
        const int count = wardCount();
        return count == 0 ? 0.0 : double(wardsDone()) / count;
    }
    return std::clamp(double(currentPage) / kKhatmaMushafPages, 0.0, 1.0);
}

// With wards the number is not computed here: it is the stored pages_left, or 0 when that is none.
int KhatmaModel::pagesRemaining() const
{
    if (m_wards)
        return pagesLeft.value_or(0);
    return std::clamp(kKhatmaMushafPages - currentPage, 0, kKhatmaMushafPages);
}

int KhatmaModel::dayNumberFor(QDate date) const
{
    return khatmaDayNumber(startDate, date);
}

// Today itself does not count as elapsed. In a 30-day plan, day 1 gives 0, day 11 gives 10, and
// day 40 gives 39, cut to 30. The inner max keeps the bounds in order for a negative duration.
int KhatmaModel::daysElapsed(QDate today) const
{
    return std::clamp(dayNumberFor(today) - 1, 0, std::max(durationDays, 0));
}

// With wards the date plays no part: the answer is the number of wards still undone. Otherwise 30
// days with 10 elapsed leave 20.
int KhatmaModel::daysRemaining(QDate today) const
{
    if (m_wards)
        return wardCount() - wardsDone();
    const int most = std::max(durationDays, 0);
    return std::clamp(durationDays - daysElapsed(today), 0, most);
}

// The day number is passed unclamped, so it can lie past the last ward or before the start.
// Without a ward list the done count is 0 and the total is durationDays.
KhatmaPace KhatmaModel::pace(QDate today) const
{
    return KhatmaPace{wardCount(), wardsDone(), dayNumberFor(today)};
}

// A start date that cannot be read gives an invalid QDate, so check isValid() before calculating
// with it.
QDate KhatmaModel::startDateTime() const
{
    return khatmaDateFromText(startDate).value_or(QDate());
}

// Copies the whole object, decoded wards included, so decodeWards need not run again. The id stays
// the same: the copy stands for the same row.
KhatmaModel KhatmaModel::copyWith(bool active) const
{
    KhatmaModel copy = *this;
    copy.isActive = active;
    return copy;
}

// The counterpart of fromMap, with the same column names; a new field has to be added to both.
// Numbers are widened to qint64 and flags become 0 or 1, which RowReader accepts. The decoded
// wards are not written, since ward_starts is their source.
QVariantMap KhatmaModel::toMap() const
{
    return {
        {u"id"_s, id},
        {u"title"_s, title},
        {u"plan_type"_s, planType},
        {u"daily_pages"_s, qint64(dailyPages)},
        {u"daily_thumuns"_s, qint64(dailyThumuns)},
        {u"duration_days"_s, qint64(durationDays)},
        {u"start_date"_s, startDate},
        {u"completed_date"_s, optionalText(completedDate)},
        {u"current_page"_s, qint64(currentPage)},
        {u"is_active"_s, qint64(isActive ? 1 : 0)},
        {u"created_at"_s, createdAt},
        {u"is_continuous"_s, qint64(isContinuous ? 1 : 0)},
        {u"reminder_mode"_s, khatmaReminderModeName(reminderMode)},
        {u"reminder_prayer"_s, reminderPrayer ? QVariant(khatmaReminderPrayerKey(*reminderPrayer)) : QVariant()},
        {u"reminder_offset_minutes"_s, qint64(reminderOffsetMinutes)},
        {u"reminder_time"_s, optionalText(reminderTime)},
        {u"uid"_s, optionalText(uid)},
        {u"schema"_s, qint64(schema)},
        {u"scope_kind"_s, khatmaScopeKindKey(scopeKind)},
        {u"scope_from"_s, optionalText(scopeFrom)},
        {u"scope_to"_s, optionalText(scopeTo)},
        {u"unit"_s, unit ? QVariant(khatmaUnitKey(*unit)) : QVariant()},
        {u"amount"_s, qint64(amount)},
        {u"snap"_s, khatmaSnapKey(snap)},
        {u"ward_starts"_s, optionalText(wardStarts)},
        {u"done_wards"_s, optionalText(doneWards)},
        {u"read_through"_s, qint64(readThrough)},
        {u"cycle"_s, qint64(cycle)},
        {u"mushaf_id"_s, optionalText(mushafId)},
        {u"pages_left"_s, pagesLeft ? QVariant(qint64(*pagesLeft)) : QVariant()},
    };
}

} // namespace sq
