#pragma once

// The addresses of sent files, shared by every chat screen of the run: the service hands out
// short-lived addresses, and a screen that rebuilds (or opens again) should not ask for the
// same one each time. An address fetched less than 45 whole minutes ago is reused. A failed
// fetch stores nothing, so a later ask tries again. UI thread.

#include "core/async/clock.h"

#include <QtCore/QFuture>
#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class SupportAddressCache
{
public:
    static constexpr qint64 kReuseMinutes = 45;

    explicit SupportAddressCache(Clock& clock = Clock::system());

    // The process's cache.
    static SupportAddressCache& shared();

    // The stored address while it may be reused, else none.
    std::optional<QUrl> lookup(const QString& attachmentId) const;
    void store(const QString& attachmentId, const QUrl& address);
    // The stored address, else `fetch()`'s, stored once it arrives.
    QFuture<QUrl> address(const QString& attachmentId, const std::function<QFuture<QUrl>()>& fetch);

    void clear();

private:
    struct Entry
    {
        qint64 fetchedMs = 0;
        QUrl address;
    };
    struct State
    {
        Clock* clock = nullptr;
        QHash<QString, Entry> entries;
    };

    // Shared with the fetches under way, which store into it only while it lives.
    std::shared_ptr<State> m_state;
};

} // namespace sq
