/*
 * Fills the panel's rows and summary from one pass over a voice's cached files. load() clears the
 * old results and announces that, the pass builds a value of its own in a worker, and the
 * finishing callback copies it into the panel. A generation counter ties each callback to its
 * load, so a pass overtaken by a newer load is dropped.
 */
#include "features/quran_audio/audio_cache_panel.h"

#include "core/async/run_in_worker.h"
#include "core/async/when_finished.h"
#include "core/platform/error.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/cache/local_quran_audio_cache_store.h"

namespace sq {

namespace {

struct CachePanelPass
{
    QVariantList surahs;
    QVariantMap summary;
};

// A failure at the folder level ends the pass with "error" and no rows, while a failure on one
// surah costs just that row.
CachePanelPass inspectVoiceCache(QuranAudioCacheFiles& files, const QString& id)
{
    CachePanelPass pass;
    pass.summary.insert(QStringLiteral("voice"), id);
    try {
        pass.summary.insert(QStringLiteral("root"), files.root());
        files.surahFile(id, 1); // refuses an unsafe id before anything is looked at
        const QuranAudioFolderUsage usage = files.reciterFolderUsage(id);
        pass.summary.insert(QStringLiteral("folderBytes"), usage.bytes);
        pass.summary.insert(QStringLiteral("recordings"), usage.recordings);
    } catch (...) {
        pass.summary.insert(QStringLiteral("error"), exceptionText(std::current_exception()));
        return pass;
    }
    QHash<QString, int> counts;
    for (int surah = 1; surah <= 114; ++surah) {
        QVariantMap row{{QStringLiteral("surah"), surah}};
        try {
            const QuranAudioCacheInspection seen = files.inspectSurahAudio(id, surah);
            row.insert(QStringLiteral("health"), quranAudioCacheHealthName(seen.health));
            row.insert(QStringLiteral("bytes"), seen.bytes);
            row.insert(QStringLiteral("path"), seen.path.value_or(QString()));
            row.insert(QStringLiteral("expectedTotal"), seen.expectedTotal.value_or(0));
            row.insert(QStringLiteral("resumable"), seen.resumable);
        } catch (...) {
            // A file that exists but cannot be read.
            row.insert(QStringLiteral("health"), QStringLiteral("unreadable"));
            // The same keys as a readable row, so whoever reads the list finds each field present.
            row.insert(QStringLiteral("bytes"), 0);
            row.insert(QStringLiteral("path"), QString());
            row.insert(QStringLiteral("expectedTotal"), 0);
            row.insert(QStringLiteral("resumable"), false);
        }
        // An unseen health starts at 0 here, and one that no surah has gets no summary entry at
        // all: 110 missing and 4 valid give just those two keys.
        ++counts[row.value(QStringLiteral("health")).toString()];
        pass.surahs << row;
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        pass.summary.insert(it.key(), it.value());
    return pass;
}

} // namespace

AudioCachePanel::AudioCachePanel(QObject* parent)
    : QObject(parent)
{
}

AudioCachePanel::~AudioCachePanel() = default;

void AudioCachePanel::setStore(LocalQuranAudioCacheStore* store)
{
    // Counts as the lookup even when null, so load() then reports that there is no cache instead
    // of searching the registry.
    m_store = store;
    m_looked = true;
}

void AudioCachePanel::load(const QString& id)
{
    if (!m_looked) {
        m_looked = true;
        m_store = ServiceRegistry::global().tryFind<LocalQuranAudioCacheStore>();
    }
    m_id = id;
    // Raised before the early return below, so that an empty id also invalidates a pass still
    // running.
    const quint64 generation = ++m_generation;
    m_surahs.clear();
    m_summary.clear();
    if (!m_store || id.isEmpty()) {
        m_loading = false;
        m_summary.insert(QStringLiteral("error"),
                         m_store ? QStringLiteral("no voice chosen") : QStringLiteral("no audio cache registered"));
        emit cacheChanged();
        emit loaded();
        return;
    }
    m_loading = true;
    emit cacheChanged();
    // The worker's copy of this pointer keeps the files object alive until the pass ends, even if
    // the panel goes first.
    std::shared_ptr<QuranAudioCacheFiles> files = m_store->files();
    whenFinished(this,
                 runInWorker(QStringLiteral("audio console cache pass"),
                             [files, id] { return inspectVoiceCache(*files, id); }),
                 [generation](AudioCachePanel& self, QFuture<CachePanelPass> done) {
                     // An overtaken pass emits nothing and leaves m_loading alone, because the
                     // newer load now owns that state.
                     if (generation != self.m_generation)
                         return;
                     self.m_loading = false;
                     try {
                         const CachePanelPass pass = done.result();
                         self.m_surahs = pass.surahs;
                         self.m_summary = pass.summary;
                     } catch (...) {
                         // Reached when the worker's exception is rethrown by result(); the rows
                         // stay empty, as load() left them.
                         self.m_summary = {{QStringLiteral("error"), exceptionText(std::current_exception())}};
                     }
                     emit self.cacheChanged();
                     emit self.loaded();
                 });
}

} // namespace sq
