#pragma once

// The values of the recitation history: a sitting, an ayah of a sitting (a unit), the ayahs
// that keep troubling the user, the ones not recited for a while, the summary figures, and a
// piece of a sitting's voice. Rows come from "tasmee_history.db"; the texts inside them
// (flagged words, word marks, the reason) are decoded leniently, item by item.

#include "core/database/sql_row.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace sq {

// How an ayah was passed; stored by name.
enum class TasmeeRevealReason { Recited, Hint, Skipped };
// What happened to one word; stored as one letter.
enum class TasmeeWordMark { Different, Missed, Help, Unsure };

// The stored name of a reason ("recited", "hint", "skipped").
QString tasmeeReasonName(TasmeeRevealReason reason);
// The reason named so; Recited for an empty or unknown text.
TasmeeRevealReason tasmeeReasonOf(const QString& text);
// The letter of a mark ('d', 'm', 'h', 'u').
QChar tasmeeWordMarkLetter(TasmeeWordMark mark);

struct TasmeeUnitFlags
{
    QSet<int> flaggedWords;
    QSet<int> missedWords; // always within flaggedWords
    friend bool operator==(const TasmeeUnitFlags&, const TasmeeUnitFlags&) = default;
};

// "3,5*,7": words 3, 5 and 7 flagged, 5 not heard at all. Items that do not parse are skipped.
TasmeeUnitFlags tasmeeDecodeFlags(const QString& text);
// The stored form of flags (positions ascending), what a sitting writes.
QString tasmeeEncodeFlags(const TasmeeUnitFlags& flags);

using TasmeeWordMarks = QHash<std::pair<int, int>, TasmeeWordMark>;
// "1.2m,3.4d": two integers joined by "." and a mark letter; a later pair replaces an earlier.
TasmeeWordMarks tasmeeDecodeWordMarks(const QString& text);

// A byte range of a sitting's voice file: 16-bit mono at 16000 Hz, 32000 bytes a second.
struct TasmeeVoiceClip
{
    static constexpr qint64 kBytesPerSecond = 32000;

    QString key; // "surah:ayah"
    qint64 start = 0;
    qint64 length = 0;

    qint64 durationMs() const { return length * 1000 / kBytesPerSecond; }
    QJsonObject toJson() const;
    static std::optional<TasmeeVoiceClip> fromJson(const QJsonObject& object);
    friend bool operator==(const TasmeeVoiceClip&, const TasmeeVoiceClip&) = default;
};

// "2:255".
QString tasmeeAyahKey(int surah, int ayah);
// The clip of a unit's range; none when the length is below 1 or the start below 0.
std::optional<TasmeeVoiceClip> tasmeeClipOf(int surah, int ayah, qint64 start, qint64 length);

struct TasmeeSittingRecord
{
    QString id;
    QDateTime startedAt; // local
    qint64 seconds = 0;
    QString title;
    QString subtitle;
    int units = 0;
    int recited = 0;
    int hints = 0;
    int skipped = 0;
    int corrections = 0;
    bool hasAudio = false;

    // None when the row lacks its id or start.
    static std::optional<TasmeeSittingRecord> fromRow(const SqlRow& row);
    friend bool operator==(const TasmeeSittingRecord&, const TasmeeSittingRecord&) = default;
};

struct TasmeeUnitRecord
{
    QString sittingId;
    int surah = 0;
    int ayah = 0;
    QString label;
    int page = 0;
    TasmeeRevealReason reason = TasmeeRevealReason::Recited;
    int flagged = 0;
    int missed = 0;
    qint64 clipStart = 0;
    qint64 clipLength = 0;
    TasmeeUnitFlags flags;
    bool verified = false;
    TasmeeWordMarks wordMarks;

    QString key() const { return tasmeeAyahKey(surah, ayah); }
    std::optional<TasmeeVoiceClip> clip() const { return tasmeeClipOf(surah, ayah, clipStart, clipLength); }

    // None when the row lacks its sitting id, surah or ayah.
    static std::optional<TasmeeUnitRecord> fromRow(const SqlRow& row);
};

// An ayah troubled in at least two sittings; the detail fields come from the latest of them.
struct TasmeeTroubleSpot
{
    int surah = 0;
    int ayah = 0;
    int page = 0;
    int occasions = 0;
    QDateTime lastAt;
    QString sittingId;
    qint64 clipStart = 0;
    qint64 clipLength = 0;
    QString label;
    TasmeeRevealReason reason = TasmeeRevealReason::Recited;
    TasmeeUnitFlags flags;
    bool verified = false;

    QString key() const { return tasmeeAyahKey(surah, ayah); }
    std::optional<TasmeeVoiceClip> clip() const { return tasmeeClipOf(surah, ayah, clipStart, clipLength); }
};

// An ayah once recited cleanly and not recited for more than a week.
struct TasmeeStaleAyah
{
    int surah = 0;
    int ayah = 0;
    int page = 0;
    QDateTime lastAt;

    QString key() const { return tasmeeAyahKey(surah, ayah); }
    // Whole 24-hour spans from lastAt to now (not calendar days).
    int daysSince(const QDateTime& now) const;
};

struct TasmeeStats
{
    int sittings = 0;
    int distinctAyahs = 0;
    qint64 totalSeconds = 0;
    int streakDays = 0;
    friend bool operator==(const TasmeeStats&, const TasmeeStats&) = default;
};

// Consecutive local calendar days with a sitting, counted back from today, or from yesterday
// when today has none.
int tasmeeStreakOf(const QSet<QDate>& days, QDate today);

} // namespace sq
