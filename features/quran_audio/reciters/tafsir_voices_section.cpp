#include "features/quran_audio/reciters/tafsir_voices_section.h"

#include "features/quran_audio/player/listening_services.h"
#include "packages/quran_audio/quran_audio_service.h"

using namespace Qt::StringLiterals;

namespace sq {

QList<TafsirVoiceEntry> RegistryTafsirVoices::voices() const
{
    // The registered tafsir controller is the stand-in of core/stand_ins/audio_controllers.h,
    // whose catalogue offers no voice (`offersVoices()` is false): nothing to list.
    return {};
}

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
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
}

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
    if (m_service && m_service->currentState().status == QuranPlaybackStatus::playing)
        playing = m_service->currentState().voiceId;
    QVariantList voices;
    for (const TafsirVoiceEntry& voice : m_source->voices())
        voices << QVariantMap{{u"id"_s, voice.id},
                              {u"name"_s, voice.name},
                              {u"line"_s, voice.onDeviceLine},
                              {u"selected"_s, voice.id == selected},
                              {u"playing"_s, !playing.isEmpty() && voice.id == playing}};
    if (voices == m_voices)
        return;
    m_voices = std::move(voices);
    emit voicesChanged();
}

void TafsirVoicesSectionModel::select(const QString& voiceId)
{
    m_source->select(voiceId);
}

void TafsirVoicesSectionModel::open(const QString& voiceId)
{
    m_source->open(voiceId);
}

} // namespace sq
