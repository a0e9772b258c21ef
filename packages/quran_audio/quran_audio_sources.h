#pragma once

// What start-up wires around the recitation engine: the HTTP client of the timing sources and
// the resume point's keeping (quran_resume_point_keeper.cpp). The timing sources themselves
// are the engine's own.

#include "packages/quran_audio/quran_audio_cache_store.h"
#include "packages/quran_audio/ayah_timing_sources.h"
#include "packages/quran_audio/quran_audio_metadata_repository.h"
#include "packages/quran_audio/quran_audio_source_provider.h"
#include "packages/quran_audio/quran_audio_timing_updates.h"
#include "packages/quran_audio/word_timing.h"

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <memory>
#include <vector>

namespace sq {

class HttpClient;
class QuranAudioService;

// The HTTP client the timing sources share, registered once with them.
class QuranAudioHttp final
{
public:
    QuranAudioHttp();
    ~QuranAudioHttp();
    HttpClient& client() { return *m_client; }

private:
    std::unique_ptr<HttpClient> m_client;
};

// Loads "quran_audio_resume_point.json" (application support) into the service once and
// saves its later changes, one after another; a second call for the service does nothing.
void keepResumePointOnDevice(QuranAudioService& service);
bool resumePointKeptOnDevice(const QuranAudioService& service);
// Writes (and removals) of the service's file so far, for tests.
qint64 resumePointWritesOf(const QuranAudioService& service);
QString resumePointFilePath();

} // namespace sq
