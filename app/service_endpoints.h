#pragma once

// The hosts of the services the application talks to, in one place. The content host, the
// audio hosts and the web host take an override from the environment (SQ_CONTENT_SERVER,
// SQ_AUDIO_SERVER, SQ_WORD_TIMING_SERVER, SQ_PUBLIC_RECITATION_API, SQ_FAMILY_WEB_BASE, SQ_SYNC_SERVER, SQ_WORD_REPORT_SERVER: a sample
// or staging server), used only when it is an address we fetch from; a refused one is logged
// and the default kept.

#include "core/net/http_client.h"
#include "core/platform/debug_log.h"
#include "packages/quran_audio/quran_audio_endpoints.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QUrl>

namespace sq::endpoints {

// The host `variable` names, when it is one we fetch from; else the default.
inline QUrl hostOverride(const char* variable, const QUrl& fallback)
{
    const QString value = qEnvironmentVariable(variable).trimmed();
    if (value.isEmpty())
        return fallback;
    const QUrl url(value, QUrl::StrictMode);
    if (isPermittedHttpUrl(url))
        return url;
    debugLog(u"service endpoints: ", QString::fromLatin1(variable) + QStringLiteral(" refused, the default host is kept"));
    return fallback;
}

// The maker's content service: word-index updates, study and library packs, note images.
inline QUrl contentServer()
{
    return hostOverride("SQ_CONTENT_SERVER", QUrl(QStringLiteral("https://content.sadafiyyah.app")));
}
// The maker's audio service: catalogues, published timings, tafsir audio.
inline QUrl audioServer()
{
    return hostOverride("SQ_AUDIO_SERVER", QUrl(QStringLiteral("https://audio.sadafiyyah.app")));
}
// The maker's word-timing service.
inline QUrl wordTimingServer()
{
    return hostOverride("SQ_WORD_TIMING_SERVER", QUrl(QStringLiteral("https://timing.sadafiyyah.app")));
}
// The public recitation interface, which also hosts the built-in voices' recordings.
inline QUrl publicRecitationApi()
{
    return hostOverride("SQ_PUBLIC_RECITATION_API", QUrl(QStringLiteral("https://www.mp3quran.net")));
}

// The maker's sync service: the support threads, crash reports and the notices ("/sync" and the
// paths below it are fixed; SQ_SYNC_SERVER: a sample server).
inline QUrl syncServer()
{
    return hostOverride("SQ_SYNC_SERVER", QUrl(QStringLiteral("https://sync.sadafiyyah.app")));
}

// The maker's word-report service: reports of words the printed page coloured wrongly
// ("/api/word-report"; SQ_WORD_REPORT_SERVER: a sample server).
inline QUrl wordReportServer()
{
    return hostOverride("SQ_WORD_REPORT_SERVER", QUrl(QStringLiteral("https://reports.sadafiyyah.app")));
}

// The maker's web host: product pages and the family apps' screenshots (SQ_FAMILY_WEB_BASE: a
// sample server).
inline QUrl familyAppsWebBase()
{
    return hostOverride("SQ_FAMILY_WEB_BASE", QUrl(QStringLiteral("https://sadafiyyah.app")));
}

// The three audio hosts, for the recitation engine.
inline QuranAudioEndpoints quranAudio()
{
    return QuranAudioEndpoints{audioServer(), wordTimingServer(), publicRecitationApi()};
}

// The Ed25519 public keys (32 bytes each) whose detached signature makes a pack catalogue
// trusted: the built-in list (empty: the maker's key is not known here) and the keys of the
// setting SQ_PACK_CATALOGUE_KEYS (base64, comma-separated; the sample server's, say). A key that
// is not 32 bytes of base64 is logged and skipped. Public by nature; a private key is never
// kept in this tree. Without any key no catalogue is fetched.
inline QList<QByteArray> packCatalogueTrustedKeys()
{
    QList<QByteArray> keys; // built in: none
    const QStringList listed = qEnvironmentVariable("SQ_PACK_CATALOGUE_KEYS").split(u',', Qt::SkipEmptyParts);
    for (const QString& entry : listed) {
        const QByteArray text = entry.trimmed().toLatin1();
        if (text.isEmpty())
            continue;
        const QByteArray::FromBase64Result key
            = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (!key || key.decoded.size() != 32) {
            debugLog(u"service endpoints: ", QStringLiteral("SQ_PACK_CATALOGUE_KEYS: a key that is not 32 bytes of base64 is skipped"));
            continue;
        }
        if (!keys.contains(key.decoded))
            keys.append(key.decoded);
    }
    return keys;
}

// A path under a host.
inline QUrl at(QUrl base, const QString& path)
{
    base.setPath(path);
    return base;
}

} // namespace sq::endpoints
