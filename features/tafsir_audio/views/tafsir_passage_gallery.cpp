/*
 * Builds sample passage strips from a fixed table of playback situations and offers them to QML as
 * a list of maps. Each table row becomes a TafsirStripInput that goes through tafsirPassageStrip,
 * so the samples follow the real rules. The gallery uses its watch for the controller and for
 * service changes; live playback does not alter the rows.
 */
#include "features/tafsir_audio/views/tafsir_passage_gallery.h"

#include "features/tafsir_audio/tafsir_audio_controller.h"

#include <QtCore/QVariantMap>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// One scripted situation: what the engine is doing, which ayahs are heard, and which passage the
// strip stands for. The table fills it by position, so the order of the fields must match the
// rows.
struct Scripted
{
    const char16_t* caption;
    bool catalogueLoaded;
    std::optional<QuranPlaybackStatus> status;
    std::optional<TafsirPhase> heardPhase; // none: nothing of tafsir heard
    // Read only when heardPhase is set; the rows without a phase put 0 in both.
    int heardFrom;
    int heardTo;
    // The strip's own passage, apart from the heard one: heard 1 to 3 with a strip of 3 to 4
    // shares ayah 3, while a strip of 4 to 7 shares none.
    int from;
    int to;
    bool onlyWhileHeard;
};

} // namespace

std::vector<TafsirPassageGalleryRow> tafsirPassageGalleryRows(const TafsirVoice& voice)
{
    using S = QuranPlaybackStatus;
    using P = TafsirPhase;
    // The opening is heard before any passage, so no strip is heard then: only the chip shows it.
    const Scripted cases[] = {
        {u"لا يُسمع شيء: عرض الاستماع", true, S::idle, std::nullopt, 0, 0, 1, 3, false},
        {u"آية واحدة", true, S::idle, std::nullopt, 0, 0, 5, 5, false},
        {u"يُسمع: تُتلى آياته", true, S::playing, P::reciting, 1, 3, 1, 3, false},
        {u"يُسمع: يُقرأ تفسيره", true, S::playing, P::explaining, 1, 3, 1, 3, false},
        {u"يُحمَّل", true, S::loading, P::reciting, 1, 3, 1, 3, false},
        {u"موقوف عليه", true, S::paused, P::explaining, 1, 3, 1, 3, false},
        {u"يُسمع مقطع يشاركه آية", true, S::playing, P::explaining, 1, 3, 3, 4, false},
        {u"مقطع ينتهي قبله يُسمع", true, S::playing, P::explaining, 1, 3, 4, 7, false},
        {u"لا يظهر إلا وهو يُسمع: موقوف عليه", true, S::paused, P::reciting, 4, 7, 4, 7, true},
        {u"لا يظهر إلا وهو يُسمع: غيره يُسمع (لا شيء)", true, S::playing, P::explaining, 1, 3, 4, 7, true},
        {u"الفهرس المدمج وحده (لا شيء)", false, S::idle, std::nullopt, 0, 0, 1, 3, false},
    };
    std::vector<TafsirPassageGalleryRow> rows;
    for (const Scripted& c : cases) {
        // A fresh input for each row, so a passage heard in one row does not carry over into a row
        // with no phase.
        TafsirStripInput in;
        in.catalogueLoaded = c.catalogueLoaded;
        in.status = c.status;
        in.currentVoice = voice;
        // The heard passage gets the same voice and surah as the strip, which leaves the ayah
        // ranges, phase and status to make the difference between the rows.
        if (c.heardPhase)
            in.now = TafsirNowPlaying{voice, 1, *c.heardPhase, c.heardFrom, c.heardTo};
        in.surah = 1;
        in.fromAyah = c.from;
        in.toAyah = c.to;
        in.onlyWhileHeard = c.onlyWhileHeard;
        rows.push_back({QString::fromUtf16(c.caption), tafsirPassageStrip(in)});
    }
    return rows;
}

TafsirPassageGallery::TafsirPassageGallery(QObject* parent)
    : QObject(parent)
{
    // Only serviceChanged is followed, because the current voice is the one outside value the rows
    // depend on.
    connect(&m_watch, &TafsirNowPlayingWatch::serviceChanged, this, &TafsirPassageGallery::rebuild);
    rebuild();
}

void TafsirPassageGallery::rebuild()
{
    TafsirAudioController* controller = m_watch.controller();
    QVariantList rows;
    if (controller) {
        for (const TafsirPassageGalleryRow& row : tafsirPassageGalleryRows(controller->audio().currentVoice())) {
            const TafsirPassageStrip& s = row.strip;
            rows.append(QVariantMap{{u"caption"_s, row.caption}, {u"shown"_s, s.shown},
                                    {u"heard"_s, s.heard},       {u"spinner"_s, s.spinner},
                                    {u"title"_s, s.title},       {u"line"_s, s.line},
                                    {u"voiceId"_s, s.voiceId},   {u"spoken"_s, s.spoken},
                                    {u"glyph"_s, s.glyph}});
        }
    }
    // The lists are compared by value, so a service change that leaves the voice's rows the same
    // does not make QML rebuild them. Without a controller the list stays empty.
    if (rows == m_rows)
        return;
    m_rows = std::move(rows);
    emit rowsChanged();
}

} // namespace sq
