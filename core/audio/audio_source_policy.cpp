/*
 * Decides whether a source may be opened and gives the target and protocol list to open it with. A
 * stream is judged by its address alone, a file by its resolved place on disk against the given
 * roots. What no branch accepts ends in refuse(), which throws, so a returned plan means the
 * source passed.
 */
#include "core/audio/audio_source_policy.h"

#include "core/folders/app_folders.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtNetwork/QHostAddress>

namespace sq {

namespace {

[[noreturn]] void refuse(const QString& why)
{
    throw AudioPlayerException(kAudioSourceRefused, QStringLiteral("source refused: ") + why);
}

bool isInside(const QString& canonicalPath, const QString& root)
{
    // A root that does not exist resolves to an empty string and holds no file; without this check
    // its prefix would be "/", which every absolute Unix path starts with.
    const QString canonicalRoot = QFileInfo(root).canonicalFilePath();
    if (canonicalRoot.isEmpty())
        return false;
    // The closing slash keeps a sibling out: the root /a/audio must not match /a/audio_old/x.mp3.
    const QString prefix = canonicalRoot.endsWith(u'/') ? canonicalRoot : canonicalRoot + u'/';
    return canonicalPath.startsWith(prefix);
}

} // namespace

QStringList standardAudioFileRoots()
{
    // The local audio cache and the tafsir audio store keep downloaded surahs in the
    // documents folder.
    return {AppFolders::documents() + QStringLiteral("/quran_audio"),
            AppFolders::appSupport() + QStringLiteral("/quran_audio"),
            AppFolders::documents() + QStringLiteral("/tafsir_audio")};
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    // Only a literal address parses and no name is looked up, so ::1 passes but a name that
    // resolves to it does not.
    return address.setAddress(host) && address.isLoopback();
}

AudioOpenPlan planAudioOpen(const AudioSource& source, const QStringList& fileRoots)
{
    if (source.kind == AudioSource::Kind::stream) {
        const QUrl& url = source.url;
        if (!url.isValid() || url.host().isEmpty())
            refuse(QStringLiteral("not a stream address"));
        if (!url.userInfo().isEmpty())
            refuse(QStringLiteral("an address with credentials"));
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("https"))
            return {url.toString(QUrl::FullyEncoded), QStringLiteral("https,tls,tcp")};
        if (scheme == QLatin1String("http") && isLoopbackHost(url.host()))
            return {url.toString(QUrl::FullyEncoded), QStringLiteral("http,tcp")};
        refuse(QStringLiteral("the scheme \"") + scheme + QStringLiteral("\" is not played"));
    }
    const QString& path = source.path;
    // A null character would end the path early in a C interface, so another file than the one
    // checked could be opened.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || path.contains(u'\0'))
        refuse(QStringLiteral("not an absolute file path"));
    const QFileInfo info(path);
    if (!info.exists())
        throw AudioPlayerException(kAudioSourceMissing, QStringLiteral("file not found"));
    // Links and ".." are resolved first, so a link inside a store that leads elsewhere is judged
    // by its goal.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !QFileInfo(canonical).isFile())
        refuse(QStringLiteral("not a regular file"));
    for (const QString& root : fileRoots) {
        if (isInside(canonical, root))
            return {canonical, QStringLiteral("file")};
    }
    refuse(QStringLiteral("the file is outside the audio stores"));
}

} // namespace sq
