#pragma once

// The door of the recitation history room: the one reader of "tasmee_history.db" (the
// sittings and the ayahs recited in them) with the lists of the history screen, and the
// deletions. Rows are written by a running sitting through TasmeeSittingWriter.

#include "core/async/clock.h"
#include "core/async/memo.h"
#include "core/database/database.h"
#include "data/tasmee_history/tasmee_history_records.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <memory>

namespace sq {

class TasmeeHistoryRepository
{
public:
    static constexpr auto kFileName = "tasmee_history.db";
    static constexpr int kRecentLimit = 60;
    static constexpr int kSpotLimit = 12;
    static constexpr int kSpotMinimumOccasions = 2;
    static constexpr int kStaleLimit = 12;
    static constexpr qint64 kStaleAfterMs = 604800000; // a week

    // A store over the file at `path`; empty: defaultPath(), resolved at the first open.
    explicit TasmeeHistoryRepository(QString path = {}, Clock& clock = Clock::system(),
                                     DatabaseExecution execution = DatabaseExecution::Auto);
    ~TasmeeHistoryRepository();

    // The process-wide store, created on first use.
    static TasmeeHistoryRepository& instance();
    // Replaces the process-wide store (null: a new default one on next use).
    static void installForTesting(std::unique_ptr<TasmeeHistoryRepository> repository);
    // "tasmee_history.db" in the documents folder.
    static QString defaultPath();

    // Database failures reach the caller in every read; a row lacking a required value is
    // skipped (and logged), the rest answered.
    // The newest sittings first, at most kRecentLimit.
    QFuture<QList<TasmeeSittingRecord>> recent();
    // The ayahs of one sitting by surah and ayah.
    QFuture<QList<TasmeeUnitRecord>> unitsFor(const QString& sittingId);
    QFuture<TasmeeStats> stats();
    // Ayahs troubled in kSpotMinimumOccasions sittings or more, the most often first.
    QFuture<QList<TasmeeTroubleSpot>> troubleSpots();
    // Ayahs with a clean recitation whose latest sitting is over a week old, oldest first.
    QFuture<QList<TasmeeStaleAyah>> stale();

    // Both tables in one transaction: a failure leaves them as they were. The voice files
    // are the caller's (TasmeeVoiceStore).
    QFuture<void> deleteSitting(const QString& sittingId);
    // Every sitting's id, then nothing left.
    QFuture<QStringList> clearAll();

    // The shared open handle (what the sitting writer writes through).
    QFuture<Database> database() { return m_database.get(); }
    Clock& clock() const { return m_clock; }

private:
    QString m_path;
    Clock& m_clock;
    DatabaseExecution m_execution;
    Memo<Database> m_database;
};

} // namespace sq
