/*
 * Drives the audio console: lists the voices, keeps the chosen voice and surah, and shows the
 * source that pair resolves to. start() does the setup: it finds a provider if none was given,
 * merges the packaged catalogues, builds the rows, hands the playback service to the panels and
 * settles the selection. From then on a change of voice or surah goes through resolve(), which
 * clears the source, reloads the timings and fills the source in once the provider answers.
 */
#include "features/quran_audio/audio_console_state.h"

#include "core/async/when_finished.h"
#include "core/platform/error.h"
#include "core/platform/test_mode.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/recitation_rows.h"
#include "features/quran_audio/reciter_artwork.h"
#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/reciter_portraits.h"

#include <QtCore/QDateTime>
#include <QtCore/QTimer>

namespace sq {

AudioConsoleState::AudioConsoleState(QObject* parent)
    : QObject(parent)
{
}

AudioConsoleState::AudioConsoleState(QuranAudioSourceProvider& provider, QObject* parent)
    : QObject(parent)
    , m_provider(&provider)
{
}

void AudioConsoleState::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

// Signals even when the map is equal to the last one; resolve() passes an empty map to show that
// an answer is pending.
void AudioConsoleState::setSource(const QVariantMap& source)
{
    m_source = source;
    emit sourceChanged();
}

void AudioConsoleState::setSelectedId(const QString& id)
{
    if (id == m_selectedId)
        return;
    m_selectedId = id;
    emit selectionChanged();
    // The cache panel depends on the voice alone, so it is loaded here and not on a change of
    // surah; the timings need both and are loaded in resolve().
    m_cache.load(id);
    resolve();
}

void AudioConsoleState::setSurah(int surah)
{
    // Clamped before the comparison, so asking for 200 while 114 is shown changes nothing.
    surah = qBound(1, surah, 114);
    if (surah == m_surah)
        return;
    m_surah = surah;
    emit selectionChanged();
    resolve();
}

void AudioConsoleState::setPortraits(ReciterPortraits* portraits)
{
    // Shows at the next refreshRows(). Given before start(), it takes the place of the
    // process-wide instance and is the one whose revisions are followed.
    m_portraits = portraits;
}

void AudioConsoleState::refreshRows()
{
    m_rows.clear();
    if (m_provider) {
        ReciterPortraits* portraits = m_portraits.data();
        const int width = reciterArtworkPixelWidth(kRowPortraitSize);
        auto portraitOf = [portraits, width](const Recitation& r) {
            if (!portraits)
                return QString();
            const std::optional<QUrl> image =
                reciterArtworkProvider(portraits->resolve(r.id, r.imageUrl.value_or(QString())), width);
            return image ? image->toString() : QString();
        };
        for (const RecitationRow& row : recitationRows(*m_provider, QDateTime::currentDateTime(), portraitOf))
            m_rows << row.toVariant();
    }
    emit rowsChanged();
}

void AudioConsoleState::start()
{
    if (!m_provider)
        m_provider = ServiceRegistry::global().tryFind<QuranAudioSourceProvider>();
    if (!m_provider) {
        setStatus(QStringLiteral("no recitation sources registered"));
        return;
    }
    // There is no engine when the object was made outside QML, as a test may do, and the artwork
    // setup is then skipped.
    if (QQmlEngine* engine = qmlEngine(this))
        installReciterArtwork(*engine);
    if (!m_portraits)
        m_portraits = &ReciterPortraits::instance();
    // start() can be invoked again, and a second connection would rebuild the rows twice for each
    // revision.
    if (!m_portraitsFollowed) {
        // A portrait downloaded or withdrawn shows in the list.
        m_portraitsFollowed = true;
        connect(m_portraits.data(), &ReciterPortraits::revisionChanged, this, &AudioConsoleState::refreshRows);
    }
    setStatus(QStringLiteral("loading the packaged catalogues"));
    nowOrWhenFinished(this, loadBundledQuranAudioCatalogs(), [this](AudioConsoleState&, QFuture<BundledQuranAudioCatalogs> done) {
        QString note;
        // Unreadable catalogues cost just the status note: the rows are still built from what the
        // provider already has, and the setup goes on.
        try {
            const BundledQuranAudioCatalogs& catalogues = done.result();
            // The provider is held by a QPointer and may have been destroyed while the catalogues
            // were loading.
            const int merged = m_provider ? adoptCatalogues(*m_provider, catalogues) : 0;
            // The shipped catalogue's portraits, until a server's map replaces them.
            if (m_portraits && catalogues.selfHosted)
                m_portraits->apply(catalogues.selfHosted->portraits, true);
            note = QStringLiteral("%1 catalogue voices merged").arg(merged);
        } catch (...) {
            note = QStringLiteral("catalogues unreadable: ") + exceptionText(std::current_exception());
        }
        // Has to follow the merge, so that the merged voices are listed, and precede the selection
        // below, which reads m_rows.
        refreshRows();
        setStatus(note);
        // Both panels follow the service from the start, whichever is used first.
        if (auto* service = ServiceRegistry::global().tryFind<QuranAudioService>()) {
            m_playback.setService(service);
            m_recitation.setService(service);
            m_queue.setService(service);
            m_recovery.setService(service);
        }
        // SQ_GALLERY_CONTINUE=1 continues to the next surah, SQ_GALLERY_SHUFFLE=1 shuffles the
        // queue, SQ_GALLERY_REPEAT ("one", "all") sets the repeat mode.
        if (isTestMode()) {
            // For this run only: the stored setting stays as it was.
            auto* service = ServiceRegistry::global().tryFind<QuranAudioService>();
            if (service && qEnvironmentVariableIntValue("SQ_GALLERY_CONTINUE") > 0)
                service->setContinueToNextSurah(true);
            if (qEnvironmentVariableIntValue("SQ_GALLERY_SHUFFLE") > 0)
                m_queue.setShuffle(true);
            if (qEnvironmentVariableIsSet("SQ_GALLERY_REPEAT"))
                m_queue.setRepeatMode(qEnvironmentVariable("SQ_GALLERY_REPEAT"));
        }
        // In test mode SQ_GALLERY_VOICE and SQ_GALLERY_SURAH pick what the screen shows first.
        const QString asked = isTestMode() ? qEnvironmentVariable("SQ_GALLERY_VOICE") : QString();
        // Set directly, because setSurah() would start a resolution of its own ahead of the
        // selection below.
        if (isTestMode() && qEnvironmentVariableIntValue("SQ_GALLERY_SURAH") > 0)
            m_surah = qBound(1, qEnvironmentVariableIntValue("SQ_GALLERY_SURAH"), 114);
        // SQ_GALLERY_PLAY=1 starts playing the surah shown.
        if (isTestMode() && qEnvironmentVariableIntValue("SQ_GALLERY_PLAY") > 0)
            m_playback.play(m_surah);
        // SQ_GALLERY_SWITCH (an id) switches to that voice while playing, after
        // SQ_GALLERY_SWITCH_AFTER_MS (else 3000).
        if (isTestMode() && qEnvironmentVariableIsSet("SQ_GALLERY_SWITCH")) {
            bool given = false;
            const int after = qEnvironmentVariableIntValue("SQ_GALLERY_SWITCH_AFTER_MS", &given);
            // A given 0 is honoured and switches on a coming turn of the event loop; an unset or
            // non-numeric value falls back to 3000. With this as the context, the timer does
            // nothing once the console is gone.
            QTimer::singleShot(given ? after : 3000, this,
                               [this] { m_queue.switchWhilePlaying(qEnvironmentVariable("SQ_GALLERY_SWITCH")); });
        }
        // The downloads panel's scripted steps (SQ_GALLERY_DOWNLOAD and its neighbours).
        if (isTestMode())
            m_downloads.startGallery(m_surah);
        // SQ_GALLERY_RECITE ("repeat", "passage", "turns", "list", "from") starts that
        // recitation at SQ_GALLERY_AYAH (else ayah 1).
        if (isTestMode())
            startGalleryRecitation(qEnvironmentVariable("SQ_GALLERY_RECITE"));
        // An asked voice the provider does not know falls through to the other branches. Without a
        // usable one, the first row is taken if nothing is selected yet; otherwise the present
        // selection is resolved again, now against the merged catalogues.
        if (!asked.isEmpty() && m_provider && m_provider->recitationOrNull(asked))
            setSelectedId(asked);
        else if (m_selectedId.isEmpty() && !m_rows.isEmpty())
            setSelectedId(m_rows.first().toMap().value(QStringLiteral("id")).toString());
        else
            resolve();
    });
}

void AudioConsoleState::startGalleryRecitation(const QString& what)
{
    if (what.isEmpty())
        return;
    // Set first, because the calls below pass just the surah and leave the ayah to the panel.
    if (qEnvironmentVariableIntValue("SQ_GALLERY_AYAH") > 0)
        m_recitation.setAyah(qEnvironmentVariableIntValue("SQ_GALLERY_AYAH"));
    if (what == QLatin1String("repeat"))
        m_recitation.repeatAyah(m_surah);
    else if (what == QLatin1String("passage"))
        m_recitation.playPassage(m_surah);
    else if (what == QLatin1String("turns"))
        m_recitation.playTurns(m_surah);
    else if (what == QLatin1String("list"))
        m_recitation.playPassageList(m_surah);
    else if (what == QLatin1String("from"))
        m_recitation.playFromAyah(m_surah);
}

void AudioConsoleState::resolve()
{
    // Advanced even when the call returns early below, so an answer still on its way for the
    // former choice is dropped. If surah 2 is picked while surah 1 resolves as generation 5, the
    // counter becomes 6 and the answer holding 5 is ignored.
    const quint64 generation = ++m_generation;
    setSource({});
    if (!m_provider || m_selectedId.isEmpty())
        return;
    m_timings.load(m_selectedId, m_surah);
    QString server;
    // Read at the time of the request and captured by value, since the selection may have moved on
    // before the answer comes.
    if (const std::optional<Recitation> r = m_provider->recitationOrNull(m_selectedId))
        server = r->server;
    nowOrWhenFinished(
        this, m_provider->resolveSurahAudioSource(m_selectedId, m_surah),
        [this, generation, server](AudioConsoleState&, QFuture<ResolvedSurahAudioSource> done) {
            if (generation != m_generation)
                return;
            // Put in before the try block, so a failed resolution shows its server beside the
            // error.
            QVariantMap source{{QStringLiteral("server"), server}};
            try {
                const ResolvedSurahAudioSource resolved = done.result();
                // Keeps what follows the first dot, so a name ending in ".localFile" becomes
                // "localFile"; a name without a dot would come out empty.
                source.insert(QStringLiteral("kind"), toString(resolved.kind).section(u'.', 1));
                source.insert(QStringLiteral("uri"), resolved.uri.toString());
                source.insert(QStringLiteral("remoteUrl"), resolved.info.remoteUrl);
                source.insert(QStringLiteral("localPath"), resolved.info.localPath.value_or(QString()));
            } catch (...) {
                source.insert(QStringLiteral("error"), exceptionText(std::current_exception()));
            }
            setSource(source);
            // Comes after the new source is in place, and not at all for an overtaken answer or
            // when resolve() returned early.
            emit resolved();
        });
}

} // namespace sq
