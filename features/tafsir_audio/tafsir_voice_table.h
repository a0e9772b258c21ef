#pragma once

// The built-in tafsir voices as plain data, so that the sample asset builder records and
// serves the very voices the application starts with. Sample voices: the slugs and names are
// invented, and what they say is only a sample label and the ayahs of each passage.

namespace sq::tafsir_voice_table {

struct Row
{
    const char16_t* id;
    const char16_t* slug; // their folders on the audio service: "/tafsir/mukhtasar/<slug>/"
    const char16_t* name;
    const char16_t* nameEn;
};

// The first is the default voice.
inline constexpr Row kBuiltIn[] = {
    {u"tafsir_mukhtasar_madarasa", u"madarasa", u"صوت المدارسة", u"Study Circle Voice"},
    {u"tafsir_mukhtasar_majlis", u"majlis", u"صوت المجلس", u"Gathering Voice"},
};

// What the engine shows as the source of every tafsir voice.
inline constexpr char16_t kSource[] = u"عيّنة: تسجيلات تجريبية بصوت آلي";
// The book of the built-in voices, and of a catalogue voice that names none.
inline constexpr char16_t kBook[] = u"المختصر في تفسير القرآن الكريم (عيّنة)";
// The recitation whose verses the built-in recordings use (the sample default recitation),
// and its narration.
inline constexpr char16_t kVersesBy[] = u"صوت الخليج";
inline constexpr char16_t kVersesRiwayah[] = u"قالون عن نافع";

} // namespace sq::tafsir_voice_table
