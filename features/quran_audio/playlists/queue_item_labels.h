#pragma once

// The two display labels of one play-queue item, as the queue sheet, the playlist views and
// the add-to-playlist sheet show them.

#include "features/tafsir_audio/tafsir_voice.h"
#include "packages/quran_audio/quran_audio_playback_state.h"

#include <QtCore/QString>

namespace sq {

class QuranController;
class QuranAudioSourceProvider;

struct QueueItemLabels
{
    QString reciter;
    QString surah;
    bool operator==(const QueueItemLabels&) const = default;
};

// Surah: the controller's vocalised name (without one, the number in plain digits), with
// "تفسير " before it for a tafsir voice (the recitation's flag, else the id's prefix).
// Reciter: the recitation's Arabic name, else the item's id. Either source may be null.
QueueItemLabels queueItemLabels(const QuranQueueItem& item, const QuranController* controller,
                                const QuranAudioSourceProvider* provider);
// The same over the registered controller and, when there is a playback service
// (playlistAudioService()), the registered source provider.
QueueItemLabels queueItemLabels(const QuranQueueItem& item);

} // namespace sq
