/*
 * Creates the Qt-backed client and defines the destructor where HttpClient, only forward-declared
 * in the header, can be complete.
 */
#include "packages/quran_audio/quran_audio_sources.h"

#include "core/net/qt_http_client.h"
#include "packages/quran_audio/quran_audio_service.h"


namespace sq {

QuranAudioHttp::QuranAudioHttp()
    : m_client(std::make_unique<QtHttpClient>())
{
}

QuranAudioHttp::~QuranAudioHttp() = default;

} // namespace sq
