/*
 * Turns the engine's queue snapshot into rows for QML and sends a tapped row back to the engine as
 * a playQueue call. No rows are kept here: reads go to the service's current snapshot, and
 * itemsChanged tells QML when to read again. Without a service the list is empty, the current
 * index is -1 and taps do nothing.
 */
#include "features/quran_audio/player/quran_queue_list.h"

#include "core/registry/service_registry.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_units.h"

#include <QtCore/QVariantMap>

namespace sq {

QuranQueueList::QuranQueueList(QObject* parent)
    : QObject(parent)
{
    setService(ServiceRegistry::global().tryFind<QuranAudioService>());
}

void QuranQueueList::setService(QuranAudioService* service)
{
    // Drops the link to the previous engine first, so its queue changes no longer reach this list.
    disconnect(m_connection);
    m_service = service;
    if (service)
        m_connection = connect(service, &QuranAudioService::queueSnapshotChanged, this, &QuranQueueList::itemsChanged);
    emit itemsChanged();
}

QVariantList QuranQueueList::items() const
{
    QVariantList out;
    if (!m_service)
        return out;
    const QuranQueueSnapshot& q = m_service->queueSnapshot();
    for (qsizetype i = 0; i < q.items->size(); ++i) {
        const QuranQueueItem& item = q.items->at(i);
        out << QVariantMap{{QStringLiteral("title"), QStringLiteral("سورة ") + quranAudioSurahName(item.surah)},
                           {QStringLiteral("reciterId"), item.reciterId},
                           {QStringLiteral("current"), i == q.currentIndex}};
    }
    return out;
}

int QuranQueueList::currentIndex() const
{
    return m_service ? m_service->queueSnapshot().currentIndex : -1;
}

void QuranQueueList::playAt(int index)
{
    if (!m_service)
        return;
    const QuranQueueSnapshot& q = m_service->queueSnapshot();
    if (index < 0 || index >= q.items->size())
        return;
    // The failure can arrive after this object is destroyed, so the callback checks a QPointer
    // rather than capturing a bare this.
    QPointer<QuranQueueList> self(this);
    m_service->playQueue(*q.items, index).onFailed([self] {
        if (self)
            emit self->playFailed();
    });
}

} // namespace sq
