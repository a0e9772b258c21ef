#pragma once

// What the reflowed text shows of the recitation: the recited ayah's wash and the recited
// word, from the playback service's published state and the two highlight settings, handed
// to its owner on every change. The word comes from the word timings of the voice and surah
// being recited (loaded once per pair, tried again at the next state change after a failed or
// empty answer), 60 ms ahead of the play head and held 4 s past a word's end, its number
// mapped to the printed word through the word asset. One per view, made when a playback
// service is registered, gone with the view. UI thread only.

#include "data/mushaf_words/mushaf_word_asset.h"
#include "features/quran/overlays/recitation_word_timings.h"
#include "features/quran/overlays/recited_ayah.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class MushafWordRepository;
class QuranAudioService;
class SettingsController;
struct WordTiming;

class ReflowRecitedWord : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 kLookAheadMs = 60;

    struct Ports
    {
        QuranAudioService* audio = nullptr;
        SettingsController* settings = nullptr;
        // Empty: RecitationWordTimings::current() at each load.
        RecitationWordTimings::Source timings;
        MushafWordRepository* words = nullptr;
    };
    using OnWash = std::function<void(const std::optional<RecitedAyah>&)>;
    using OnWord = std::function<void(const std::optional<MushafWordKey>&)>;

    // Runs the current state at once.
    ReflowRecitedWord(QObject* parent, Ports ports, OnWash onWash, OnWord onWord);
    ~ReflowRecitedWord() override;

    // The wash for a state: none without an ayah, while idle or failed, or with the setting off.
    static std::optional<RecitedAyah> washOf(const QuranAudioPlaybackState& state, bool highlightOn);
    // The word of the timings (in start order) sounding at the state's position; its number
    // through the asset when there is one.
    static std::optional<MushafWordKey> wordOf(const QList<WordTiming>& timings, const QuranAudioPlaybackState& state,
                                               const MushafWordAsset* asset);

    const std::optional<RecitedAyah>& wash() const { return m_wash; }
    const std::optional<MushafWordKey>& word() const { return m_word; }
    // Stops listening; a load still under way changes nothing after it.
    void dispose();
    // Loads of timings started so far (tests).
    int loadsStarted() const { return m_loadsStarted; }

private:
    using AssetPtr = std::shared_ptr<const MushafWordAsset>;

    void onState();
    void load(const QString& voiceId, int surah);

    QPointer<QuranAudioService> m_audio;
    QPointer<SettingsController> m_settings;
    RecitationWordTimings::Source m_timings;
    QPointer<MushafWordRepository> m_words;
    OnWash m_onWash;
    OnWord m_onWord;
    QString m_key;
    QList<WordTiming> m_list;
    AssetPtr m_asset;
    bool m_loading = false;
    bool m_disposed = false;
    std::optional<RecitedAyah> m_wash;
    std::optional<MushafWordKey> m_word;
    QList<QMetaObject::Connection> m_subscriptions;
    int m_loadsStarted = 0;
};

} // namespace sq
