#pragma once

// The eleven built-in Qalun recitations as plain data, so that the sample asset builder
// writes its recordings, timings and catalogues for the very voices the engine starts with.
// Sample voices: the ids, names, numbers and folders are invented.

#include <array>

namespace sq::qaloon_defaults {

struct Row
{
    const char16_t* id;
    const char16_t* arabicName;
    const char16_t* englishName;
    int reciterNumber; // the public recitation service's reciter number
    int readNumber;    // its timing read number; 0 for surah-only voices
    // The recording's folder on the public recitation service, ending in "/".
    const char* folder;
    // The surahs of an incomplete recording; zeros for none (every surah).
    std::array<int, 7> availableSurahs;
};

inline constexpr const char16_t* kTimedRiwayah = u"قالون عن نافع";
inline constexpr const char16_t* kMurattalRiwayah = u"قالون عن نافع - مرتل";
// The ayah counts every built-in row knows.
inline constexpr std::array<std::array<int, 2>, 3> kAyahCounts{{{1, 7}, {2, 285}, {114, 6}}};

// The surah-only recordings share one folder of sample files.
inline constexpr std::array<Row, 11> kRows{{
    {u"khalij_qaloon", u"صوت الخليج", u"Gulf Voice", 9101, 501, "qalun/khalij/", {}},
    {u"mp3quran_9102_32", u"صوت الواحة", u"Oasis Voice", 9102, 0, "qalun/murattal/", {}},
    {u"jabal_qaloon", u"صوت الجبل", u"Mountain Voice", 9103, 503, "qalun/jabal/", {}},
    {u"mp3quran_9104_34", u"صوت الوادي", u"Valley Voice", 9104, 0, "qalun/murattal/", {}},
    {u"mp3quran_9105_35", u"صوت النخيل", u"Palm Voice", 9105, 0, "qalun/murattal/", {}},
    {u"mp3quran_9106_36", u"صوت الينبوع", u"Spring Voice", 9106, 0, "qalun/murattal/", {}},
    {u"mp3quran_9107_37", u"صوت السهل", u"Plain Voice", 9107, 0, "qalun/murattal/", {}},
    {u"mp3quran_9108_38", u"صوت البحيرة", u"Lake Voice", 9108, 0, "qalun/murattal/", {}},
    {u"mp3quran_9109_39", u"صوت المرفأ", u"Harbour Voice", 9109, 0, "qalun/murattal/", {}},
    {u"mp3quran_9110_40", u"صوت الجزيرة", u"Island Voice", 9110, 0, "qalun/murattal/", {1, 12, 40, 50, 53, 75, 76}},
    {u"kathib_qaloon", u"صوت الكثيب", u"Dune Voice", 9111, 511, "qalun/kathib/", {}},
}};

// Rows (0-based) that the list pins first, in order, and the rows whose names it prefers.
inline constexpr std::array<int, 2> kPinnedRows{0, 10};
inline constexpr std::array<int, 4> kPreferredNameRows{0, 10, 2, 6};
// The rows whose timing read numbers the catalogue reader maps back to their ids.
inline constexpr std::array<int, 3> kReadNumberRows{0, 2, 10};

} // namespace sq::qaloon_defaults
