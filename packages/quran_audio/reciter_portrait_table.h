#pragma once

// The portraits the application ships, as plain data, so that the sample asset builder draws
// the very files the engine's table names. Sample portraits: each is a drawing of a coloured
// disc with one letter of the voice's name, the likeness of no one. Several ids of one reciter
// share one file (a second edition, a namesake in the other catalogue); both tafsir voices
// share "tafsir_center.png".

#include <array>

namespace sq::reciter_portrait_table {

// The folder of the shipped portraits.
inline constexpr char kFolder[] = "assets/images/reciters/";

struct Drawing
{
    const char* file;      // under kFolder
    const char16_t* letter; // drawn in the disc
    unsigned colour;       // 0xRRGGBB of the disc
};

struct Row
{
    const char16_t* id;
    const char* file;
};

inline constexpr std::array<Drawing, 16> kDrawings{{
    {"gulf_voice.png", u"خ", 0x8a5a2b},
    {"oasis_voice.png", u"و", 0x4f7942},
    {"mountain_voice.png", u"ج", 0x5b6770},
    {"valley_voice.png", u"د", 0x2f6e8f},
    {"palm_voice.png", u"ن", 0x3f7d4e},
    {"spring_voice.png", u"ي", 0x2a8a8a},
    {"plain_voice.png", u"س", 0x9a7b3c},
    {"lake_voice.png", u"ب", 0x35609a},
    {"harbour_voice.png", u"م", 0x6a4c93},
    {"island_voice.png", u"ز", 0x1f7a6d},
    {"dune_voice.png", u"ك", 0xb0703a},
    {"brook_voice.png", u"غ", 0x3a7fb0},
    {"cloud_voice.png", u"ح", 0x70809a},
    {"lighthouse_voice.png", u"ر", 0x2e7d6b},
    {"hill_voice.png", u"ب", 0x7a8f3a},
    {"tafsir_center.png", u"ت", 0x8b3a4a},
}};

// The first row is the default voice (the first built-in recitation).
inline constexpr std::array<Row, 19> kRows{{
    // The built-in recitations.
    {u"khalij_qaloon", "gulf_voice.png"},
    {u"mp3quran_9102_32", "oasis_voice.png"},
    {u"jabal_qaloon", "mountain_voice.png"},
    {u"mp3quran_9104_34", "valley_voice.png"},
    {u"mp3quran_9105_35", "palm_voice.png"},
    {u"mp3quran_9106_36", "spring_voice.png"},
    {u"mp3quran_9107_37", "plain_voice.png"},
    {u"mp3quran_9108_38", "lake_voice.png"},
    {u"mp3quran_9109_39", "harbour_voice.png"},
    {u"mp3quran_9110_40", "island_voice.png"},
    {u"kathib_qaloon", "dune_voice.png"},
    // The public catalogue: the namesake of the mountain voice, and one reciter's two editions.
    {u"mp3quran_9203_61", "mountain_voice.png"},
    {u"mp3quran_9210_62", "brook_voice.png"},
    {u"mp3quran_9211_63", "cloud_voice.png"},
    {u"mp3quran_9211_64", "cloud_voice.png"},
    // The maker's catalogue.
    {u"manara_qaloon", "lighthouse_voice.png"},
    {u"rabwa_murattal", "hill_voice.png"},
    // The two tafsir voices.
    {u"tafsir_mukhtasar_madarasa", "tafsir_center.png"},
    {u"tafsir_mukhtasar_majlis", "tafsir_center.png"},
}};

} // namespace sq::reciter_portrait_table
