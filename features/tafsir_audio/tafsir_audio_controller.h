#pragma once

// The application's owner of tafsir audio: it creates the service over the registered engine,
// restores the user's three choices into it from the preference store and keeps them there,
// and turns a failed start of playback into an Arabic message for a toast. Registered once at
// start-up, right after the engine; registering it starts the restore. UI thread.

#include "core/async/co_future.h"
#include "core/registry/controller_lifecycle.h"
#include "features/tafsir_audio/tafsir_audio.h"
#include "features/tafsir_audio/tafsir_audio_store.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>

#include <memory>
#include <optional>

namespace sq {

class PreferenceStore;
class QuranAudioService;
class QuranAudioSourceProvider;

inline constexpr char kTafsirVoiceKey[] = "tafsir_audio_voice";
inline constexpr char kTafsirOnlyKey[] = "tafsir_audio_only";
inline constexpr char kTafsirContinueKey[] = "tafsir_audio_continue";
// A failed start that carries no message of its own.
inline constexpr char16_t kTafsirPlayFailed[] = u"تعذر تشغيل التفسير. أعد المحاولة.";

struct TafsirAudioControllerOptions
{
    TafsirAudioOptions audio;
    // The store's folder; default documents + "/tafsir_audio".
    TafsirAudioStore::RootProvider root;
    // Default the process-wide preference store.
    PreferenceStore* preferences = nullptr;
};

class TafsirAudioController : public QObject, public ControllerLifecycle
{
    Q_OBJECT

public:
    using Options = TafsirAudioControllerOptions;
    // Absent: nothing to tell, playback started.
    using Message = std::optional<QString>;

    TafsirAudioController(QuranAudioService& engine, QuranAudioSourceProvider& sources, Options options);
    ~TafsirAudioController() override;

    TafsirAudio& audio() const { return *m_audio; }
    QuranAudioService& engine() const { return m_engine; }

    void onInit() override;
    void onClose() override;
    // Done once the stored choices are in, the catalogue loaded and the voice's downloads read.
    QFuture<void> restored() const { return m_restored; }

    // Each writes its preference, also when the service keeps its value.
    void setVoice(const QString& voiceId);
    void setTafsirOnly(bool on);
    void setContinue(bool on);

    QFuture<Message> playFromAyah(int surah, int ayah);
    // Selects (and stores) another voice first.
    QFuture<Message> playSurah(int surah, const QString& voiceId);

private:
    CoFuture<void> restore();
    CoFuture<Message> playFromAyahBody(int surah, int ayah);
    CoFuture<Message> playSurahBody(int surah, QString voiceId);
    PreferenceStore& preferences() const;
    void applyWantedVoice();

    QuranAudioService& m_engine;
    Options m_options;
    std::unique_ptr<TafsirAudioStore> m_store;
    std::unique_ptr<TafsirAudio> m_audio;
    // The voice the user chose (stored or picked), applied whenever a catalogue holding it
    // is adopted: the stored voice may come only with the server's catalogue.
    std::optional<QString> m_wantedVoice;
    bool m_picked = false;
    QFuture<void> m_restored;
    CoLifetime m_life;
};

} // namespace sq
