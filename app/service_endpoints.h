#pragma once

// The hosts of the services the application talks to, in one place.

#include <QtCore/QUrl>

namespace sq::endpoints {

// The maker's content service: word-index updates, study and library packs, note images.
inline QUrl contentServer() { return QUrl(QStringLiteral("https://content.sadafiyyah.app")); }
// The maker's audio service: catalogues, published timings, tafsir audio.
inline QUrl audioServer() { return QUrl(QStringLiteral("https://audio.sadafiyyah.app")); }
// The maker's word-timing service.
inline QUrl wordTimingServer() { return QUrl(QStringLiteral("https://timing.sadafiyyah.app")); }
// The public recitation interface.
inline QUrl publicRecitationApi() { return QUrl(QStringLiteral("https://www.mp3quran.net")); }

// A path under a host.
inline QUrl at(QUrl base, const QString& path)
{
    base.setPath(path);
    return base;
}

} // namespace sq::endpoints
