/*
 * Builds the whole strip as a value from one input snapshot and keeps nothing between calls.
 * Whether the passage is heard is settled first; visibility, voice, texts and button then follow
 * from it. An early return leaves the defaults, so a strip not shown has empty texts and no tap.
 */
#include "features/tafsir_audio/views/tafsir_passage_strip.h"

#include "core/numerals/numerals.h"

using namespace Qt::StringLiterals;

namespace sq {

QString tafsirPhaseLabel(TafsirPhase phase)
{
    switch (phase) {
    case TafsirPhase::opening:
        return u"مقاصد السورة"_s;
    case TafsirPhase::reciting:
        return u"يتلو الآيات"_s;
    case TafsirPhase::explaining:
        break;
    }
    return u"يقرأ التفسير"_s;
}

TafsirPassageStrip tafsirPassageStrip(const TafsirStripInput& in)
{
    TafsirPassageStrip strip;
    if (!in.catalogueLoaded || !in.status)
        return strip;
    const std::optional<TafsirNowPlaying>& now = in.now;
    // Both ranges are inclusive and one shared ayah is enough: with the strip on 4–7, a heard 1–4
    // passes (1 <= 7, 4 >= 4) and 1–3 does not. A heard passage with no ayahs yet never matches.
    strip.heard = now && now->surah == in.surah && now->fromAyah && now->toAyah && *now->fromAyah <= in.toAyah
        && *now->toAyah >= in.fromAyah;
    if (in.onlyWhileHeard && !strip.heard)
        return strip;
    strip.shown = true;
    const QuranPlaybackStatus status = *in.status;
    const bool busy = status == QuranPlaybackStatus::loading || status == QuranPlaybackStatus::buffering;
    // Loading and buffering count as playing, so the button still offers pause while the spinner
    // turns.
    strip.playingHere = strip.heard && (status == QuranPlaybackStatus::playing || busy);
    strip.spinner = strip.heard && busy;
    strip.glyph = strip.playingHere ? 0xF04C : 0xF04B;
    const TafsirVoice& voice = strip.heard ? now->voice : in.currentVoice;
    strip.voiceId = voice.id;
    if (strip.heard)
        strip.title = tafsirPhaseLabel(now->phase);
    else if (in.fromAyah == in.toAyah)
        strip.title = u"استمع إلى تفسير الآية "_s + formatNumerals(QString::number(in.fromAyah));
    else
        strip.title = u"استمع إلى تفسير الآيات "_s + formatNumerals(QString::number(in.fromAyah)) + u'–'
            + formatNumerals(QString::number(in.toAyah));
    strip.line = strip.heard ? voice.name + u" · يُقرأ الآن"_s : u"بصوت "_s + voice.name;
    strip.spoken = strip.playingHere ? u"إيقاف التفسير مؤقتًا"_s : strip.title;
    strip.tap = !strip.heard ? TafsirStripTap::play
                             : (strip.playingHere ? TafsirStripTap::pause : TafsirStripTap::resume);
    return strip;
}

} // namespace sq
