#pragma once

// What a running sitting writes when it ends: the sitting's row and one row per ayah, in one
// transaction, with the counts derived from the ayahs so the rows always agree with each other.

#include "data/tasmee_history/tasmee_history_records.h"

#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

class TasmeeHistoryRepository;

// A sitting id names its voice file: letters, digits, ".", "_" and "-", 1 to 128 of them, not
// starting with ".".
bool tasmeeSittingIdIsSafe(const QString& id);

struct TasmeeUnitDraft
{
    int surah = 0;
    int ayah = 0;
    QString label = {};
    int page = 0;
    TasmeeRevealReason reason = TasmeeRevealReason::Recited;
    TasmeeUnitFlags flags = {};
    bool verified = false;
    QString wordMarks = {};
    std::optional<TasmeeVoiceClip> clip = {};
};

struct TasmeeSittingDraft
{
    QString id;
    qint64 startedAtMs = 0;
    qint64 seconds = 0;
    QString title;
    QString subtitle;
    int firstPage = 0;
    int lastPage = 0;
    int corrections = 0;
    QList<TasmeeUnitDraft> units;
    // The size of the sitting's voice file when it was kept; none when nothing was kept.
    std::optional<qint64> keptVoiceBytes;
};

class TasmeeSittingWriter
{
public:
    explicit TasmeeSittingWriter(TasmeeHistoryRepository& repository) : m_repository(repository) {}

    // Fails (DatabaseError or an argument error) without writing anything for an unsafe id,
    // an ayah twice or a failing statement. Flags keep missed words within the flagged ones;
    // clips are cut to the kept voice file and dropped when nothing of them is inside it.
    QFuture<void> write(const TasmeeSittingDraft& sitting);

private:
    TasmeeHistoryRepository& m_repository;
};

} // namespace sq
