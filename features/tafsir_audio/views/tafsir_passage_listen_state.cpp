/*
 * Works out the listen strip for one passage and carries out its tap. Changes to the inputs, the
 * watch's heard passage or status, and the service all lead to rebuild, which gathers a
 * TafsirStripInput, applies tafsirPassageStrip and signals only when the result differs. tap then
 * acts on that stored strip.
 */
#include "features/tafsir_audio/views/tafsir_passage_listen_state.h"

#include "core/platform/haptics.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "packages/quran_audio/quran_audio_service.h"

namespace sq {

TafsirPassageListenState::TafsirPassageListenState(QObject* parent)
    : QObject(parent)
{
    connect(&m_watch, &TafsirNowPlayingWatch::changed, this, &TafsirPassageListenState::rebuild);
    connect(&m_watch, &TafsirNowPlayingWatch::serviceChanged, this, &TafsirPassageListenState::rebuild);
    connect(this, &TafsirPassageListenState::inputChanged, this, &TafsirPassageListenState::rebuild);
    // The watch already took its first state in its own constructor, before these connections
    // existed, so the first strip has to be built by hand.
    rebuild();
}

void TafsirPassageListenState::setSurah(int surah)
{
    if (surah == m_surah)
        return;
    m_surah = surah;
    emit inputChanged();
}

// Each setter rebuilds on its own, so when a passage of 1 to 3 becomes 4 to 7 with this end set
// first, the rules briefly see 4 to 3.
void TafsirPassageListenState::setFromAyah(int ayah)
{
    if (ayah == m_from)
        return;
    m_from = ayah;
    emit inputChanged();
}

void TafsirPassageListenState::setToAyah(int ayah)
{
    if (ayah == m_to)
        return;
    m_to = ayah;
    emit inputChanged();
}

void TafsirPassageListenState::setOnlyWhileHeard(bool on)
{
    if (on == m_onlyWhileHeard)
        return;
    m_onlyWhileHeard = on;
    emit inputChanged();
}

void TafsirPassageListenState::rebuild()
{
    TafsirStripInput in;
    // Without a controller the catalogue and voice keep the input's defaults, and the rules still
    // decide the strip.
    if (TafsirAudioController* controller = m_watch.controller()) {
        in.catalogueLoaded = controller->audio().catalog().loaded;
        in.currentVoice = controller->audio().currentVoice();
    }
    in.status = m_watch.status();
    in.now = m_watch.now();
    in.surah = m_surah;
    in.fromAyah = m_from;
    in.toAyah = m_to;
    in.onlyWhileHeard = m_onlyWhileHeard;
    TafsirPassageStrip strip = tafsirPassageStrip(in);
    if (strip == m_strip)
        return;
    m_strip = std::move(strip);
    emit stripChanged();
}

// A hidden strip ignores the tap, and a strip with no action returns before the click, so the
// reader feels a click only when something is asked of the engine.
void TafsirPassageListenState::tap(QQuickItem* context)
{
    TafsirAudioController* controller = m_watch.controller();
    if (!controller || !m_strip.shown)
        return;
    switch (m_strip.tap) {
    case TafsirStripTap::none:
        return;
    case TafsirStripTap::pause:
        Haptics::selectionClick();
        controller->engine().pause().onFailed([] {});
        return;
    case TafsirStripTap::resume:
        Haptics::selectionClick();
        controller->engine().resume().onFailed([] {});
        return;
    case TafsirStripTap::play:
        // playTafsirFrom gives its own click.
        playTafsirFrom(context, m_surah, m_from);
        return;
    }
}

} // namespace sq
