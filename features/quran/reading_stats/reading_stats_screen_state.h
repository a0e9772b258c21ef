#pragma once

// The reading-statistics screen's state: the four first loads (weeks, total, streak, best
// day) together, then each week's days on demand into a cache. Results that arrive after the
// state is gone are dropped (every continuation runs in its context). The views bind.

#include "core/async/clock.h"
#include "data/reading_stats/reading_stats_repository.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ReadingStatsScreenState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loadedChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY loadedChanged)
    Q_PROPERTY(int weekCount READ weekCount NOTIFY loadedChanged)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY loadedChanged)
    Q_PROPERTY(int currentStreak READ currentStreak NOTIFY loadedChanged)
    Q_PROPERTY(int bestDayPages READ bestDayPages NOTIFY loadedChanged)
    Q_PROPERTY(QString currentStreakText READ currentStreakText NOTIFY loadedChanged)
    // The meaning colours before AppColors.tint.
    Q_PROPERTY(QColor green READ green CONSTANT)
    Q_PROPERTY(QColor red READ red CONSTANT)
    Q_PROPERTY(QColor orange READ orange CONSTANT)

public:
    // The shared repository and the system clock; loads when the QML component completes.
    explicit ReadingStatsScreenState(QObject* parent = nullptr);
    ReadingStatsScreenState(ReadingStatsRepository& repository, Clock& clock, QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { start(); }

    // Starts the first loads (once).
    Q_INVOKABLE void start();

    bool loading() const { return m_loading; }
    bool empty() const { return !m_loading && m_weeks.isEmpty(); }
    int weekCount() const { return int(m_weeks.size()); }
    int totalPages() const { return m_totalPages; }
    int currentStreak() const { return m_currentStreak; }
    int bestDayPages() const { return m_bestDayPages; }
    QString currentStreakText() const;
    const QList<QDate>& weeks() const { return m_weeks; }

    static QColor green() { return QColor(0x2E, 0x8B, 0x6E); }
    static QColor red() { return QColor(0xD9, 0x40, 0x40); }
    static QColor orange() { return QColor(0xE8, 0xA8, 0x38); }

    // Loads week i's days unless they are cached or on their way.
    Q_INVOKABLE void requestWeek(int index);
    // What week i's page shows: loaded, failed, range, days (seven counts from Saturday),
    // total, activeDays, best, average, averageText, top, changeShown, change, changeText,
    // streak, streakText, dotCount, wideDot.
    Q_INVOKABLE QVariantMap week(int index) const;

signals:
    void loadedChanged();
    // Week i's days or the older week's (its change) arrived.
    void weekChanged(int index);

private:
    template <class T>
    void firstLoadArrived(const QFuture<T>& done);
    void finishFirstLoads();

    ReadingStatsRepository& m_repository;
    Clock& m_clock;
    bool m_started = false;
    bool m_loading = true;
    QList<QDate> m_weeks;
    int m_totalPages = 0;
    int m_currentStreak = 0;
    int m_bestDayPages = 0;
    QHash<int, QList<DayReading>> m_weekCache;
    QSet<int> m_failedWeeks;
    QSet<int> m_pendingWeeks;

    // The first loads as they arrive.
    int m_firstLoadsLeft = 4;
    bool m_firstLoadFailed = false;
    QList<QDate> m_loadedWeeks;
    int m_loadedTotal = 0, m_loadedStreak = 0, m_loadedBest = 0;
};

// "0" below 1, else the number and " 🔥".
QString readingStreakText(int streak);

} // namespace sq
