#pragma once

// One reading plan as its row reads (KhatmaModel, with the values derived from it), one day
// row (KhatmaDayEntry) and the enumerations the plan table stores.

#include "core/platform/error.h"
#include "packages/khatma_plan/khatma_planner.h"
#include "packages/khatma_plan/khatma_progress.h"
#include "packages/khatma_plan/khatma_wards.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

namespace sq {

class SqlRow;

// A plan row lacking a required column, or holding a value of another type there.
SQ_DECLARE_ERROR(KhatmaRowError);

// What a plan covers, stored by its key: "quran", "juz", "hizb", "rub", "thumn", "surah",
// "ayahs".
enum class KhatmaScopeKind { Quran, Juz, Hizb, Rub, Thumn, Surah, Ayahs };
QString khatmaScopeKindKey(KhatmaScopeKind kind);
// KhatmaScopeKind::Quran for any other text.
KhatmaScopeKind khatmaScopeKindFromKey(const QString& key);

// "none", "prayer" (relative to a prayer time), "fixed" (a time of day).
enum class KhatmaReminderMode { None, Prayer, Fixed };
QString khatmaReminderModeName(KhatmaReminderMode mode);
// KhatmaReminderMode::None for any other text.
KhatmaReminderMode khatmaReminderModeFromName(const QString& name);

// "fajr", "dhuhr", "asr", "maghrib", "isha".
enum class KhatmaReminderPrayer { Fajr, Dhuhr, Asr, Maghrib, Isha };
QString khatmaReminderPrayerKey(KhatmaReminderPrayer prayer);
// "الفجر" … "العشاء".
QString khatmaReminderPrayerName(KhatmaReminderPrayer prayer);
// KhatmaReminderPrayer::Fajr for any other text.
KhatmaReminderPrayer khatmaReminderPrayerFromKey(const QString& key);

// The plan types of the first plan schema, stored by key.
enum class KhatmaPlanType {
    ThumnPerDay,
    QuarterPerDay,
    TwoQuartersPerDay,
    ThreeQuartersPerDay,
    HizbPerDay,
    HizbAndHalfPerDay,
    JuzPerDay,
    Custom
};
QString khatmaPlanTypeKey(KhatmaPlanType type);
QString khatmaPlanTypeLabel(KhatmaPlanType type);
// KhatmaPlanType::Custom for any other text.
KhatmaPlanType khatmaPlanTypeFromKey(const QString& key);

// The pages of the edition; what an unscoped plan's progress is counted against.
inline constexpr int kKhatmaMushafPages = 602;

// One plan, immutable. Every column of `khatmas` under its own meaning, plus the ward plan
// decoded once (none below schema 2 or when the texts do not decode). Derived values take
// the local date they are asked about.
class KhatmaModel
{
public:
    qint64 id = 0;
    QString title;
    QString planType;
    int dailyPages = 0;
    int dailyThumuns = 0;
    int durationDays = 0;
    QString startDate;
    std::optional<QString> completedDate;
    int currentPage = 1;
    bool isActive = true;
    QString createdAt;
    bool isContinuous = false;
    KhatmaReminderMode reminderMode = KhatmaReminderMode::None;
    std::optional<KhatmaReminderPrayer> reminderPrayer;
    int reminderOffsetMinutes = -5;
    std::optional<QString> reminderTime;
    std::optional<QString> uid;
    int schema = 1;
    KhatmaScopeKind scopeKind = KhatmaScopeKind::Quran;
    std::optional<QString> scopeFrom;
    std::optional<QString> scopeTo;
    std::optional<KhatmaUnit> unit;
    int amount = 0;
    KhatmaSnap snap = KhatmaSnap::None;
    std::optional<QString> wardStarts;
    std::optional<QString> doneWards;
    int readThrough = 0;
    int cycle = 0;
    std::optional<QString> mushafId;
    std::optional<int> pagesLeft;

    // Reads a row: id, title, plan_type, daily_pages, duration_days, start_date,
    // current_page, is_active and created_at are required (else KhatmaRowError); the other
    // columns take their defaults when absent or null.
    static KhatmaModel fromRow(const SqlRow& row);
    static KhatmaModel fromMap(const QVariantMap& map);

    const std::optional<KhatmaWards>& wards() const { return m_wards; }
    bool isScoped() const { return m_wards.has_value(); }
    int wardCount() const;
    KhatmaDoneSet done() const;
    std::optional<int> currentWard() const;
    int wardsDone() const;
    int wardNumber(QDate today) const;
    double progress() const;
    int pagesRemaining() const;
    int dayNumberFor(QDate date) const;
    int daysElapsed(QDate today) const;
    int daysRemaining(QDate today) const;
    KhatmaPace pace(QDate today) const;
    // The local date of start_date (its three numbers as a calendar date, normalised).
    QDate startDateTime() const;
    // A copy with is_active set (a restarted plan).
    KhatmaModel copyWith(bool active) const;

    friend bool operator==(const KhatmaModel& a, const KhatmaModel& b) { return a.toMap() == b.toMap(); }
    // Every column by name, nulls as invalid values.
    QVariantMap toMap() const;

private:
    void decodeWards();

    std::optional<KhatmaWards> m_wards;
};

// One day row of a plan.
struct KhatmaDayEntry
{
    QString date;
    int pagesRead = 0;
    bool completed = false;
    friend bool operator==(const KhatmaDayEntry&, const KhatmaDayEntry&) = default;
};

} // namespace sq
