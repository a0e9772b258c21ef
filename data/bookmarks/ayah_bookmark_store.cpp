/*
 * Keeps the set of saved ayahs in memory and changes the stored list. Loading fills m_ids from the
 * preference, while toggle() works on the stored list alone and then moves the revision, so m_ids
 * follows a toggle only through applyToggle() or a reload. The store lookup is asynchronous, and
 * its continuations run in this object's thread, which lets them use the members without a lock.
 */
#include "data/bookmarks/ayah_bookmark_store.h"

#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"

#include <algorithm>

namespace sq {

namespace {

std::unique_ptr<AyahBookmarkStore>& ayahStoreSlot()
{
    static std::unique_ptr<AyahBookmarkStore> slot;
    return slot;
}

QString ayahMarksKey()
{
    return QString::fromLatin1(AyahBookmarkStore::kKey);
}

// Called inside continuations, where the exception becomes the failure of the returned future
// instead of reaching the caller directly.
PreferenceStore& requireAyahStore(PreferenceStore* store)
{
    if (!store)
        throw AyahBookmarkError(QStringLiteral("saved ayahs: no preference store"));
    return *store;
}

} // namespace

AyahBookmarkStore::AyahBookmarkStore(QObject* parent)
    : AyahBookmarkStore(&Preferences::ready, parent)
{
}

AyahBookmarkStore::AyahBookmarkStore(StoreLookup store, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
{
}

AyahBookmarkStore::~AyahBookmarkStore() = default;

AyahBookmarkStore& AyahBookmarkStore::shared()
{
    auto& slot = ayahStoreSlot();
    if (!slot)
        slot = std::make_unique<AyahBookmarkStore>();
    return *slot;
}

void AyahBookmarkStore::installSharedForTesting(std::unique_ptr<AyahBookmarkStore> store)
{
    // The previous store is destroyed here, so references obtained earlier from shared() must not
    // be used afterwards. With null, the next shared() builds a new store.
    ayahStoreSlot() = std::move(store);
}

QString AyahBookmarkStore::idOf(int surah, int ayah)
{
    return QStringLiteral("%1:%2").arg(surah).arg(ayah);
}

QStringList AyahBookmarkStore::sortedIds(const QSet<QString>& ids)
{
    QStringList out(ids.cbegin(), ids.cend());
    std::sort(out.begin(), out.end());
    return out;
}

// A failed load is forgotten: the next call reads again.
QFuture<void> AyahBookmarkStore::ensureLoaded()
{
    if (m_loaded)
        return QtFuture::makeReadyFuture();
    if (!m_load || m_load->hasFailed()) {
        // Marks this load so that a late answer can be told from the current one. If load 1 is
        // pending, reload() raises the counter to 2 and the new load takes 3; when load 1 answers,
        // 1 differs from 3 and m_ids is left alone.
        const quint64 generation = ++m_loadGeneration;
        m_load = SharedResult<bool>::follow(m_store().then(this, [this, generation](PreferenceStore* found) {
            PreferenceStore& store = requireAyahStore(found);
            // A reload asked meanwhile owns the answer.
            if (generation == m_loadGeneration) {
                const QStringList stored = store.getStringList(ayahMarksKey()).value_or(QStringList());
                m_ids = QSet<QString>(stored.cbegin(), stored.cend());
                m_loaded = true;
            }
            return true;
        }));
    }
    return m_load->future().then([](bool) {});
}

QFuture<void> AyahBookmarkStore::reload()
{
    ++m_loadGeneration;
    // Without this, ensureLoaded() would join the old load instead of asking again. m_ids keeps
    // its old content until the new read arrives.
    m_load.reset();
    m_loaded = false;
    return ensureLoaded();
}

void AyahBookmarkStore::applyToggle(const QString& id, bool added)
{
    if (added)
        m_ids.insert(id);
    else
        m_ids.remove(id);
}

QFuture<bool> AyahBookmarkStore::toggle(const QString& id)
{
    // The read, the change and the write run in one continuation on this thread, so no
    // other toggle comes between them.
    return m_store().then(this, [this, id](PreferenceStore* found) {
        PreferenceStore& store = requireAyahStore(found);
        // The stored list is read, not m_ids, so a toggle is right even before anything was
        // loaded.
        const QStringList stored = store.getStringList(ayahMarksKey()).value_or(QStringList());
        QSet<QString> ids(stored.cbegin(), stored.cend());
        const bool added = !ids.contains(id);
        if (added)
            ids.insert(id);
        else
            ids.remove(id);
        store.setStringList(ayahMarksKey(), sortedIds(ids));
        ++m_revision;
        // Emitted before the future finishes, so directly connected slots run before the caller
        // sees the answer.
        emit revisionChanged();
        return added;
    });
}

} // namespace sq
