#pragma once

// The playback service the queue sheet and the playlist screens drive: the registered one,
// or the one a test installed.

namespace sq {

class QuranAudioService;

QuranAudioService* playlistAudioService();
// Null: back to the registry's.
void setPlaylistAudioServiceForTesting(QuranAudioService* service);

} // namespace sq
