/*
 * Reduces the audio queue to two values for QML: whether it is active, and which reciter it is on.
 * The service's signals and the portrait revisions all lead into update(), which reads the whole
 * snapshot afresh, so they may repeat or come in any order. Catalogue and portraits are reached
 * only through the ports. After dispose() the service pointer is null and update() returns at
 * once.
 */
#include "features/quran_shell/phone/shell_player_accessory.h"

#include "core/registry/service_registry.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/reciter_portraits.h"

namespace sq {

ShellPlayerAccessory::Ports ShellPlayerAccessory::registryPorts()
{
    Ports ports;
    ports.imageUrlOf = [](const QString& id) -> std::optional<QString> {
        // Looked up on each call, so a provider registered after the ports were made is still
        // found.
        auto* provider = ServiceRegistry::global().tryFind<QuranAudioSourceProvider>();
        if (!provider)
            return std::nullopt;
        const std::optional<Recitation> recitation = provider->recitationOrNull(id);
        return recitation ? recitation->imageUrl : std::nullopt;
    };
    ports.resolvePortrait = [](const QString& id, const QString& imageUrl) {
        ReciterPortraits::instance().resolve(id, imageUrl);
    };
    ports.portraitRevisions = &ReciterPortraits::instance();
    return ports;
}

bool ShellPlayerAccessory::isQueueActive(const QuranQueueSnapshot& snapshot)
{
    // A null list counts as empty, so no index passes. update() relies on this check before it
    // dereferences items: with 3 items, only indexes 0 to 2 are active.
    const qsizetype count = snapshot.items ? snapshot.items->size() : 0;
    return snapshot.status != QuranPlaybackStatus::idle && snapshot.surahNumber.has_value()
           && snapshot.currentIndex >= 0 && snapshot.currentIndex < count;
}

ShellPlayerAccessory::ShellPlayerAccessory(QuranAudioService* service, Ports ports, QObject* parent)
    : QObject(parent)
    , m_service(service)
    , m_ports(std::move(ports))
{
    if (!service)
        return;
    m_connections << connect(service, &QuranAudioService::queueSnapshotChanged, this, &ShellPlayerAccessory::update);
    m_connections << connect(service, &QuranAudioService::stateChanged, this, &ShellPlayerAccessory::update);
    if (m_ports.portraitRevisions) {
        // The typed connection needs the concrete class; an object of another type in this port is
        // not followed.
        if (auto* portraits = qobject_cast<ReciterPortraits*>(m_ports.portraitRevisions))
            m_connections << connect(portraits, &ReciterPortraits::revisionChanged, this, &ShellPlayerAccessory::update);
    }
    // Picks up a queue that was already active before the connections were made.
    update();
}

QuranAudioService* ShellPlayerAccessory::service() const
{
    // The constructor stores nothing but a QuranAudioService here, which makes the downcast valid.
    return static_cast<QuranAudioService*>(m_service.data());
}

ShellPlayerAccessory::~ShellPlayerAccessory()
{
    dispose();
}

void ShellPlayerAccessory::dispose()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_service = nullptr;
}

void ShellPlayerAccessory::update()
{
    if (!m_service)
        return;
    const QuranQueueSnapshot& snapshot = service()->queueSnapshot();
    const bool active = isQueueActive(snapshot);
    if (active != m_queueActive) {
        m_queueActive = active;
        // Sent before the reciter is refreshed, so a handler that reads reciterId here still sees
        // the previous one.
        emit queueActiveChanged();
    }
    // An idle queue keeps the last reciter.
    if (!active)
        return;
    const QString id = snapshot.items->at(snapshot.currentIndex).reciterId;
    if (m_reciterId != id) {
        m_reciterId = id;
        emit reciterIdChanged();
    }
    // Runs on every active update, even for an unchanged reciter, so a new portrait revision asks
    // again. A reciter without an image address is passed with an empty one.
    if (m_ports.resolvePortrait) {
        const std::optional<QString> url = m_ports.imageUrlOf ? m_ports.imageUrlOf(id) : std::nullopt;
        m_ports.resolvePortrait(id, url.value_or(QString()));
    }
}

} // namespace sq
