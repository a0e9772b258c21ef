/*
 * Holds the playlists in memory and mirrors them as one text in a preference store that arrives
 * asynchronously. Edits build a new list and hand it to write, which swaps it in, signals, and
 * then stores the text or queues it. Both load and write obtain the preference store through
 * fetchPrefs, and prefsReady serves both: it completes a requested load first and then flushes the
 * queued texts. Reading the stored text replaces the list in memory, which is why a load has to
 * come before the edits.
 */
#include "features/quran_audio/playlists/quran_playlist_store.h"

#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"

#include <QtCore/QException>

#include <chrono>

using namespace Qt::StringLiterals;

namespace sq {

// An empty source is replaced here, so fetchPrefs can call m_source without testing it. The clock
// is kept by reference and must outlive the store.
QuranPlaylistStore::QuranPlaylistStore(Clock& clock, StoreSource source, QObject* parent)
    : QObject(parent),
      m_clock(clock),
      m_source(source ? std::move(source) : StoreSource([] { return Preferences::ready(); }))
{
}

QuranPlaylistStore::~QuranPlaylistStore()
{
    // A QPromise destroyed before finish() cancels its future. Finishing here lets pending load()
    // calls end normally, although nothing was read for them.
    for (const auto& waiter : m_loadWaiters)
        waiter->finish();
}

qint64 QuranPlaylistStore::nowMicros() const
{
    // The clock is recognised by its address. Another clock has only milliseconds to offer, so
    // 1700 ms becomes 1700000.
    if (&m_clock == &Clock::system()) {
        using namespace std::chrono;
        return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    }
    return m_clock.nowMs() * 1000;
}

QFuture<void> QuranPlaylistStore::load()
{
    if (m_loaded)
        return QtFuture::makeReadyFuture();
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    // The waiter is queued before fetchPrefs runs, because with the preference store already at
    // hand prefsReady is called directly and finishes it before load returns.
    m_loadWaiters << waiter;
    m_loadAsked = true;
    fetchPrefs();
    return waiter->future();
}

void QuranPlaylistStore::fetchPrefs()
{
    // The running fetch ends in prefsReady, which also serves whatever was asked for meanwhile. A
    // failed fetch leaves m_prefs null, so a later write tries the source again.
    if (m_fetching)
        return;
    if (m_prefs) {
        prefsReady();
        return;
    }
    m_fetching = true;
    QFuture<PreferenceStore*> ready;
    try {
        ready = m_source();
    } catch (...) {
        // A source that throws is turned into a failed future, so both kinds of failure take the
        // path below that clears m_fetching and releases the waiters.
        ready = QtFuture::makeExceptionalFuture<PreferenceStore*>(std::current_exception());
    }
    whenFinished(this, ready, [](QuranPlaylistStore& self, QFuture<PreferenceStore*> done) {
        self.m_fetching = false;
        QString failure;
        try {
            // This rethrows an exception held by the future. The count test after it keeps
            // result() from being called on a future that finished without a value.
            done.waitForFinished();
            self.m_prefs = done.resultCount() > 0 ? done.result() : nullptr;
            if (!self.m_prefs)
                failure = u"no preference store"_s;
        } catch (const QException& e) {
            failure = QString::fromUtf8(e.what());
        } catch (const std::exception& e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = u"unknown failure"_s;
        }
        if (!failure.isEmpty())
            debugLog(u"[QuranAudio] "_s, u"playlists: the preference store is not available: "_s + failure);
        // Called after a failure too: the load then completes without stored playlists, and queued
        // texts are logged instead of waiting forever.
        self.prefsReady();
    });
}

void QuranPlaylistStore::prefsReady()
{
    if (m_loadAsked && !m_loaded) {
        // Set before the signal, so a listener that asks isLoaded() during changed() gets true.
        m_loaded = true;
        if (m_prefs)
            m_playlists = decodePlaylists(m_prefs->getString(QString::fromUtf16(kKey)).value_or(QString()));
        emit changed();
        // Waiters are finished after the signal, so code awaiting load() finds the list in place
        // and the listeners already told.
        const auto waiters = std::exchange(m_loadWaiters, {});
        for (const auto& waiter : waiters)
            waiter->finish();
    }
    if (m_pending.isEmpty())
        return;
    // The queue is emptied before anything is stored, so no text is flushed twice.
    const QStringList texts = std::exchange(m_pending, {});
    if (!m_prefs) {
        debugLog(u"[QuranAudio] "_s, u"playlists not stored: no preference store; %1 change(s) kept in memory only"_s
                                         .arg(texts.size()));
        return;
    }
    for (const QString& text : texts)
        m_prefs->setString(QString::fromUtf16(kKey), text);
}

void QuranPlaylistStore::write(QList<QuranPlaylist> list)
{
    m_playlists = std::move(list);
    emit changed();
    // Encoded after the signal from the member, not from the argument: if a listener changes the
    // list during changed(), this text already includes that change and does not put back the
    // older list.
    const QString text = QString::fromUtf8(encodePlaylists(m_playlists));
    // A direct write is allowed only when nothing older is waiting. Otherwise a queued text would
    // be stored after this one and overwrite it.
    if (m_prefs && m_pending.isEmpty() && !m_fetching) {
        m_prefs->setString(QString::fromUtf16(kKey), text);
        return;
    }
    m_pending << text;
    fetchPrefs();
}

QuranPlaylist QuranPlaylistStore::create(const QString& name, const QList<QuranQueueItem>& items)
{
    // One reading of the time serves both the id and the dates: 1700000000000123 microseconds give
    // an id starting "pl-1700000000000123-" and a creation time of 1700000000000. The counter
    // keeps ids apart when two playlists are created in the same microsecond.
    const qint64 micros = nowMicros();
    const qint64 n = m_created++;
    QuranPlaylist playlist;
    playlist.id = u"pl-"_s + QString::number(micros) + u'-' + QString::number(n);
    playlist.name = cleanPlaylistName(name);
    playlist.items = items;
    playlist.createdAtMs = micros / 1000;
    playlist.updatedAtMs = playlist.createdAtMs;
    QList<QuranPlaylist> list;
    list.reserve(m_playlists.size() + 1);
    list << playlist << m_playlists;
    write(std::move(list));
    return playlist;
}

// Applies the change to a copy of the list and hands it to write only if the id matched, so an
// unknown id causes neither a signal nor a write. The result tells whether there was a match, not
// whether the text has been stored.
bool QuranPlaylistStore::update(const QString& id, const std::function<QuranPlaylist(const QuranPlaylist&)>& change)
{
    QList<QuranPlaylist> list = m_playlists;
    bool matched = false;
    for (QuranPlaylist& playlist : list) {
        if (playlist.id == id) {
            playlist = change(playlist);
            matched = true;
        }
    }
    if (matched)
        write(std::move(list));
    return matched;
}

void QuranPlaylistStore::rename(const QString& id, const QString& name)
{
    const QString cleaned = cleanPlaylistName(name);
    const qint64 now = nowMicros() / 1000;
    update(id, [&](const QuranPlaylist& p) { return p.copyWith(now, std::nullopt, cleaned); });
}

void QuranPlaylistStore::removeItem(const QString& id, const QuranQueueItem& item)
{
    const qint64 now = nowMicros() / 1000;
    update(id, [&](const QuranPlaylist& p) {
        QList<QuranQueueItem> kept = p.items;
        // When no entry equals the item the list stays as it was, but the playlist still gets the
        // new update time and is written.
        kept.removeAll(item);
        return p.copyWith(now, kept);
    });
}

void QuranPlaylistStore::deletePlaylist(const QString& id)
{
    QList<QuranPlaylist> list = m_playlists;
    list.removeIf([&](const QuranPlaylist& p) { return p.id == id; });
    write(std::move(list));
}

bool QuranPlaylistStore::addItem(const QString& id, const QuranQueueItem& item)
{
    const std::optional<QuranPlaylist> found = byId(id);
    // Duplicates are refused here, while create takes its items as given, so a playlist can still
    // hold an entry twice.
    if (!found || found->contains(item))
        return false;
    const qint64 now = nowMicros() / 1000;
    return update(id, [&](const QuranPlaylist& p) {
        QList<QuranQueueItem> grown = p.items;
        grown << item;
        return p.copyWith(now, grown);
    });
}

// Returns a copy, which stays valid when a later write replaces the list.
std::optional<QuranPlaylist> QuranPlaylistStore::byId(const QString& id) const
{
    for (const QuranPlaylist& playlist : m_playlists) {
        if (playlist.id == id)
            return playlist;
    }
    return std::nullopt;
}

QSet<QString> QuranPlaylistStore::playlistsContaining(const QuranQueueItem& item) const
{
    QSet<QString> out;
    for (const QuranPlaylist& playlist : m_playlists) {
        if (playlist.contains(item))
            out.insert(playlist.id);
    }
    return out;
}

QuranPlaylistStore& playlistStore()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    // The registry is asked first, so a store registered beforehand is the one used. Otherwise the
    // new store is handed over to the registry as a unique_ptr.
    if (QuranPlaylistStore* store = registry.tryFind<QuranPlaylistStore>())
        return *store;
    return registry.put(std::make_unique<QuranPlaylistStore>());
}

} // namespace sq
