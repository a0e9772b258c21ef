#pragma once

// The last queries the user acted on, newest first, kept under "quran_search_history_v1" (at
// most 12, none equal once cleaned, each trimmed and searchable when added). The search screen
// shows them, runs one again, forgets one or clears them; it and the study tools hub add one
// when a query is submitted or one of its results opened. UI thread only.

#include "core/async/co_future.h"
#include "core/async/memo.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace sq {

class PreferenceStore;

class SearchHistory : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the process-wide history: SearchHistory.instance")
    Q_PROPERTY(QStringList entries READ entries NOTIFY entriesChanged)

public:
    static constexpr auto kKey = "quran_search_history_v1";
    static constexpr int kMaxEntries = 12;

    using StoreSource = std::function<QFuture<PreferenceStore*>()>;

    // The process-wide history over the process-wide preference store.
    static SearchHistory& instance();
    // A history over the store the source gives (tests hand in one that opens late).
    explicit SearchHistory(StoreSource store, QObject* parent = nullptr);
    ~SearchHistory() override;

    // Newest first; empty until the first load has read the store.
    const QStringList& entries() const { return m_entries; }

    // Reads the stored list once; every later call waits for that same read. Never fails.
    QFuture<bool> load();
    // Adds a trimmed, searchable query first, replacing an entry equal to it once cleaned.
    Q_INVOKABLE QFuture<void> remember(const QString& query);
    // Removes every entry equal to the query once cleaned.
    Q_INVOKABLE QFuture<void> forget(const QString& query);
    Q_INVOKABLE QFuture<void> clear();

signals:
    void entriesChanged();

private:
    CoFuture<bool> read();
    CoFuture<void> rememberAfterLoad(QString query);
    CoFuture<void> forgetAfterLoad(QString query);
    CoFuture<void> clearAfterLoad();
    CoFuture<void> write(QStringList list);
    void publish(const QStringList& list);

    StoreSource m_store;
    Memo<bool> m_loadOnce;
    QStringList m_entries;
    CoLifetime m_life;
};

} // namespace sq
