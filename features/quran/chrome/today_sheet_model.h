#pragma once

// The today sheet's lines: the Hijri and Gregorian dates, the city, the six times of the day
// with the next prayer marked and counted down when it falls today, the line naming tomorrow's
// first prayer after the day's last one, and the hint while there are no times. The lines come
// from plain inputs (buildTodaySheet); TodaySheetModel reads them from the registered
// PrayerTimesController and SettingsController and rebuilds on each of their changes.

#include "features/muslim_tools/controller/prayer_times_controller.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

class SettingsController;

struct TodaySheetInputs
{
    QDateTime now;
    std::optional<PrayerDayTimes> times;
    std::optional<SalatName> nextPrayer;
    std::optional<QDateTime> nextPrayerTime;
    QString countdown;
    QString city;
    int hijriCorrection = 0;
};

struct TodaySheetRow
{
    SalatName prayer = SalatName::Fajr;
    QString name;
    QString time;
    bool next = false;
    // Only on the next prayer's row; empty otherwise.
    QString countdown;
    // The name, a space and the time, with "، الصلاة التالية" on the next prayer's row.
    QString spokenLabel;
    bool operator==(const TodaySheetRow&) const = default;
};

struct TodaySheetContent
{
    QString hijriLine;
    QString gregorianLine;
    // "لم تُحسب مواقيت اليوم بعد. اختر مدينتك من الإعدادات." while there are no times, else empty.
    QString hint;
    // The six day times in order; none while there are no times.
    QList<TodaySheetRow> rows;
    // "التالية <name> غداً · بعد <countdown>" when the next prayer is not today; else empty.
    QString tomorrowLine;
};

// "يناير" … "ديسمبر" by month 1..12; empty outside.
QString gregorianMonthName(int month);

// A countdown that begins with "-" ("--:--:--": no next time) counts as none, as does an
// empty one.
TodaySheetContent buildTodaySheet(const TodaySheetInputs& inputs);

class TodaySheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString hijriLine READ hijriLine NOTIFY changed)
    Q_PROPERTY(QString gregorianLine READ gregorianLine NOTIFY changed)
    Q_PROPERTY(QString hint READ hint NOTIFY changed)
    // Each {name, time, next, countdown, spokenLabel}.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString tomorrowLine READ tomorrowLine NOTIFY changed)

public:
    // Takes the registered controller and settings, if any.
    explicit TodaySheetModel(QObject* parent = nullptr);
    TodaySheetModel(PrayerTimesController* prayer, SettingsController* settings, QObject* parent = nullptr);

    const TodaySheetContent& content() const { return m_content; }
    QString hijriLine() const { return m_content.hijriLine; }
    QString gregorianLine() const { return m_content.gregorianLine; }
    QString hint() const { return m_content.hint; }
    QVariantList rows() const;
    QString tomorrowLine() const { return m_content.tomorrowLine; }

signals:
    void changed();

private:
    void rebuild();

    QPointer<PrayerTimesController> m_prayer;
    QPointer<SettingsController> m_settings;
    TodaySheetContent m_content;
};

} // namespace sq
