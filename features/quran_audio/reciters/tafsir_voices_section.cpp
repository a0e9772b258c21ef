/*
 * Turns the tafsir audio's catalogue, selection and downloads, together with the playback state,
 * into the list of tiles QML shows. The registry source looks the controller up on each call and
 * answers empty when there is none. The model listens to its source and to the playback service,
 * and either signal leads to rebuild, which publishes only a list or book that differs. Taps go
 * the other way, through the model to the source, and come back as a changed signal.
 */
#include "features/quran_audio/reciters/tafsir_voices_section.h"

#include "features/quran_audio/player/listening_services.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_controller.h"
#include "features/tafsir_audio/tafsir_voice_texts.h"
#include "packages/quran_audio/quran_audio_service.h"

using namespace Qt::StringLiterals;

namespace sq {

RegistryTafsirVoices::RegistryTafsirVoices(QObject* parent)
    : TafsirVoicesSource(parent)
{
    // Both signals are forwarded as one, since a tile's line depends on the downloads and its mark
    // on the audio's selected voice.
    if (TafsirAudioController* controller = tafsirAudioController()) {
        connect(&controller->audio(), &TafsirAudio::changed, this, &TafsirVoicesSource::changed);
        connect(&controller->audio().downloads(), &TafsirAudioDownloads::changed, this, &TafsirVoicesSource::changed);
    }
}

QList<TafsirVoiceEntry> RegistryTafsirVoices::voices() const
{
    TafsirAudioController* controller = tafsirAudioIfShown();
    if (!controller)
        return {};
    const TafsirAudioDownloads& downloads = controller->audio().downloads();
    QList<TafsirVoiceEntry> entries;
    for (const TafsirVoice& voice : controller->audio().catalog().voices) {
        int downloaded = 0;
        // Counts only surahs whose status is downloaded, so one still under way adds nothing.
        // Every call asks for all 114 surahs of each voice: 5 voices cost 570 lookups.
        for (int surah = 1; surah <= 114; ++surah)
            downloaded += downloads.stateOf(voice.id, surah).status == TafsirDownloadStatus::downloaded ? 1 : 0;
        entries << TafsirVoiceEntry{voice.id, voice.name, voiceOnDeviceLine(downloaded)};
    }
    return entries;
}

QString RegistryTafsirVoices::selectedVoiceId() const
{
    TafsirAudioController* controller = tafsirAudioIfShown();
    return controller ? controller->audio().voiceId() : QString();
}

QString RegistryTafsirVoices::book() const
{
    TafsirAudioController* controller = tafsirAudioIfShown();
    return controller ? controller->audio().currentVoice().book : QString();
}

void RegistryTafsirVoices::select(const QString& voiceId)
{
    if (TafsirAudioController* controller = tafsirAudioIfShown())
        controller->setVoice(voiceId);
}

void RegistryTafsirVoices::open(const QString& voiceId)
{
    openTafsirVoicePage(voiceId);
}

// The raw pointers are taken from the owned objects, which works because the header declares the
// owners first and members are initialised in that order.
TafsirVoicesSectionModel::TafsirVoicesSectionModel(QObject* parent)
    : QObject(parent),
      m_ownSource(std::make_unique<RegistryTafsirVoices>()),
      m_ownEngine(std::make_unique<RegistryListeningEngine>()),
      m_source(m_ownSource.get()),
      m_engine(m_ownEngine.get())
{
    connectSource();
}

TafsirVoicesSectionModel::~TafsirVoicesSectionModel()
{
    // QObject would drop these connections only after this class's members are gone; cutting them
    // here keeps a late signal from reaching rebuild in between.
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
}

// Replaces both ports and rebuilds at once. The caller keeps them alive as long as the model uses
// them; the model's own pair stays allocated but is no longer heard.
void TafsirVoicesSectionModel::useSource(TafsirVoicesSource& source, ListeningEnginePort& engine)
{
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = &source;
    m_engine = &engine;
    connectSource();
}

void TafsirVoicesSectionModel::connectSource()
{
    m_connections << connect(m_source, &TafsirVoicesSource::changed, this, &TafsirVoicesSectionModel::rebuild);
    m_service = m_engine ? m_engine->engine() : nullptr;
    if (m_service)
        m_connections << connect(m_service, &QuranAudioService::stateChanged, this, &TafsirVoicesSectionModel::rebuild);
    rebuild();
}

void TafsirVoicesSectionModel::rebuild()
{
    const QString selected = m_source->selectedVoiceId();
    QString playing;
    // A paused or stopped service leaves the id empty, so no tile is marked as playing.
    if (m_service && m_service->currentState().status == QuranPlaybackStatus::playing)
        playing = m_service->currentState().voiceId;
    QVariantList voices;
    for (const TafsirVoiceEntry& voice : m_source->voices())
        voices << QVariantMap{{u"id"_s, voice.id},
                              {u"name"_s, voice.name},
                              {u"line"_s, voice.onDeviceLine},
                              {u"selected"_s, voice.id == selected},
                              {u"playing"_s, !playing.isEmpty() && voice.id == playing}};
    const QString book = m_source->book();
    // The service may report states that alter no tile; stopping here spares QML from rebuilding
    // its tiles for them.
    if (voices == m_voices && book == m_book)
        return;
    m_voices = std::move(voices);
    m_book = book;
    emit voicesChanged();
}

void TafsirVoicesSectionModel::select(const QString& voiceId)
{
    // Changes nothing in the model itself: the mark moves when the source emits changed and
    // rebuild reads the new id.
    m_source->select(voiceId);
}

void TafsirVoicesSectionModel::open(const QString& voiceId)
{
    m_source->open(voiceId);
}

} // namespace sq
