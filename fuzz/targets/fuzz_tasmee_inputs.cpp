// What the recitation history reads from outside: a WAV file offered as a sitting's voice, and
// the flag and word-mark texts of a stored ayah row. The first byte picks which. A taken WAV
// gives whole 16-bit samples from inside the file; decoded flags keep the missed words among
// the flagged ones and write back to the same flags.

#include "fuzz/targets/fuzz_support.h"

#include "data/tasmee_history/tasmee_history_records.h"
#include "features/tasmee/voice/tasmee_voice_recorder.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    sq::fuzz::FuzzInput input(data, size);
    const qint64 mode = input.whole(0, 2);
    const QByteArray rest = input.rest();
    if (mode == 0) {
        const TasmeeWavSamples samples = tasmeeReadVoiceWav(rest);
        SQ_FUZZ_CHECK(samples.refusal.isEmpty() || samples.pcm.isEmpty());
        SQ_FUZZ_CHECK(samples.pcm.size() % 2 == 0);
        SQ_FUZZ_CHECK(samples.pcm.size() <= rest.size());
        return 0;
    }
    const QString text = QString::fromUtf8(rest);
    if (mode == 1) {
        const TasmeeUnitFlags flags = tasmeeDecodeFlags(text);
        for (int missed : flags.missedWords)
            SQ_FUZZ_CHECK(flags.flaggedWords.contains(missed));
        SQ_FUZZ_CHECK(tasmeeDecodeFlags(tasmeeEncodeFlags(flags)) == flags);
        return 0;
    }
    const TasmeeWordMarks marks = tasmeeDecodeWordMarks(text);
    SQ_FUZZ_CHECK(marks.size() <= text.count(u',') + 1);
    return 0;
}
