/*
 * Builds the values the player publishes and the records its queue is made of. A new state starts
 * as a copy of the last one, takes the fields a change carries, and then has the service's facts
 * written over it. Queue lists are shared and immutable, which lets snapshots compare and hash
 * them by address instead of walking the items. Times are held in microseconds and divided by 1000
 * where milliseconds are needed.
 */
#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QMetaEnum>

#include <algorithm>

namespace sq {

QString statusName(QuranPlaybackStatus status)
{
    return QString::fromLatin1(QMetaEnum::fromType<QuranPlaybackStatus>().valueToKey(static_cast<int>(status)));
}

QString toString(QuranPlaybackStatus status)
{
    return QStringLiteral("QuranPlaybackStatus.") + statusName(status);
}

std::optional<QuranQueueItem> QuranQueueItem::fromJson(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject o = value.toObject();
    const QJsonValue id = o.value(QLatin1String("reciterId"));
    const QJsonValue surah = o.value(QLatin1String("surah"));
    if (!id.isString() || !surah.isDouble())
        return std::nullopt;
    const double n = surah.toDouble();
    // The round trip through int refuses fractions: 2.5 becomes 2 and no longer matches. Of the
    // whole numbers, 114 passes while 0 and 115 do not.
    if (n != static_cast<double>(static_cast<int>(n)) || n < 1 || n > 114)
        return std::nullopt;
    return QuranQueueItem{id.toString(), static_cast<int>(n)};
}

QJsonObject QuranQueueItem::toJson() const
{
    return {{QStringLiteral("reciterId"), reciterId}, {QStringLiteral("surah"), surah}};
}

QString QuranQueueItem::key() const
{
    return reciterId + u':' + QString::number(surah);
}

QString QuranQueueItem::toString() const
{
    return QStringLiteral("QuranQueueItem(") + key() + u')';
}

QuranQueueItems makeQueueItems(QList<QuranQueueItem> items)
{
    return std::make_shared<const QList<QuranQueueItem>>(std::move(items));
}

const QuranQueueItems& emptyQueueItems()
{
    // One shared empty list gives cleared queues the same address, so two snapshots of an empty
    // queue can compare equal.
    static const QuranQueueItems empty = makeQueueItems({});
    return empty;
}

QList<std::pair<int, QuranQueueItem>> QuranQueueSnapshot::upcoming() const
{
    QList<std::pair<int, QuranQueueItem>> out;
    // With no current item the index is -1 and the whole list is upcoming. With index 2 in a list
    // of five, the pairs for 3 and 4 are returned.
    for (int i = std::max(0, currentIndex + 1); i < items->size(); ++i)
        out.append({i, items->at(i)});
    return out;
}

bool QuranQueueSnapshot::operator==(const QuranQueueSnapshot& o) const
{
    // A list rebuilt with the same items has another address and so compares unequal.
    return items.get() == o.items.get() && currentIndex == o.currentIndex && repeatMode == o.repeatMode
        && shuffle == o.shuffle && status == o.status && voiceId == o.voiceId && surahNumber == o.surahNumber
        && duration == o.duration && errorMessage == o.errorMessage;
}

size_t qHash(const QuranQueueSnapshot& s, size_t seed)
{
    return qHashMulti(seed, reinterpret_cast<quintptr>(s.items.get()), s.currentIndex, static_cast<int>(s.repeatMode),
                      s.shuffle, static_cast<int>(s.status), s.voiceId, s.surahNumber.value_or(-1),
                      s.duration ? s.duration->count() : -1, s.errorMessage.value_or(QString()));
}

double QuranAudioPlaybackState::progress() const
{
    // A duration under 1 ms becomes 0 here and is caught before the division. A position of 50 s
    // in 200 s gives 50000 / 200000 = 0.25, and a position past the end is held at 1.
    const qint64 total = duration ? duration->count() / 1000 : 0;
    if (total < 1)
        return 0.0;
    return std::clamp(static_cast<double>(position.count() / 1000) / static_cast<double>(total), 0.0, 1.0);
}

QString QuranAudioPlaybackState::sourceKindText() const
{
    return sourceKind ? toString(*sourceKind).section(u'.', 1) : QString();
}

QuranAudioPlaybackState mergePlaybackState(const QuranAudioPlaybackState& current, const QuranStateChange& c,
                                           const QuranStateFacts& facts)
{
    QuranAudioPlaybackState next = current;
    if (c.status)
        next.status = *c.status;
    if (c.surahNumber)
        next.surahNumber = c.surahNumber;
    if (c.position)
        next.position = *c.position;
    if (c.bufferedPosition)
        next.bufferedPosition = *c.bufferedPosition;
    if (c.sourceKind)
        next.sourceKind = c.sourceKind;
    if (c.repeatRemaining)
        next.repeatRemaining = *c.repeatRemaining;
    if (c.repeatCount)
        next.repeatCount = *c.repeatCount;
    if (c.playbackSpeed)
        next.playbackSpeed = *c.playbackSpeed;
    if (c.reconnecting)
        next.reconnecting = *c.reconnecting;
    // The clear flag wins over a number in the same change. The same rule holds for the duration
    // and the error below.
    if (c.clearAyah)
        next.ayahNumber.reset();
    else if (c.ayahNumber)
        next.ayahNumber = c.ayahNumber;
    if (c.clearDuration)
        next.duration.reset();
    else if (c.duration)
        next.duration = c.duration;
    if (c.clearError)
        next.errorMessage.reset();
    else if (c.errorMessage)
        next.errorMessage = c.errorMessage;
    if (c.repeatWaiting)
        next.repeatWaiting = *c.repeatWaiting;
    // This compares an optional with false, so it holds when the change says the wait is over and
    // not when the field is absent. The end time then goes too, even if the change carries one.
    if (c.repeatWaiting == false)
        next.repeatWaitEndsAt.reset();
    else if (c.repeatWaitEndsAt)
        next.repeatWaitEndsAt = c.repeatWaitEndsAt;
    // Facts are copied without a presence test, so a caller must fill in all of them; a field left
    // at its default would overwrite the current value.
    next.voiceId = facts.voiceId;
    next.queue = facts.queue;
    next.queueIndex = facts.queueIndex;
    next.repeatMode = facts.repeatMode;
    next.shuffle = facts.shuffle;
    next.talqeenActive = facts.talqeenActive;
    next.canStepBack = facts.canStepBack;
    next.canStepForward = facts.canStepForward;
    next.playingOutdatedCopy = facts.playingOutdatedCopy;
    return next;
}

} // namespace sq
