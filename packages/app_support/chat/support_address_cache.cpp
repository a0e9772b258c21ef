/*
 * Keeps each fetched address under its attachment id with the clock time it was stored. A request
 * is answered from that table while the entry is young enough; otherwise the caller's fetch runs,
 * and its continuation stores the result before passing it on. An entry that is too old stays in
 * the table until it is overwritten or everything is cleared.
 */
#include "packages/app_support/chat/support_address_cache.h"

#include "core/async/ready_future.h"

#include <QtCore/QCoreApplication>

namespace sq {

SupportAddressCache::SupportAddressCache(Clock& clock)
    : m_state(std::make_shared<State>())
{
    m_state->clock = &clock;
}

SupportAddressCache& SupportAddressCache::shared()
{
    static SupportAddressCache cache;
    return cache;
}

std::optional<QUrl> SupportAddressCache::lookup(const QString& attachmentId) const
{
    const auto it = m_state->entries.constFind(attachmentId);
    if (it == m_state->entries.cend())
        return std::nullopt;
    // Division drops the part minute: 44 min 59 s gives 44 and is reused, 45 min gives 45 and is
    // not. A clock set back a minute or more gives a negative age, which counts as a miss.
    const qint64 wholeMinutes = (m_state->clock->nowMs() - it->fetchedMs) / 60'000;
    if (wholeMinutes < 0 || wholeMinutes >= kReuseMinutes)
        return std::nullopt;
    return it->address;
}

void SupportAddressCache::store(const QString& attachmentId, const QUrl& address)
{
    m_state->entries.insert(attachmentId, Entry{m_state->clock->nowMs(), address});
}

void SupportAddressCache::clear()
{
    m_state->entries.clear();
}

QFuture<QUrl> SupportAddressCache::address(const QString& attachmentId, const std::function<QFuture<QUrl>()>& fetch)
{
    if (const std::optional<QUrl> cached = lookup(attachmentId))
        return readyFuture(*cached);
    // With a weak pointer, a fetch that outlives the cache still delivers its address but stores
    // nothing.
    const std::weak_ptr<State> weak = m_state;
    const QString id = attachmentId;
    return fetch().then(QCoreApplication::instance(), [weak, id](const QUrl& address) {
        if (const std::shared_ptr<State> state = weak.lock())
            state->entries.insert(id, Entry{state->clock->nowMs(), address});
        return address;
    });
}

} // namespace sq
