/*
 * Turns a finished sitting's draft into its stored rows. The id is checked first, then a copy of
 * the draft is tidied: missed words outside the flagged ones are dropped, clips are cut to the
 * kept voice file, and the ayahs are counted by reason. The result goes through the repository's
 * shared handle in one transaction, the sitting's row before its ayah rows.
 */
#include "data/tasmee_history/tasmee_sitting_writer.h"

#include "core/platform/error.h"
#include "data/tasmee_history/tasmee_history_repository.h"

#include <QtCore/QRegularExpression>

namespace sq {

namespace {

// The clip as far as it lies inside a file of `bytes`; none when nothing of it does.
std::optional<TasmeeVoiceClip> clipInside(const std::optional<TasmeeVoiceClip>& clip, std::optional<qint64> bytes)
{
    // A clip that starts at the file's size has nothing inside it: start 40000 in 40000 bytes
    // gives none.
    if (!clip || !bytes || clip->start < 0 || clip->length < 1 || clip->start >= *bytes)
        return std::nullopt;
    TasmeeVoiceClip inside = *clip;
    // Start 30000 and length 20000 in a file of 40000 bytes leave a length of 10000.
    inside.length = std::min(inside.length, *bytes - inside.start);
    return inside;
}

} // namespace

bool tasmeeSittingIdIsSafe(const QString& id)
{
    // \z matches at the very end, where $ would also let a trailing newline through.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9._-]{1,128}\\z"));
    return !id.startsWith(u'.') && pattern.match(id).hasMatch();
}

QFuture<void> TasmeeSittingWriter::write(const TasmeeSittingDraft& draft)
{
    if (!tasmeeSittingIdIsSafe(draft.id))
        return QtFuture::makeExceptionalFuture(std::make_exception_ptr(Error(QStringLiteral("unsafe sitting id"))));
    TasmeeSittingDraft sitting = draft;
    int recited = 0;
    int hints = 0;
    int skipped = 0;
    for (TasmeeUnitDraft& unit : sitting.units) {
        // The stored missed count can thus never exceed the flagged one: missed {4, 9} with
        // flagged {1, 4} becomes {4}.
        unit.flags.missedWords.intersect(unit.flags.flaggedWords);
        unit.clip = clipInside(unit.clip, sitting.keptVoiceBytes);
        switch (unit.reason) {
        case TasmeeRevealReason::Recited: ++recited; break;
        case TasmeeRevealReason::Hint: ++hints; break;
        case TasmeeRevealReason::Skipped: ++skipped; break;
        }
    }
    // The continuations own copies of the sitting and the counts, so the caller's draft and this
    // writer may be gone before they run.
    return m_repository.database()
        .then([sitting, recited, hints, skipped](Database db) {
            return db.transaction([sitting, recited, hints, skipped](Transaction& t) {
                t.rawInsert(QStringLiteral("INSERT INTO tasmee_sittings (id, started_at, seconds, title, subtitle, "
                                           "first_page, last_page, units, recited, hints, skipped, corrections, "
                                           "has_audio) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {sitting.id, sitting.startedAtMs, sitting.seconds, sitting.title, sitting.subtitle,
                             sitting.firstPage, sitting.lastPage, qint64(sitting.units.size()), recited, hints,
                             skipped, sitting.corrections, sitting.keptVoiceBytes ? 1 : 0});
                // A repeated ayah breaks the table's primary key here, and the failure takes the
                // sitting's row back with it.
                for (const TasmeeUnitDraft& unit : sitting.units) {
                    t.rawInsert(QStringLiteral("INSERT INTO tasmee_units (sitting_id, surah, ayah, label, page, "
                                               "reason, flagged, missed, flags, verified, word_marks, clip_start, "
                                               "clip_length, sitting_started_at) "
                                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                {sitting.id, unit.surah, unit.ayah, unit.label, unit.page, tasmeeReasonName(unit.reason),
                                 qint64(unit.flags.flaggedWords.size()), qint64(unit.flags.missedWords.size()),
                                 tasmeeEncodeFlags(unit.flags), unit.verified ? 1 : 0, unit.wordMarks,
                                 unit.clip ? unit.clip->start : 0, unit.clip ? unit.clip->length : 0,
                                 sitting.startedAtMs});
                }
            });
        })
        .unwrap();
}

} // namespace sq
