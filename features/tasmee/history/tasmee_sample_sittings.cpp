/*
 * Fills an empty recitation history with made-up sittings. The entry point hands its arguments to
 * a coroutine that walks the slot table in order: it cuts the slot's page, records a voice if the
 * slot keeps one, builds a draft from the noise and writes it, waiting for each step before the
 * next. One noise sequence runs through the whole walk, so the slot order and the number of draws
 * both shape the result. Sittings already written stay when a later step ends the run early.
 */
#include "features/tasmee/history/tasmee_sample_sittings.h"

#include "core/async/co_future.h"
#include "core/platform/debug_log.h"
#include "data/tasmee_history/tasmee_history_repository.h"
#include "data/tasmee_history/tasmee_sitting_writer.h"
#include "features/tasmee/tasmee_portion_builder.h"
#include "features/tasmee/voice/tasmee_voice_recorder.h"
#include "features/tasmee/voice/tasmee_voice_store.h"

#include <array>

namespace sq {

namespace {

constexpr qint64 kHourMs = 3600LL * 1000;

// Page and days back of each sitting: pages 3, 4 and 5 come back often (their slips repeat),
// pages 9, 10 and 11 only once, more than a week ago (what is due for revision).
struct SampleSlot
{
    int page;
    int daysBack;
    bool keepsVoice;
};
// The array takes its length from kSittings: an extra row does not compile, while a missing one
// would leave a slot of zeros, that is page 0 today without a voice.
constexpr std::array<SampleSlot, TasmeeSampleSittings::kSittings> kSlots{{
    {3, 0, true}, {4, 1, true}, {3, 2, false}, {5, 3, true}, {4, 5, false}, {3, 6, true},
    {9, 8, false}, {5, 9, true}, {10, 11, false}, {4, 13, true}, {11, 16, false}, {3, 20, true},
}};

// A fixed linear congruential sequence: the same sample on every machine.
struct SampleNoise
{
    quint32 state = 158;
    // Drops the low 8 bits, which repeat after short periods in a sequence modulo a power of two.
    // Adding or removing one draw changes the values of everything drawn after it.
    quint32 next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

TasmeeSittingDraft sampleSitting(int index, const TasmeePortion& portion, qint64 nowMs, std::optional<qint64> voiceBytes,
                                 SampleNoise& noise)
{
    const SampleSlot& slot = kSlots[std::size_t(index)];
    TasmeeSittingDraft sitting;
    sitting.id = QStringLiteral("sample-%1").arg(index + 1, 2, 10, QLatin1Char('0'));
    // The added 1 to 5 hours keep every start in the past and vary the time of day: index 3 is 3
    // days and 4 hours back, so 76 hours before nowMs.
    sitting.startedAtMs = nowMs - qint64(slot.daysBack) * 24 * kHourMs - qint64(1 + index % 5) * kHourMs;
    sitting.title = portion.title;
    sitting.subtitle = TasmeeSampleSittings::kSubtitle;
    sitting.firstPage = slot.page;
    sitting.lastPage = slot.page;
    sitting.keptVoiceBytes = voiceBytes;
    const qsizetype count = portion.entries.size();
    // Equal clips, rounded down to an even byte count so that none starts in the middle of a
    // 16-bit sample: 100001 bytes over 7 entries give 14284 each, and the last ends at 99988. The
    // max keeps an empty portion from dividing by zero.
    const qint64 share = voiceBytes ? (*voiceBytes / std::max<qsizetype>(count, 1)) & ~qint64(1) : 0;
    for (qsizetype i = 0; i < count; ++i) {
        const TasmeeQueueEntry& entry = portion.entries[i];
        TasmeeUnitDraft unit;
        unit.surah = entry.surah;
        unit.ayah = entry.ayah();
        unit.label = QString::number(entry.ayah());
        unit.page = entry.page;
        // Old pages read cleanly; the others slip on the same ayahs again and again.
        const bool proneToSlips = slot.daysBack <= 13 && i % 3 == 0;
        if (proneToSlips) {
            const int word = int(noise.next() % 6);
            unit.flags.flaggedWords = {word};
            if (noise.next() % 3 == 0) {
                // A missed word is flagged as well: a first word 3 gives flagged {3, 5} and missed
                // {5}.
                unit.flags.flaggedWords.insert(word + 2);
                unit.flags.missedWords = {word + 2};
            }
            if (noise.next() % 4 == 0)
                unit.reason = TasmeeRevealReason::Hint;
        } else if (slot.daysBack <= 13 && noise.next() % 11 == 0) {
            unit.reason = TasmeeRevealReason::Skipped;
        }
        // Flagged units are not verified and, as && stops early, take no draw here.
        unit.verified = unit.flags.flaggedWords.isEmpty() && noise.next() % 2 == 0;
        if (voiceBytes)
            unit.clip = TasmeeVoiceClip{tasmeeAyahKey(entry.surah, entry.ayah()), share * i, share};
        sitting.units.append(unit);
    }
    sitting.seconds = std::max<qint64>(60, count * 14);
    // Counts units with a flag, not flagged words: a unit with two counts once.
    sitting.corrections = int(std::count_if(sitting.units.begin(), sitting.units.end(),
                                            [](const TasmeeUnitDraft& u) { return !u.flags.flaggedWords.isEmpty(); }));
    return sitting;
}

// The path is taken by value because the coroutine outlives the call that starts it; the objects
// behind the three pointers must live until the future finishes.
CoFuture<int> seedSittings(QString wavPath, TasmeePortionBuilder* portions, TasmeeHistoryRepository* history,
                           TasmeeVoiceStore* voices, qint64 nowMs)
{
    // Futures are taken into locals before each wait (gcc 12 and temporaries in co_await).
    QFuture<QList<TasmeeSittingRecord>> recent = history->recent();
    const QList<TasmeeSittingRecord> existing = co_await recent;
    if (!existing.isEmpty())
        co_return 0;
    WavFileVoiceRecorder recorder(*voices, wavPath);
    TasmeeSittingWriter writer(*history);
    SampleNoise noise;
    int written = 0;
    for (int index = 0; index < TasmeeSampleSittings::kSittings; ++index) {
        QFuture<std::optional<TasmeePortion>> cut = portions->page(kSlots[std::size_t(index)].page);
        const std::optional<TasmeePortion> portion = co_await cut;
        if (!portion)
            co_return written;
        std::optional<qint64> voiceBytes;
        // Must equal the id that sampleSitting gives the draft, since the voice is recorded under
        // it before the sitting exists.
        const QString id = QStringLiteral("sample-%1").arg(index + 1, 2, 10, QLatin1Char('0'));
        if (kSlots[std::size_t(index)].keepsVoice) {
            QFuture<std::optional<qint64>> recording = recorder.record(id);
            voiceBytes = co_await recording;
            // The first slot keeps a voice, so a file refused there ends the run with nothing
            // written and a result of 0.
            if (!recorder.refusal().isEmpty()) {
                debugLog(u"[TasmeeHistory] ", QStringLiteral("sample voice refused: ") + recorder.refusal());
                co_return written;
            }
        }
        const TasmeeSittingDraft sitting = sampleSitting(index, *portion, nowMs, voiceBytes, noise);
        QFuture<void> write = writer.write(sitting);
        co_await write;
        ++written;
    }
    co_return written;
}

} // namespace

QFuture<int> TasmeeSampleSittings::seedIfEmpty(const QString& wavPath, TasmeePortionBuilder& portions,
                                               TasmeeHistoryRepository& history, TasmeeVoiceStore& voices, Clock& clock)
{
    return seedSittings(wavPath, &portions, &history, &voices, clock.nowMs()).future();
}

} // namespace sq
