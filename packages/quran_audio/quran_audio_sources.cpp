#include "packages/quran_audio/quran_audio_sources.h"

#include "core/net/qt_http_client.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QStringList>
#include <QtCore/QVariant>

namespace sq {

QuranAudioHttp::QuranAudioHttp()
    : m_client(std::make_unique<QtHttpClient>())
{
}

QuranAudioHttp::~QuranAudioHttp() = default;

void keepResumePointOnDevice(QuranAudioService& service)
{
    service.setProperty("keepsResumePointOnDevice", true);
}

bool resumePointKeptOnDevice(const QuranAudioService& service)
{
    return service.property("keepsResumePointOnDevice").toBool();
}

} // namespace sq
