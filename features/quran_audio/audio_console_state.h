#pragma once

// The audio console, a test-mode screen: the voices in display order (built-in ones merged
// with the packaged catalogues) and the source a chosen voice's surah resolves to. Later
// audio work adds its own panels to it.

#include "features/quran_audio/audio_cache_panel.h"
#include "features/quran_audio/audio_downloads_panel.h"
#include "features/quran_audio/audio_playback_panel.h"
#include "features/quran_audio/audio_queue_panel.h"
#include "features/quran_audio/audio_recitation_panel.h"
#include "features/quran_audio/audio_recovery_panel.h"
#include "features/quran_audio/audio_timing_panel.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtQml/QQmlEngine>

namespace sq {

class QuranAudioSourceProvider;
class ReciterPortraits;

class AudioConsoleState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString selectedId READ selectedId WRITE setSelectedId NOTIFY selectionChanged)
    Q_PROPERTY(int surah READ surah WRITE setSurah NOTIFY selectionChanged)
    Q_PROPERTY(QVariantMap source READ source NOTIFY sourceChanged)
    Q_PROPERTY(sq::AudioTimingPanel* timings READ timings CONSTANT)
    Q_PROPERTY(sq::AudioPlaybackPanel* playback READ playback CONSTANT)
    Q_PROPERTY(sq::AudioRecitationPanel* recitation READ recitation CONSTANT)
    Q_PROPERTY(sq::AudioQueuePanel* queue READ queue CONSTANT)
    Q_PROPERTY(sq::AudioRecoveryPanel* recovery READ recovery CONSTANT)
    Q_PROPERTY(sq::AudioCachePanel* cache READ cache CONSTANT)
    Q_PROPERTY(sq::AudioDownloadsPanel* downloads READ downloads CONSTANT)

public:
    // Over the registered provider (found at start()).
    explicit AudioConsoleState(QObject* parent = nullptr);
    // Over a given one, for tests.
    explicit AudioConsoleState(QuranAudioSourceProvider& provider, QObject* parent = nullptr);

    QVariantList rows() const { return m_rows; }
    QString status() const { return m_status; }
    QString selectedId() const { return m_selectedId; }
    void setSelectedId(const QString& id);
    int surah() const { return m_surah; }
    void setSurah(int surah);
    // kind ("localFile"/"streamUrl"), uri, remoteUrl, server, error; empty while resolving.
    QVariantMap source() const { return m_source; }
    // The timings of the chosen voice's surah, loaded with every resolution.
    AudioTimingPanel* timings() { return &m_timings; }
    // Playback of the current voice through the playback service.
    AudioPlaybackPanel* playback() { return &m_playback; }
    // Ayah-level recitation of the current voice.
    AudioRecitationPanel* recitation() { return &m_recitation; }
    // The play queue, ayah steps and voice switching.
    AudioQueuePanel* queue() { return &m_queue; }
    // Reconnection, the resume offer and the now-playing item.
    AudioRecoveryPanel* recovery() { return &m_recovery; }
    // The chosen voice's surahs in the local audio cache.
    AudioCachePanel* cache() { return &m_cache; }
    // The download controller's rows and actions.
    AudioDownloadsPanel* downloads() { return &m_downloads; }
    // The portraits of the rows (the process-wide cache unless one is given, for tests).
    void setPortraits(ReciterPortraits* portraits);

    // The logical size of a row's portrait.
    static constexpr int kRowPortraitSize = 36;

    // Loads the packaged catalogues, lists the voices and resolves the first one's surah.
    Q_INVOKABLE void start();
    Q_INVOKABLE void resolve();

signals:
    void rowsChanged();
    void statusChanged();
    void selectionChanged();
    void sourceChanged();
    // Each resolution's end, for tests.
    void resolved();

private:
    void setStatus(const QString& status);
    void setSource(const QVariantMap& source);
    void refreshRows();
    void startGalleryRecitation(const QString& what);

    QPointer<QuranAudioSourceProvider> m_provider;
    QVariantList m_rows;
    QString m_status;
    QString m_selectedId;
    int m_surah = 1;
    QVariantMap m_source;
    AudioTimingPanel m_timings;
    AudioPlaybackPanel m_playback;
    AudioRecitationPanel m_recitation;
    AudioQueuePanel m_queue;
    AudioRecoveryPanel m_recovery;
    AudioCachePanel m_cache;
    AudioDownloadsPanel m_downloads;
    QPointer<ReciterPortraits> m_portraits;
    bool m_portraitsFollowed = false;
    quint64 m_generation = 0;
};

} // namespace sq
