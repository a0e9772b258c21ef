#pragma once

// The published download states of the selected voice's surahs: one map keyed by surah,
// recomputed from the local audio cache one surah at a time or in a pass over all 114, with
// the download queue laid over every computed state. A publication counter stamps each
// surah's last publication, so that a pass, which replaces the map once at its end, never
// overwrites what a job published while it ran. Interface thread; file work in workers.

#include "features/quran_audio/downloads/surah_download_state.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QPromise>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace sq {

class LocalQuranAudioCacheStore;
class QuranAudioSourceProvider;
struct Recitation;

class SurahDownloadStates final : public QObject
{
    Q_OBJECT

public:
    struct Ports
    {
        // Where the queue stands for a voice's surah (none without it).
        std::function<SurahQueuePlace(const QString& reciterId, int surah)> queuePlace;
        // Asked when a timed voice's surah has no local timing file: the file seeded from the
        // packaged timings, or none (without it the surah's timings read as missing).
        std::function<QFuture<std::optional<QString>>(const Recitation& recitation, int surah)> timingPath;
    };

    SurahDownloadStates(LocalQuranAudioCacheStore& store, QuranAudioSourceProvider& provider, Ports ports = {},
                        QObject* parent = nullptr);
    ~SurahDownloadStates() override;

    // The voice whose states are published; states of any other are dropped.
    void setSelectedReciter(const QString& id) { m_selected = id; }
    const QString& selectedReciter() const { return m_selected; }

    // The published state, or a default that is not stored.
    SurahDownloadState stateFor(int surah) const;
    const QHash<int, SurahDownloadState>& states() const { return m_states; }
    bool isPublished(int surah) const { return m_states.contains(surah); }

    // Recomputes every surah of the selected voice; a pass already running for it is shared.
    // Fails with the provider's error for an unknown voice.
    QFuture<void> refreshAll();
    // Recomputes one surah (of the selected voice when `reciterId` is empty); `fromJob` is
    // true when the running job itself asks.
    QFuture<void> refreshOne(int surah, const QString& reciterId = {}, bool fromJob = false);

    // Publishes when `reciterId` is the selected voice.
    void publish(const QString& reciterId, const SurahDownloadState& state);
    // Publishes whatever the voice.
    void put(const SurahDownloadState& state);

    // Tests: publications so far.
    quint64 publications() const { return m_counter; }

signals:
    // After every publication and after every pass that replaced the map.
    void statesChanged();

private:
    struct Pass;
    struct Computed;
    using ComputeStep = std::function<void(SurahDownloadStates& self, std::optional<SurahDownloadState> state, QString error)>;

    void compute(const Recitation& recitation, int surah, ComputeStep done);
    void passStep(const std::shared_ptr<Pass>& pass, int surah);
    void endPass(const std::shared_ptr<Pass>& pass, const QString& error);
    SurahQueuePlace queuePlaceOf(const QString& reciterId, int surah) const;

    LocalQuranAudioCacheStore& m_store;
    QuranAudioSourceProvider& m_provider;
    Ports m_ports;
    QString m_selected;
    QHash<int, SurahDownloadState> m_states;
    quint64 m_counter = 0;
    QHash<int, quint64> m_stamps;
    std::shared_ptr<Pass> m_pass;
};

} // namespace sq
