/*
 * Shows the audio engine's queue to QML and passes the user's choices back to it. Getters read the
 * service's snapshot on each call, and its change signal is passed on as changed so that bindings
 * read again; without a service a default snapshot stands in. Shuffle and repeat are requested
 * from the service and not remembered here, so the display follows the snapshot. Only saveAs
 * touches the playlist store, turning the queue into a new playlist.
 */
#include "features/quran_audio/playlists/quran_queue_sheet_model.h"

#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "features/quran_audio/playlists/playlist_services.h"
#include "features/quran_audio/playlists/quran_playlist_store.h"
#include "features/quran_audio/playlists/queue_item_labels.h"
#include "packages/quran_audio/quran_audio_service.h"

using namespace Qt::StringLiterals;

namespace sq {

// Steps off, all, one and back to off. There is no default label, so compilers that check enum
// switches can point out a mode added later.
QuranRepeatMode nextQueueRepeatMode(QuranRepeatMode mode)
{
    switch (mode) {
    case QuranRepeatMode::off:
        return QuranRepeatMode::all;
    case QuranRepeatMode::all:
        return QuranRepeatMode::one;
    case QuranRepeatMode::one:
        break;
    }
    return QuranRepeatMode::off;
}

QString queueRepeatLabel(QuranRepeatMode mode)
{
    switch (mode) {
    case QuranRepeatMode::one:
        return u"تكرار السورة"_s;
    case QuranRepeatMode::all:
        return u"تكرار القائمة"_s;
    case QuranRepeatMode::off:
        break;
    }
    return u"بلا تكرار"_s;
}

QString queueUpcomingHeading(qsizetype upcoming)
{
    if (upcoming <= 0)
        return u"لا شيء بعدها"_s;
    return formatNumerals(QString::number(upcoming)) + u" في الانتظار"_s;
}

QString queueRemainderLine(qsizetype upcoming)
{
    // At the limit or below it the list shows everything and the line stays empty. With three
    // entries more than the limit the line counts 3, matching what queueSheetRows cuts off.
    if (upcoming <= kQueueSheetRows)
        return QString();
    return u"و"_s + formatNumerals(QString::number(upcoming - kQueueSheetRows)) + u" بعدها"_s;
}

QString queueEndNote(QuranRepeatMode mode)
{
    return mode == QuranRepeatMode::all ? u"تعود القائمة إلى أولها"_s : u"تنتهي التلاوة عند نهاية هذه السورة"_s;
}

QList<std::pair<int, QuranQueueItem>> queueSheetRows(const QuranQueueSnapshot& snapshot)
{
    QList<std::pair<int, QuranQueueItem>> rows = snapshot.upcoming();
    // Only the tail is cut. Each pair keeps its index, so a row still names its place in the whole
    // queue.
    if (rows.size() > kQueueSheetRows)
        rows.resize(kQueueSheetRows);
    return rows;
}

QuranQueueSheetModel::QuranQueueSheetModel(QObject* parent)
    : QObject(parent)
{
    setService(playlistAudioService());
}

void QuranQueueSheetModel::setService(QuranAudioService* service)
{
    // The old connection goes first, so a replaced service no longer triggers changed(). On the
    // first call there is no connection yet and this has no effect.
    disconnect(m_connection);
    m_service = service;
    if (service)
        m_connection = connect(service, &QuranAudioService::queueSnapshotChanged, this, &QuranQueueSheetModel::changed);
    // Emitted for a null service as well, so that bindings drop what the previous one showed.
    emit changed();
}

const QuranQueueSnapshot& QuranQueueSheetModel::snapshot() const
{
    // Stands in when there is no service. Its `items` is dereferenced by saveAs without a null
    // test, so a default snapshot has to carry a list, even an empty one.
    static const QuranQueueSnapshot none;
    return m_service ? m_service->queueSnapshot() : none;
}

bool QuranQueueSheetModel::hasCurrent() const
{
    const QuranQueueSnapshot& q = snapshot();
    // An index below 0 or past the end means that nothing is current. nowPlaying, upcomingCount
    // and rows depend on this test before they use the index.
    return q.currentIndex >= 0 && q.currentIndex < q.items->size();
}

QVariantMap QuranQueueSheetModel::nowPlaying() const
{
    if (!hasCurrent())
        return {};
    // The index counts from 0 and the position text from 1: index 2 in a queue of 7 reads as 3 /
    // 7, in formatted numerals.
    const QuranQueueSnapshot& q = snapshot();
    const QuranQueueItem& item = q.items->at(q.currentIndex);
    const QueueItemLabels labels = queueItemLabels(item);
    return {{u"key"_s, item.key()},
            {u"surah"_s, item.surah},
            {u"surahLabel"_s, labels.surah},
            {u"reciterLabel"_s, labels.reciter},
            {u"tafsir"_s, labels.surah.startsWith(u"تفسير "_s)},
            {u"playing"_s, q.status == QuranPlaybackStatus::playing},
            {u"position"_s, formatNumerals(QString::number(q.currentIndex + 1)) + u" / "_s
                                + formatNumerals(QString::number(q.items->size()))}};
}

QString QuranQueueSheetModel::repeatMode() const
{
    switch (snapshot().repeatMode) {
    case QuranRepeatMode::one:
        return u"one"_s;
    case QuranRepeatMode::all:
        return u"all"_s;
    case QuranRepeatMode::off:
        break;
    }
    return u"off"_s;
}

int QuranQueueSheetModel::upcomingCount() const
{
    const QuranQueueSnapshot& q = snapshot();
    // Without this test an index of -1 in a queue of 10 would count 10 upcoming entries. With
    // index 3 the result is 6, and on the last entry it is 0.
    if (!hasCurrent())
        return 0;
    return int(q.items->size() - q.currentIndex - 1);
}

QVariantList QuranQueueSheetModel::rows() const
{
    QVariantList out;
    if (!hasCurrent())
        return out;
    for (const auto& [index, item] : queueSheetRows(snapshot())) {
        // "queueIndex" is the place in the whole queue, as playFrom expects, whereas "number" is
        // the surah's own number and not the row's position.
        const QueueItemLabels labels = queueItemLabels(item);
        out << QVariantMap{{u"queueIndex"_s, index},
                           {u"surah"_s, item.surah},
                           {u"number"_s, formatNumerals(QString::number(item.surah))},
                           {u"surahLabel"_s, labels.surah},
                           {u"reciterId"_s, item.reciterId},
                           {u"tafsir"_s, labels.surah.startsWith(u"تفسير "_s)}};
    }
    return out;
}

QString QuranQueueSheetModel::saveCountText() const
{
    return formatNumerals(QString::number(itemCount())) + u" سورة"_s;
}

void QuranQueueSheetModel::toggleShuffle()
{
    if (!m_service)
        return;
    Haptics::selectionClick();
    // The new value is the opposite of what the snapshot reports, so the button follows the
    // engine's state and not a flag kept here.
    m_service->setShuffle(!snapshot().shuffle);
}

void QuranQueueSheetModel::cycleRepeat()
{
    if (!m_service)
        return;
    Haptics::selectionClick();
    m_service->setRepeatMode(nextQueueRepeatMode(snapshot().repeatMode));
}

void QuranQueueSheetModel::playFrom(int queueIndex)
{
    if (!m_service)
        return;
    // A copy of the list, so the argument of playQueue does not refer into a snapshot that the
    // service may replace during the call.
    const QList<QuranQueueItem> items = *snapshot().items;
    if (queueIndex < 0 || queueIndex >= items.size())
        return;
    QFuture<void> played;
    try {
        // The same queue is handed over again with another starting index. A failure can be thrown
        // here or arrive through the future, and both end in the same message.
        played = m_service->playQueue(items, queueIndex);
    } catch (...) {
        emit playFailed(u"تعذر تشغيل التلاوة. تحقق من الاتصال."_s);
        return;
    }
    whenFinished(this, played, [](QuranQueueSheetModel& self, QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (...) {
            emit self.playFailed(u"تعذر تشغيل التلاوة. تحقق من الاتصال."_s);
        }
    });
}

void QuranQueueSheetModel::saveAs(const QString& name)
{
    // Taken before the load, so the playlist gets the queue as it was when saving was asked for,
    // even if the queue changes in the meantime.
    const QList<QuranQueueItem> items = *snapshot().items;
    if (items.isEmpty())
        return;
    QuranPlaylistStore& store = playlistStore();
    // The playlist is created only after the load, because reading the stored text replaces the
    // list in memory and would discard a playlist added earlier.
    whenFinished(this, store.load(), [name, items](QuranQueueSheetModel& self, QFuture<void>) {
        playlistStore().create(name, items);
        emit self.saved();
    });
}

} // namespace sq
