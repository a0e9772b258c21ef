#pragma once

// What the recitation player publishes: its status, the surah and ayah under the play head,
// the position, the queue it plays, and the flags the views follow. One immutable value per
// publication (no equality: every publication notifies), made by merging a change into the
// last one (`mergePlaybackState`). Also the queue records and the queue snapshot.

#include "packages/quran_audio/ayah_timing.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/quran_resume_point.h"

#include <QtCore/QDateTime>
#include <QtCore/QJsonObject>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

namespace sq {

namespace playback {
Q_NAMESPACE
enum class QuranPlaybackStatus { idle, loading, buffering, playing, paused, completed, error };
Q_ENUM_NS(QuranPlaybackStatus)
enum class QuranRepeatMode { off, one, all };
Q_ENUM_NS(QuranRepeatMode)
} // namespace playback
using playback::QuranPlaybackStatus;
using playback::QuranRepeatMode;

// "QuranPlaybackStatus.playing".
QString toString(QuranPlaybackStatus status);
// "playing".
QString statusName(QuranPlaybackStatus status);

struct QuranQueueItem
{
    QString reciterId;
    int surah = 0;

    // None unless "reciterId" is a text and "surah" an integer in 1..114.
    static std::optional<QuranQueueItem> fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    // "<reciterId>:<surah>".
    QString key() const;
    // "QuranQueueItem(<key>)".
    QString toString() const;
    bool operator==(const QuranQueueItem& other) const = default;
};

// The queue's list, fixed once made and shared by the queue, the state and the snapshot.
using QuranQueueItems = std::shared_ptr<const QList<QuranQueueItem>>;
QuranQueueItems makeQueueItems(QList<QuranQueueItem> items);
const QuranQueueItems& emptyQueueItems();

struct QuranQueueSnapshot
{
    QuranQueueItems items = emptyQueueItems();
    int currentIndex = -1;
    QuranRepeatMode repeatMode = QuranRepeatMode::off;
    bool shuffle = false;
    QuranPlaybackStatus status = QuranPlaybackStatus::idle;
    QString voiceId;
    std::optional<int> surahNumber;
    std::optional<AudioDuration> duration;
    std::optional<QString> errorMessage;

    // The (index, item) pairs after the current item, in list order.
    QList<std::pair<int, QuranQueueItem>> upcoming() const;
    // `items` by identity, the rest by value.
    bool operator==(const QuranQueueSnapshot& other) const;
};
size_t qHash(const QuranQueueSnapshot& snapshot, size_t seed = 0);

class QuranAudioPlaybackState
{
    Q_GADGET
    Q_PROPERTY(sq::playback::QuranPlaybackStatus status MEMBER status)
    Q_PROPERTY(QString statusName READ statusText)
    Q_PROPERTY(QString voiceId MEMBER voiceId)
    Q_PROPERTY(int surahNumber READ surahOrZero)
    Q_PROPERTY(int ayahNumber READ ayahOrZero)
    Q_PROPERTY(qint64 positionMs READ positionMs)
    Q_PROPERTY(qint64 durationMs READ durationMs)
    Q_PROPERTY(QString sourceKind READ sourceKindText)
    Q_PROPERTY(QString errorMessage READ errorText)
    Q_PROPERTY(double playbackSpeed MEMBER playbackSpeed)
    Q_PROPERTY(bool reconnecting MEMBER reconnecting)
    Q_PROPERTY(bool playingOutdatedCopy MEMBER playingOutdatedCopy)
    Q_PROPERTY(double progress READ progress)

public:
    QuranPlaybackStatus status = QuranPlaybackStatus::idle;
    QString voiceId;
    std::optional<int> surahNumber;
    std::optional<int> ayahNumber;
    AudioDuration position{0};
    AudioDuration bufferedPosition{0};
    std::optional<AudioDuration> duration;
    std::optional<QuranAudioSourceKind> sourceKind;
    std::optional<QString> errorMessage;
    qint64 repeatRemaining = 0;
    qint64 repeatCount = 0;
    double playbackSpeed = 1.0;
    QuranQueueItems queue = emptyQueueItems();
    qint64 queueIndex = -1;
    QuranRepeatMode repeatMode = QuranRepeatMode::off;
    bool shuffle = false;
    bool repeatWaiting = false;
    std::optional<QDateTime> repeatWaitEndsAt;
    bool talqeenActive = false;
    bool canStepBack = false;
    bool canStepForward = false;
    bool reconnecting = false;
    bool playingOutdatedCopy = false;

    // Position over duration in whole milliseconds, 0..1; 0 without a duration of 1 ms.
    double progress() const;

    int surahOrZero() const { return surahNumber.value_or(0); }
    int ayahOrZero() const { return ayahNumber.value_or(0); }
    qint64 positionMs() const { return position.count() / 1000; }
    qint64 durationMs() const { return duration ? duration->count() / 1000 : -1; }
    QString statusText() const { return statusName(status); }
    QString sourceKindText() const;
    QString errorText() const { return errorMessage.value_or(QString()); }
};

// One change to merge: every field absent unless given, and the three clear flags.
struct QuranStateChange
{
    std::optional<QuranPlaybackStatus> status;
    std::optional<int> surahNumber;
    std::optional<int> ayahNumber;
    std::optional<AudioDuration> position;
    std::optional<AudioDuration> bufferedPosition;
    std::optional<AudioDuration> duration;
    std::optional<QuranAudioSourceKind> sourceKind;
    std::optional<QString> errorMessage;
    std::optional<qint64> repeatRemaining;
    std::optional<qint64> repeatCount;
    std::optional<double> playbackSpeed;
    std::optional<bool> repeatWaiting;
    std::optional<QDateTime> repeatWaitEndsAt;
    std::optional<bool> reconnecting;
    bool clearAyah = false;
    bool clearDuration = false;
    bool clearError = false;
};

// What every merge takes from the service afresh, whatever the change says.
struct QuranStateFacts
{
    QString voiceId;
    QuranQueueItems queue = emptyQueueItems();
    qint64 queueIndex = -1;
    QuranRepeatMode repeatMode = QuranRepeatMode::off;
    bool shuffle = false;
    bool talqeenActive = false;
    bool canStepBack = false;
    bool canStepForward = false;
    bool playingOutdatedCopy = false;
};

QuranAudioPlaybackState mergePlaybackState(const QuranAudioPlaybackState& current, const QuranStateChange& change,
                                           const QuranStateFacts& facts);

} // namespace sq

Q_DECLARE_METATYPE(sq::QuranAudioPlaybackState)
Q_DECLARE_METATYPE(sq::QuranQueueSnapshot)
