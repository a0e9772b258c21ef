#pragma once

// The saved ayahs of the mushaf reader: AyahBookmarkStore, the one writer of
// "libyan_mushaf_bookmarked_ayahs" (ayah ids "surah:ayah", written sorted as text, without
// duplicates, so "10:5" comes before "2:3").

#include "core/platform/error.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include "core/async/shared_result.h"

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class PreferenceStore;

SQ_DECLARE_ERROR(AyahBookmarkError);

// Process-wide: `ids` is the set every leaf copies. `ensureLoaded` reads the preference once
// (every caller shares the load; a failed load is forgotten, so the next call reads again),
// `reload` reads it afresh. `toggle` is one read-modify-write run at once on the ready store,
// so toggles asked together, or before the store opens, all land in the order asked; it
// answers whether the id is saved afterwards and fails (nothing written, `ids` unchanged)
// when no store can be had. UI thread only.
class AyahBookmarkStore : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)

public:
    static constexpr auto kKey = "libyan_mushaf_bookmarked_ayahs";
    using StoreLookup = std::function<QFuture<PreferenceStore*>()>;

    explicit AyahBookmarkStore(QObject* parent = nullptr);
    explicit AyahBookmarkStore(StoreLookup store, QObject* parent = nullptr);
    ~AyahBookmarkStore() override;

    static AyahBookmarkStore& shared();
    static void installSharedForTesting(std::unique_ptr<AyahBookmarkStore> store);

    // "surah:ayah".
    static QString idOf(int surah, int ayah);
    // The ids as they are written: unique, sorted as text.
    static QStringList sortedIds(const QSet<QString>& ids);

    const QSet<QString>& ids() const { return m_ids; }
    bool loaded() const { return m_loaded; }
    int revision() const { return m_revision; }

    QFuture<void> ensureLoaded();
    QFuture<void> reload();
    // Adds the id to `ids` when added, else removes it.
    void applyToggle(const QString& id, bool added);
    QFuture<bool> toggle(const QString& id);

signals:
    void revisionChanged();

private:
    StoreLookup m_store;
    QSet<QString> m_ids;
    bool m_loaded = false;
    int m_revision = 0;
    std::shared_ptr<SharedResult<bool>> m_load;
    quint64 m_loadGeneration = 0;
};

} // namespace sq
