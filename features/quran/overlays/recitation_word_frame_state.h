#pragma once

// The state of the frame that follows the recitation word by word on one printed page. It
// listens to the engine's published playback state, fetches the word timings of the surah
// being recited (once per voice and surah; an empty answer blocks that pair for 15 s), finds
// the word sounding 60 ms ahead of the play head, looks it up among the page's words and moves
// the glide onto it: along a line to the next word of the same ayah, a hop anywhere else. It
// follows only while playing, paused or buffering with both the word and the ayah highlight
// on, and never the timings of an outdated local copy. `active` tells the page whether a
// word is framed (the page then lowers the recited ayah's wash). The view
// (RecitationWordFrame.qml) ticks it from a FrameAnimation while `ticking` and paints `rect`
// (page fractions) at `opacity`. UI thread only.

#include "core/async/clock.h"
#include "data/mushaf_words/mushaf_word_index.h"
#include "features/quran/overlays/recitation_word_timings.h"
#include "features/quran/overlays/word_frame_glide.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QRectF>
#include <QtCore/QSet>
#include <QtCore/QVariant>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class MushafWordAsset;
class MushafWordRepository;
class QuranAudioService;
class SettingsController;

// The page's word index, as the page view loads it (its cached index when current, else one
// built from the page's ink map); null when there is none. A value QML hands on.
struct WordIndexLoader
{
    std::function<QFuture<MushafWordIndexPtr>()> load;
};

class RecitationWordFrameState : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // A WordIndexLoader.
    Q_PROPERTY(QVariant wordIndexLoader READ wordIndexLoaderValue WRITE setWordIndexLoaderValue NOTIFY configurationChanged)
    // The printed page; another page forgets the index.
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY configurationChanged)
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(bool ticking READ ticking NOTIFY tickingChanged)
    // The frame in page fractions (empty when none) and its opacity; shown when both are there.
    Q_PROPERTY(QRectF rect READ rectValue NOTIFY frameChanged)
    Q_PROPERTY(double opacity READ opacity NOTIFY frameChanged)
    Q_PROPERTY(bool shown READ shown NOTIFY frameChanged)

public:
    static constexpr qint64 kLookAheadMs = 60;
    static constexpr qint64 kEmptyBackOffMs = 15000;
    static constexpr qint64 kIndexRetryMs = 700;

    // What the state talks to; the QML element takes the registered services.
    struct Ports
    {
        QuranAudioService* audio = nullptr;
        RecitationWordTimings::Source timings; // empty: RecitationWordTimings::current() at each fetch
        MushafWordRepository* words = nullptr;
        SettingsController* settings = nullptr;
        Clock* clock = nullptr; // the system clock when null
        std::function<bool()> reduceMotion; // the platform's flag when empty
    };

    explicit RecitationWordFrameState(QObject* parent = nullptr);
    // Starts at once over the given ports.
    RecitationWordFrameState(Ports ports, std::function<QFuture<MushafWordIndexPtr>()> loader, QObject* parent = nullptr);
    ~RecitationWordFrameState() override;

    void classBegin() override {}
    void componentComplete() override;

    QVariant wordIndexLoaderValue() const;
    void setWordIndexLoaderValue(const QVariant& value);
    void setWordIndexLoader(std::function<QFuture<MushafWordIndexPtr>()> loader);
    int page() const { return m_page; }
    void setPage(int page);

    bool active() const { return m_active; }
    bool ticking() const { return m_ticking; }
    QRectF rectValue() const { return m_glide.rect().value_or(QRectF()); }
    double opacity() const { return m_glide.opacity(); }
    bool shown() const { return m_glide.shows(); }
    const WordFrameGlide& glide() const { return m_glide; }

    // One frame of the ticker: its elapsed time since it started, in seconds.
    Q_INVOKABLE void tick(double elapsedSeconds);

    // For tests: the word framed last, the index in use, fetches and loads started so far.
    std::optional<int> framedWord() const { return m_lastWord; }
    const MushafWordIndexPtr& wordIndex() const { return m_index; }
    int fetchesStarted() const { return m_fetches; }
    int loadsStarted() const { return m_loads; }

signals:
    void configurationChanged();
    void activeChanged();
    void tickingChanged();
    void frameChanged();

private:
    using AssetPtr = std::shared_ptr<const MushafWordAsset>;

    void start(Ports ports);
    void evaluate();
    void fetch(const RecitationWordTimings::Source& source, const QString& voiceId, int surah, const QString& key);
    void fetched(const QString& key, QList<WordTiming> words);
    void load();
    void loaded(int generation, MushafWordIndexPtr index, AssetPtr asset);
    void retarget(std::optional<int> index);
    void forgetIndex();
    void runTicker();
    void setActive(bool on);
    void setTicking(bool on);
    void noteFrame();

    bool m_started = false;
    QPointer<QuranAudioService> m_audio;
    RecitationWordTimings::Source m_timings;
    bool m_timingsFromRegistry = false;
    QPointer<MushafWordRepository> m_words;
    QPointer<SettingsController> m_settings;
    Clock* m_clock = nullptr;
    std::function<bool()> m_reduceMotion;
    std::function<QFuture<MushafWordIndexPtr>()> m_loader;
    int m_page = 0;

    MushafWordIndexPtr m_index;
    AssetPtr m_asset;
    bool m_loading = false;
    // Moves when the index is forgotten, so a load begun before is dropped.
    int m_generation = 0;
    TimerHandle m_retry;

    QString m_key;
    QList<WordTiming> m_list;
    QSet<QString> m_inFlight;
    QHash<QString, QList<WordTiming>> m_fetched;
    QHash<QString, TimerHandle> m_backOff;

    WordFrameGlide m_glide;
    std::optional<int> m_lastWord;
    bool m_active = false;
    bool m_ticking = false;
    std::optional<QRectF> m_shownRect;
    double m_shownOpacity = 0;
    QList<QMetaObject::Connection> m_subscriptions;

    int m_fetches = 0;
    int m_loads = 0;
};

} // namespace sq

Q_DECLARE_METATYPE(sq::WordIndexLoader)
