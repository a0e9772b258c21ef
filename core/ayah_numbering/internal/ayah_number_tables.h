#pragma once

#include <cstddef>
#include <iterator>

// The constant tables of the Qalun/Hafs ayah-number maps, generated into
// ayah_number_tables.cpp by tools/gen_ayah_number_tables.py. Rows keep the source's order
// (surah by surah, ranges in ascending order); only ranges with a non-zero offset are listed.
namespace sq::ayah_tables {

// An ayah a with from <= a <= to converts to a + offset.
struct AdadRange
{
    short surah;
    short from;
    short to;
    short offset;
};

// Further ayah numbers in the other numbering, appended after the offset result.
struct AyahExtras
{
    short surah;
    short ayah;
    short count;
    short values[3];
};

extern const AdadRange kHafsToQalunRanges[];
extern const std::size_t kHafsToQalunRangesCount;
extern const AdadRange kQalunToHafsRanges[];
extern const std::size_t kQalunToHafsRangesCount;
extern const AyahExtras kHafsToQalunExtras[];
extern const std::size_t kHafsToQalunExtrasCount;
extern const AyahExtras kQalunToHafsExtras[];
extern const std::size_t kQalunToHafsExtrasCount;

} // namespace sq::ayah_tables
