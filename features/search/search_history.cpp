/*
 * Keeps the recent queries in memory and mirrors them to the preference store. Remembering,
 * forgetting and clearing first wait for load(), then work out the new list and pass it to
 * write(), which publishes it and then stores it. Entries are compared by cleanQuranQuery(), so
 * two spellings that clean to the same text count as one.
 */
#include "features/search/search_history.h"

#include "core/async/on_ui_thread.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "packages/quran_search/quran_query.h"
#include "packages/quran_search/search_plan.h"

namespace sq {

using namespace Qt::StringLiterals;

SearchHistory& SearchHistory::instance()
{
    // Allocated once and not deleted, so no destructor runs for it at program exit.
    static SearchHistory* history = new SearchHistory([] { return Preferences::ready(); });
    return *history;
}

SearchHistory::SearchHistory(StoreSource store, QObject* parent)
    : QObject(parent)
    , m_store(std::move(store))
    , m_loadOnce([this] { return read().future(); }, MemoFailure::Keep)
{
}

SearchHistory::~SearchHistory()
{
    m_life.end();
}

QFuture<bool> SearchHistory::load()
{
    return m_loadOnce.get();
}

// The list is published before the future finishes, so a call waiting on load() finds m_entries
// filled. A null store, a missing key or an exception gives an empty list and still true.
CoFuture<bool> SearchHistory::read()
{
    QStringList stored;
    try {
        PreferenceStore* store = co_await awaitWhile(m_life, onUiThread(m_store()));
        if (store)
            stored = store->getStringList(QString::fromLatin1(kKey)).value_or(QStringList());
    } catch (...) {
        stored.clear();
    }
    publish(stored);
    co_return true;
}

QFuture<void> SearchHistory::remember(const QString& query)
{
    return rememberAfterLoad(query).future();
}

QFuture<void> SearchHistory::forget(const QString& query)
{
    return forgetAfterLoad(query).future();
}

QFuture<void> SearchHistory::clear()
{
    return clearAfterLoad().future();
}

CoFuture<void> SearchHistory::rememberAfterLoad(QString query)
{
    // A query remembered before the history was first read joins the stored entries.
    co_await awaitWhile(m_life, onUiThread(load()));
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty() || !isSearchableInput(trimmed))
        co_return;
    const QString key = cleanQuranQuery(trimmed);
    QStringList list{trimmed};
    // Copies the old entries behind the new one, leaving out its equal: a, b, c with b remembered
    // becomes b, a, c. With 12 others stored, the new query and the first 11 stay and the oldest
    // drops out.
    for (const QString& entry : std::as_const(m_entries)) {
        if (list.size() >= kMaxEntries)
            break;
        if (cleanQuranQuery(entry) != key)
            list.append(entry);
    }
    co_await write(list);
}

CoFuture<void> SearchHistory::forgetAfterLoad(QString query)
{
    co_await awaitWhile(m_life, onUiThread(load()));
    const QString key = cleanQuranQuery(query);
    QStringList kept;
    for (const QString& entry : std::as_const(m_entries))
        if (cleanQuranQuery(entry) != key)
            kept.append(entry);
    // Entries can only have been removed, so a shorter list means a match; without one neither
    // views nor store are touched.
    if (kept.size() < m_entries.size())
        co_await write(kept);
}

CoFuture<void> SearchHistory::clearAfterLoad()
{
    co_await awaitWhile(m_life, onUiThread(load()));
    const QStringList none;
    co_await write(none);
}

CoFuture<void> SearchHistory::write(QStringList list)
{
    // Views change before the store is touched.
    publish(list);
    try {
        PreferenceStore* store = co_await awaitWhile(m_life, onUiThread(m_store()));
        // Writes waiting for the store may finish out of order: each stores the list published
        // last, so the store always ends with the newest.
        if (store) {
            // A removed key reads back as an empty list, since read() falls back to one.
            if (m_entries.isEmpty())
                store->remove(QString::fromLatin1(kKey));
            else
                store->setStringList(QString::fromLatin1(kKey), m_entries);
        }
    } catch (...) {
        // The published list stays for this run.
    }
}

void SearchHistory::publish(const QStringList& list)
{
    if (list == m_entries)
        return;
    m_entries = list;
    emit entriesChanged();
}

} // namespace sq
