#include "packages/quran_audio/quran_audio_sources.h"

#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace sq {

namespace {
bool g_backendInitialized = false;
}

void QuranAudioBackend::initialize()
{
    g_backendInitialized = true;
}

bool QuranAudioBackend::isInitialized()
{
    return g_backendInitialized;
}

QStringList FallbackQuranAudioMetadataRepository::order() const
{
    QStringList names;
    for (const Member& member : m_members)
        names << member.repository->sourceName();
    return names;
}

void keepResumePointOnDevice(QuranAudioService& service)
{
    service.setProperty("keepsResumePointOnDevice", true);
}

bool resumePointKeptOnDevice(const QuranAudioService& service)
{
    return service.property("keepsResumePointOnDevice").toBool();
}

} // namespace sq
