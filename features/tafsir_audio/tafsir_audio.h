#pragma once

// The service through which the application listens to tafsir recordings: the catalogue in
// use (built-in, then the cached "catalog.json", then the server's), the selected voice, the
// listen mode and the continue flag. It plugs the voices into the recitation engine (as
// recitations, with its timing repository and file store for them), plays passages as ayah
// ranges, tells which passage and phase is heard, and at the end of a surah can start the
// next. UI thread only.

#include "core/async/co_future.h"
#include "features/tafsir_audio/tafsir_audio_downloads.h"
#include "features/tafsir_audio/tafsir_fetch.h"
#include "features/tafsir_audio/tafsir_timing_repository.h"
#include "features/tafsir_audio/tafsir_timings.h"
#include "features/tafsir_audio/tafsir_voice.h"
#include "packages/quran_audio/quran_audio_values.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

#include <memory>
#include <optional>
#include <utility>

namespace sq {

class QuranAudioPlaybackState;
class QuranAudioService;
class QuranAudioSourceProvider;
class TafsirAudioStore;

enum class TafsirListenMode {
    withRecitation, // each passage's ayahs, then their explanation
    tafsirOnly,     // the explanations alone
};

// What is heard now: the passage is absent while no passage is heard or the surah's timings
// are not in memory. Equal by the voice's id, the surah, the phase and the passage.
struct TafsirNowPlaying
{
    TafsirVoice voice;
    int surah = 0;
    TafsirPhase phase = TafsirPhase::opening;
    std::optional<int> fromAyah;
    std::optional<int> toAyah;

    bool operator==(const TafsirNowPlaying& other) const
    {
        return voice.id == other.voice.id && surah == other.surah && phase == other.phase
            && fromAyah == other.fromAyah && toAyah == other.toAyah;
    }
};
size_t qHash(const TafsirNowPlaying& value, size_t seed = 0);

// The two refusals of a play request (carried by QuranAudioException).
inline constexpr char16_t kTafsirSurahNotRecorded[] = u"تفسير هذه السورة غير متاح بهذا الصوت بعد.";
inline constexpr char16_t kTafsirTimingsUnavailable[] =
    u"تعذر تحميل مواضع التفسير لهذه السورة. تحقق من الاتصال بالإنترنت.";

// The ranges that play passage `start` on (to the surah's last passage with `continueOn`):
// in withRecitation mode from the recitation through the explanation, a passage recited
// together with the previous one joining its range; in tafsirOnly mode each range from its
// explanation (or the chosen ayah's). Empty for a start outside the passages.
QList<QuranAudioRange> tafsirRanges(const TafsirSurahTimings& timings, int start, bool continueOn,
                                    std::optional<int> fromAyah, TafsirListenMode mode);

struct TafsirAudioOptions
{
    QUrl audioHost;              // the maker's audio service
    TafsirClientFactory clients; // a new client per request; default the platform's
    TafsirDownloadOptions downloads;
    // The catalogue: the head in 20 s, all of it in 30 s, at most 1 MiB.
    TafsirFetchLimits catalogLimits{20000, 10000, 1024 * 1024};
};

class TafsirAudio : public QObject
{
    Q_OBJECT

public:
    using Options = TafsirAudioOptions;
    // The passage holding an ayah: its index and the surah's timings.
    using Group = std::pair<int, TafsirSurahTimings>;

    TafsirAudio(QuranAudioService& engine, QuranAudioSourceProvider& sources, TafsirAudioStore& store,
                Options options, QObject* parent = nullptr);
    ~TafsirAudio() override;

    QuranAudioService& engine() const { return m_engine; }
    TafsirAudioStore& store() const { return m_store; }
    TafsirTimingRepository& timings() const { return *m_timings; }
    TafsirAudioDownloads& downloads() const { return *m_downloads; }
    const TafsirAudioCatalog& catalog() const { return m_catalog; }

    std::optional<TafsirVoice> voice(const QString& id) const;
    // The selected voice, else the catalogue's first.
    TafsirVoice currentVoice() const;
    QString voiceId() const { return m_voiceId; }
    // Ignored for the current id or one the catalogue lacks.
    void setVoiceId(const QString& id);
    TafsirListenMode mode() const { return m_mode; }
    void setMode(TafsirListenMode mode);
    bool continueOn() const { return m_continueOn; }
    void setContinueOn(bool on);

    // Makes a catalogue with voices the one in use (its voices registered with the engine);
    // one without voices is ignored.
    void adopt(const TafsirAudioCatalog& catalog);
    // The cached catalogue, then the server's. Never fails.
    QFuture<void> load();
    // The server's catalogue, adopted and cached when it holds a voice. Never fails.
    QFuture<void> refresh();

    // Play requests: QuranAudioException with one of the two refusals, or the engine's.
    QFuture<void> playFromAyah(int surah, int ayah);
    QFuture<void> playSurahTafsir(int surah, std::optional<QString> voiceId = std::nullopt);
    QFuture<void> playFrom(const TafsirSurahTimings& timings, int index, std::optional<int> fromAyah = std::nullopt);
    QFuture<std::optional<Group>> groupOf(int surah, int ayah);

    // Nothing for a state without a surah or of a voice that is no tafsir voice.
    std::optional<TafsirNowPlaying> nowPlaying(const QuranAudioPlaybackState& state) const;
    // From the timings in memory: the Hafs bounds of the passage holding the ayah.
    std::optional<std::pair<int, int>> heardPassage(const QString& voiceId, int surah, int ayah) const;

    // The (surah, voice id) whose end starts the next surah, or none.
    const std::optional<std::pair<int, QString>>& continuation() const { return m_continuation; }

    void dispose();

signals:
    void changed();
    // After a catalogue became the one in use (before `changed`).
    void catalogAdopted();

private:
    CoFuture<void> loadBody();
    CoFuture<void> refreshBody();
    CoFuture<void> playFromAyahBody(int surah, int ayah);
    CoFuture<void> playSurahBody(int surah, QString voiceId);
    CoFuture<void> playFromBody(TafsirSurahTimings timings, int index, std::optional<int> fromAyah);
    void onPlayback();

    QuranAudioService& m_engine;
    QuranAudioSourceProvider& m_sources;
    TafsirAudioStore& m_store;
    Options m_options;
    std::unique_ptr<TafsirTimingRepository> m_timings;
    std::unique_ptr<TafsirAudioDownloads> m_downloads;
    TafsirAudioCatalog m_catalog;
    QString m_voiceId;
    TafsirListenMode m_mode = TafsirListenMode::withRecitation;
    bool m_continueOn = true;
    std::optional<std::pair<int, QString>> m_continuation;
    QMetaObject::Connection m_playbackHook;
    bool m_disposed = false;
    CoLifetime m_life;
};

} // namespace sq
