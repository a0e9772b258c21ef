#pragma once

// The door of the reading-plan store: the user's plans in "khatma.db" (documents folder), one
// row per plan in `khatmas` and one per plan and day in `khatma_days`, with the queries and
// writes the plan service and the plan screens use, and the revision every change raises.

#include "core/async/clock.h"
#include "core/async/memo.h"
#include "core/database/database.h"
#include "data/khatma/khatma_model.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>
#include <optional>

namespace sq {

// What a new scoped plan is made of, besides its wards.
struct KhatmaCreation
{
    QString title;
    KhatmaScopeKind scopeKind = KhatmaScopeKind::Quran;
    KhatmaUnit unit = KhatmaUnit::Days;
    int amount = 0;
    KhatmaSnap snap = KhatmaSnap::None;
    bool continuous = false;
    // The page before the scope's first page, and the scope's page count.
    int readThrough = 0;
    std::optional<int> pagesLeft;
    KhatmaReminderMode reminderMode = KhatmaReminderMode::None;
    std::optional<KhatmaReminderPrayer> reminderPrayer;
    int reminderOffsetMinutes = -5;
    // "HH:mm".
    std::optional<QString> reminderTime;
    // "yyyy-MM-dd"; none: today.
    std::optional<QString> startDate;
};

// The plans' store. The database opens on the first call, once however many calls arrive
// together; a failed open is tried again by the next call, and a connection found closed is
// opened again. Database failures reach the caller. Dates follow the clock's local calendar.
// UI thread only.
class KhatmaRepository : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr auto kFileName = "khatma.db";
    static constexpr int kVersion = 5;
    // The edition every new plan is cut for.
    static constexpr auto kMushafId = "libya-sadafiyyah-qaloon";

    // A store over the file at `path`; empty: defaultPath(), resolved at the first open.
    explicit KhatmaRepository(QString path = {}, Clock& clock = Clock::system(),
                              DatabaseExecution execution = DatabaseExecution::Auto, QObject* parent = nullptr);
    ~KhatmaRepository() override;

    // The process-wide store, created on first use.
    static KhatmaRepository& shared();
    // Replaces the process-wide store (null: a new default one on next use).
    static void installForTesting(std::unique_ptr<KhatmaRepository> repository);
    static QString defaultPath();
    // Eight bytes of the system's secure generator as 16 lower-case hex digits.
    static QString newUid();

    // Raised by 1 after every change to the plans (creation here; the plan service's
    // changes; deletion by the plan screens). Plan screens reload on it.
    int revision() const { return m_revision; }
    void raiseRevision();

    // Active plans, newest created_at first.
    QFuture<QList<KhatmaModel>> getActiveKhatmas();
    // Finished plans, latest completed_date first.
    QFuture<QList<KhatmaModel>> getCompletedKhatmas();
    // The active plans, then the finished ones, each in its order.
    QFuture<QList<KhatmaModel>> getAllKhatmas();
    QFuture<std::optional<KhatmaModel>> getKhatma(qint64 id);
    // Inserts a scoped plan of these wards (schema 2, this edition, an empty done set), raises
    // the revision and answers the plan as written, with its new id.
    QFuture<KhatmaModel> createScopedKhatma(const KhatmaWards& wards, const KhatmaCreation& plan);
    // Writes the given columns of that plan, values bound. A key that is not a column of
    // `khatmas` fails the whole call (KhatmaRowError) before anything is written.
    QFuture<void> updateKhatma(qint64 id, const QVariantMap& values);
    // The plan and its day rows, in one transaction.
    QFuture<void> deleteKhatma(qint64 id);
    // Adds to the plan's row of that day (made when missing): pages read, wards finished, and
    // completed once a ward was finished. One transaction.
    QFuture<void> recordDay(qint64 id, const QString& date, int wards, int pages = 0);
    // Takes one finished ward back from that day's row; nothing without one.
    QFuture<void> unrecordDayWard(qint64 id, const QString& date);
    QFuture<std::optional<KhatmaDayEntry>> getDayEntry(qint64 id, const QString& date);
    // The plan's rows of that month, by date text.
    QFuture<QMap<QString, KhatmaDayEntry>> getMonthEntries(qint64 id, int year, int month);
    // Consecutive completed days back from today (or from yesterday while today is not).
    QFuture<int> getStreak(qint64 id);

    // The columns of `khatmas`, in table order.
    static const QStringList& columns();
    // Now as the stored creation text: local date "T" time, milliseconds, and microseconds
    // only when not zero (Qt's clock has none, so never).
    static QString createdAtText(const QDateTime& now);

    Clock& clock() const { return m_clock; }
    QDate today() const;

signals:
    void revisionChanged();

private:
    QFuture<Database> database();
    QFuture<QList<KhatmaModel>> plans(const QString& sql);

    QString m_path;
    Clock& m_clock;
    DatabaseExecution m_execution;
    Memo<Database> m_database;
    int m_revision = 0;
};

} // namespace sq
