// A tafsir voice's timing file of one surah: what is read keeps the rules (passages from ayah 1
// in order, spans inside their passages), every position look-up answers, and the engine's
// ayah timings come out in order.

#include "fuzz/targets/fuzz_support.h"

#include "features/tafsir_audio/tafsir_timings.h"

using namespace sq;

// Bytes that do not parse end the run quietly; parsed timings have their look-ups compared with
// the very lists they answer from.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    const std::optional<TafsirSurahTimings> t =
        TafsirSurahTimings::parse(QStringLiteral("tafsir_fuzz"), 2, sq::fuzz::bytesOf(data, size));
    if (!t)
        return 0;
    const QList<TafsirGroup>& groups = t->groups();
    // This check aborts on an empty list, so the calls to `first()` and `last()` further down
    // always have a group.
    SQ_FUZZ_CHECK(!groups.isEmpty() && groups.first().fromAyah == 1);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        SQ_FUZZ_CHECK(groups[i].toAyah >= groups[i].fromAyah);
        // Pointers are compared, so the look-up has to return the list's own element and not
        // merely an equal one.
        SQ_FUZZ_CHECK(t->groupOfAyah(groups[i].fromAyah) == &groups[i]);
        // Neighbours may leave no gap and no overlap: after a group of ayahs 1 to 3, the next has
        // to start at 4.
        if (i > 0)
            SQ_FUZZ_CHECK(groups[i].fromAyah == groups[i - 1].toAyah + 1);
    }
    for (const TafsirAyahSpans& s : t->ayahs()) {
        SQ_FUZZ_CHECK(s.group >= 0 && s.group < groups.size() && groups[s.group].holds(s.ayah));
        SQ_FUZZ_CHECK(t->ayahSpans(s.ayah) == &s);
    }
    // The probes sit on the edges: before zero, on group boundaries and one unit past the last
    // end.
    const AudioDuration probes[] = {AudioDuration(-1), groups.first().reciteStart, groups.last().tafsirStart,
                                    groups.last().tafsirEnd, groups.last().tafsirEnd + AudioDuration(1)};
    for (AudioDuration at : probes) {
        (void)t->phaseAt(at);
        const TafsirGroup* heard = t->groupHeardAt(at);
        SQ_FUZZ_CHECK(!heard || (heard >= groups.data() && heard < groups.data() + groups.size()));
        SQ_FUZZ_CHECK(t->indexAt(at) >= -1 && t->indexAt(at) < groups.size());
    }
    const SurahAyahTimings timings = t->toAyahTimings();
    for (qsizetype i = 0; i < timings.ayahs.size(); ++i) {
        SQ_FUZZ_CHECK(timings.ayahs[i].end >= timings.ayahs[i].start);
        // Equal starts pass, and an end may lie beyond the next start.
        if (i > 0)
            SQ_FUZZ_CHECK(timings.ayahs[i].start >= timings.ayahs[i - 1].start);
    }
    return 0;
}
