#pragma once

// Sample sittings for a machine where no sitting can run: a dozen over the last three weeks,
// each a page's portion subtitled "جلسة تجريبية", with flagged and missed words drawn from a
// fixed seed (some ayahs troubled in two sittings or more, some recited cleanly and not for
// over a week), and a voice recorded from a sample WAV file through WavFileVoiceRecorder.
// Written only into an empty history; start-up runs it when SQ_TASMEE_SEED names the file.

#include "core/async/clock.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>

namespace sq {

class TasmeeHistoryRepository;
class TasmeePortionBuilder;
class TasmeeVoiceStore;

class TasmeeSampleSittings
{
public:
    static constexpr int kSittings = 12;
    static inline const QString kSubtitle = QStringLiteral("جلسة تجريبية");

    // The number of sittings written: 0 when the history has some already, the file is not
    // a voice WAV file, or a portion cannot be cut.
    static QFuture<int> seedIfEmpty(const QString& wavPath, TasmeePortionBuilder& portions,
                                    TasmeeHistoryRepository& history, TasmeeVoiceStore& voices,
                                    Clock& clock = Clock::system());
};

} // namespace sq
