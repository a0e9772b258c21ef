#pragma once

// The tree the sample server serves (tools/sample_server): one folder per service of the
// maker's, under <out>/sample_server/, and services.json, which names each service's folder,
// the environment variable scripts/run exports with the server's address for it, and the
// service's default host (app/service_endpoints.h). The server rewrites those default hosts to
// its own addresses in the JSON it serves, so that addresses in catalogues lead back to it.
// Writers put what a service serves under servedPath(folder, path).

#include <QtCore/QString>

namespace sq::sample_assets {

inline constexpr char kServedRoot[] = "sample_server/";

struct ServedService
{
    const char* folder;
    const char* variable;
    const char* origin;
};

// The audio hosts, the content host (word-index updates, study and library packs, note
// pictures, support and notices) and the web host (the family apps' screenshots).
inline constexpr ServedService kAudioService{"audio", "SQ_AUDIO_SERVER", "https://audio.sadafiyyah.app"};
inline constexpr ServedService kWordTimingService{"word_timing", "SQ_WORD_TIMING_SERVER", "https://timing.sadafiyyah.app"};
inline constexpr ServedService kPublicRecitationService{"public", "SQ_PUBLIC_RECITATION_API", "https://www.mp3quran.net"};
inline constexpr ServedService kContentService{"content", "SQ_CONTENT_SERVER", "https://content.sadafiyyah.app"};

inline constexpr ServedService kFamilyWebService{"family_web", "SQ_FAMILY_WEB_BASE", "https://sadafiyyah.app"};

inline constexpr ServedService kServedServices[] = {kAudioService, kWordTimingService, kPublicRecitationService,
                                                    kContentService, kFamilyWebService};

// The asset key of a file a service serves at "/path".
inline QString servedPath(const ServedService& service, const QString& path)
{
    return QLatin1String(kServedRoot) + QLatin1String(service.folder) + u'/' + path;
}

} // namespace sq::sample_assets
