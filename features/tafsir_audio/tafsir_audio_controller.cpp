/*
 * Applies the user's listening choices to the audio service, stores them, and turns failed play
 * requests into messages. The constructor builds the file store and then the service on top of it;
 * onInit() starts a restore that applies the preferences, loads the catalogue and then reads the
 * selected voice's files. The setters change the service first and write the preference after. The
 * wanted voice is shared by the restore, setVoice() and the catalogue signal, so a choice whose
 * voice is not known yet is applied at a later adoption.
 */
#include "features/tafsir_audio/tafsir_audio_controller.h"

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "packages/quran_audio/quran_audio_error.h"

using namespace Qt::StringLiterals;

namespace sq {

namespace {

QString keyOf(const char* key)
{
    return QString::fromLatin1(key);
}

} // namespace

TafsirAudioController::TafsirAudioController(QuranAudioService& engine, QuranAudioSourceProvider& sources,
                                             Options options)
    : m_engine(engine)
    , m_options(std::move(options))
{
    m_store = std::make_unique<TafsirAudioStore>(m_options.root ? m_options.root : TafsirAudioStore::RootProvider(
                                                                                        &TafsirAudioStore::defaultRoot));
    // The service keeps a reference to the store, which therefore has to exist first.
    m_audio = std::make_unique<TafsirAudio>(engine, sources, *m_store, m_options.audio);
    connect(m_audio.get(), &TafsirAudio::catalogAdopted, this, &TafsirAudioController::applyWantedVoice);
}

TafsirAudioController::~TafsirAudioController()
{
    m_life.end();
    // The service goes before the store it reads.
    m_audio.reset();
}

PreferenceStore& TafsirAudioController::preferences() const
{
    return m_options.preferences ? *m_options.preferences : Preferences::instance();
}

void TafsirAudioController::onInit()
{
    m_restored = restore().future();
}

void TafsirAudioController::onClose()
{
    m_audio->dispose();
}

CoFuture<void> TafsirAudioController::restore()
{
    try {
        PreferenceStore& store = preferences();
        // A voice picked before this point outranks the stored one, which is then not read.
        if (!m_picked) {
            if (const std::optional<QString> voice = store.getString(keyOf(kTafsirVoiceKey))) {
                // Remembered even if the service ignores the id now, so that applyWantedVoice()
                // can repeat it when a catalogue is adopted.
                m_wantedVoice = *voice;
                m_audio->setVoiceId(*voice);
            }
        }
        m_audio->setMode(store.getBool(keyOf(kTafsirOnlyKey)).value_or(false) ? TafsirListenMode::tafsirOnly
                                                                              : TafsirListenMode::withRecitation);
        m_audio->setContinueOn(store.getBool(keyOf(kTafsirContinueKey)).value_or(true));
    } catch (...) {
        // Unreadable preferences leave the defaults; loading goes on.
    }
    co_await awaitWhile(m_life, m_audio->load());
    // Comes after the load, because adopting a catalogue can still change the selected voice.
    co_await awaitWhile(m_life, m_audio->downloads().refresh(m_audio->voiceId()));
}

void TafsirAudioController::applyWantedVoice()
{
    if (m_wantedVoice)
        m_audio->setVoiceId(*m_wantedVoice);
}

void TafsirAudioController::setVoice(const QString& voiceId)
{
    m_picked = true;
    m_wantedVoice = voiceId;
    m_audio->setVoiceId(voiceId);
    // Asks for the id the service holds, not the argument: an id the catalogue lacks was ignored
    // and the earlier voice is still selected.
    m_audio->downloads().refresh(m_audio->voiceId());
    preferences().setString(keyOf(kTafsirVoiceKey), voiceId);
}

void TafsirAudioController::setTafsirOnly(bool on)
{
    m_audio->setMode(on ? TafsirListenMode::tafsirOnly : TafsirListenMode::withRecitation);
    preferences().setBool(keyOf(kTafsirOnlyKey), on);
}

void TafsirAudioController::setContinue(bool on)
{
    m_audio->setContinueOn(on);
    preferences().setBool(keyOf(kTafsirContinueKey), on);
}

QFuture<TafsirAudioController::Message> TafsirAudioController::playFromAyah(int surah, int ayah)
{
    return playFromAyahBody(surah, ayah).future();
}

QFuture<TafsirAudioController::Message> TafsirAudioController::playSurah(int surah, const QString& voiceId)
{
    return playSurahBody(surah, voiceId).future();
}

CoFuture<TafsirAudioController::Message> TafsirAudioController::playFromAyahBody(int surah, int ayah)
{
    Message message;
    // A QuranAudioException brings its own text; other exceptions get the general message. Either
    // way the caller receives a value and not an exception.
    try {
        co_await awaitWhile(m_life, m_audio->playFromAyah(surah, ayah));
    } catch (const QuranAudioException& error) {
        message = error.message();
    } catch (...) {
        message = QString::fromUtf16(kTafsirPlayFailed);
    }
    co_return message;
}

CoFuture<TafsirAudioController::Message> TafsirAudioController::playSurahBody(int surah, QString voiceId)
{
    Message message;
    try {
        // Replaying the selected voice neither rewrites the preference nor rereads its files.
        if (voiceId != m_audio->voiceId())
            setVoice(voiceId);
        // The id is passed along as well, since the service may have kept its earlier selection.
        co_await awaitWhile(m_life, m_audio->playSurahTafsir(surah, voiceId));
    } catch (const QuranAudioException& error) {
        message = error.message();
    } catch (...) {
        message = QString::fromUtf16(kTafsirPlayFailed);
    }
    co_return message;
}

} // namespace sq
