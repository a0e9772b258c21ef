// A plan's stored texts: its ward starts and end ("1:1,2:142,…", "114:6") and its done set
// (base64url), read back from a file that may be damaged. Whatever the bytes, a parsed ayah
// writes back to the same text, decoded wards ascend and write back to the same starts, and a
// done set of n wards keeps no bit at or above n and reads back from its own text.

#include "fuzz/targets/fuzz_support.h"

#include "packages/khatma_plan/khatma_progress.h"
#include "packages/khatma_plan/khatma_wards.h"

using namespace sq;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    sq::fuzz::FuzzInput input(data, size);
    const int wardCount = int(input.whole(0, 300));
    const QString starts = QString::fromUtf8(input.bytes(4000));
    const QString end = QString::fromUtf8(input.bytes(40));
    const QString done = QString::fromUtf8(input.rest());

    if (const std::optional<KhatmaAyah> ayah = KhatmaAyah::parse(end)) {
        SQ_FUZZ_CHECK(ayah->surah >= 1 && ayah->surah <= 114 && ayah->ayah >= 1);
        SQ_FUZZ_CHECK(KhatmaAyah::parse(ayah->text()) == ayah);
    }
    if (const std::optional<KhatmaWards> wards = KhatmaWards::decode(starts, end)) {
        SQ_FUZZ_CHECK(wards->count() >= 1);
        for (int i = 1; i < wards->count(); ++i)
            SQ_FUZZ_CHECK(wards->starts().at(i - 1) < wards->starts().at(i));
        SQ_FUZZ_CHECK(!(wards->end() < wards->starts().last()));
        const std::optional<KhatmaWards> again = KhatmaWards::decode(wards->encodeStarts(), wards->end().text());
        SQ_FUZZ_CHECK(again && again->starts() == wards->starts() && again->end() == wards->end());
    }

    const KhatmaDoneSet set = KhatmaDoneSet::decode(done, wardCount);
    SQ_FUZZ_CHECK(set.size() == wardCount);
    SQ_FUZZ_CHECK(set.count() <= wardCount);
    SQ_FUZZ_CHECK(!set[wardCount] && !set[-1]);
    SQ_FUZZ_CHECK(KhatmaDoneSet::decode(set.encode(), wardCount) == set);
    const std::optional<int> undone = set.firstUndone();
    SQ_FUZZ_CHECK(undone.has_value() == !set.isComplete());
    if (undone)
        SQ_FUZZ_CHECK(*undone >= 0 && *undone < wardCount && !set[*undone]);
    return 0;
}
