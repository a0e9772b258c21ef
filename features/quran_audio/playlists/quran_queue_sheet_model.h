#pragma once

// What the play queue sheet shows, rebuilt from every queue snapshot the engine publishes:
// the item playing now, the shuffle and repeat modes, the items that follow (at most 30 rows,
// the rest in one line), the note at the end of the queue, and saving the whole queue as a
// playlist. It keeps no copy of the queue. The rules are free functions for the tests.

#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

class QuranAudioService;

inline constexpr int kQueueSheetRows = 30;

// off → all → one → off.
QuranRepeatMode nextQueueRepeatMode(QuranRepeatMode mode);
// "بلا تكرار", "تكرار السورة", "تكرار القائمة".
QString queueRepeatLabel(QuranRepeatMode mode);
// "N في الانتظار", or "لا شيء بعدها".
QString queueUpcomingHeading(qsizetype upcoming);
// "و N بعدها" past 30 upcoming items, else empty.
QString queueRemainderLine(qsizetype upcoming);
// Under `all` the queue goes back to its start; otherwise the recitation ends with the surah.
QString queueEndNote(QuranRepeatMode mode);
// The rows of the upcoming items: at most 30, in list order, each with its queue index.
QList<std::pair<int, QuranQueueItem>> queueSheetRows(const QuranQueueSnapshot& snapshot);

class QuranQueueSheetModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool present READ present NOTIFY changed)
    Q_PROPERTY(bool hasCurrent READ hasCurrent NOTIFY changed)
    // {key, surah, surahLabel, reciterLabel, playing, position}
    Q_PROPERTY(QVariantMap nowPlaying READ nowPlaying NOTIFY changed)
    Q_PROPERTY(bool shuffle READ shuffle NOTIFY changed)
    Q_PROPERTY(QString repeatMode READ repeatMode NOTIFY changed)
    Q_PROPERTY(QString repeatLabel READ repeatLabel NOTIFY changed)
    Q_PROPERTY(int upcomingCount READ upcomingCount NOTIFY changed)
    Q_PROPERTY(QString upcomingHeading READ upcomingHeading NOTIFY changed)
    // [{queueIndex, surah, number, surahLabel, reciterId}]
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString remainderLine READ remainderLine NOTIFY changed)
    Q_PROPERTY(QString endNote READ endNote NOTIFY changed)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(QString saveCountText READ saveCountText NOTIFY changed)

public:
    // The playlist service (playlistAudioService()), followed from now on.
    explicit QuranQueueSheetModel(QObject* parent = nullptr);
    void setService(QuranAudioService* service);

    bool present() const { return m_service != nullptr; }
    bool hasCurrent() const;
    QVariantMap nowPlaying() const;
    bool shuffle() const { return snapshot().shuffle; }
    QString repeatMode() const;
    QString repeatLabel() const { return queueRepeatLabel(snapshot().repeatMode); }
    int upcomingCount() const;
    QString upcomingHeading() const { return queueUpcomingHeading(upcomingCount()); }
    QVariantList rows() const;
    QString remainderLine() const { return queueRemainderLine(upcomingCount()); }
    QString endNote() const { return queueEndNote(snapshot().repeatMode); }
    int itemCount() const { return int(snapshot().items->size()); }
    QString saveCountText() const;

    // A selection click, then the flag flipped on the engine.
    Q_INVOKABLE void toggleShuffle();
    // A selection click, then the next mode of the cycle.
    Q_INVOKABLE void cycleRepeat();
    // The whole list again from that queue index; a failure is told with playFailed.
    Q_INVOKABLE void playFrom(int queueIndex);
    // The whole list as a new playlist (the store loaded first); saved() once it is.
    Q_INVOKABLE void saveAs(const QString& name);

signals:
    void changed();
    void playFailed(const QString& message);
    void saved();

private:
    const QuranQueueSnapshot& snapshot() const;

    QPointer<QuranAudioService> m_service;
    QMetaObject::Connection m_connection;
};

} // namespace sq
