/*
 * Resolves asset keys to files and reads them. A key is checked as text first, then looked up
 * under the overlay folder and last under the root; read() turns the outcome into bytes or an
 * AssetError, and the two load functions run read() in a worker. The overlay folder is the one
 * piece of shared state, and is reached through its locked accessors.
 */
#include "core/assets/asset_bundle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <mutex>

namespace sq {

namespace {

// Guards g_overlayRoot, which workers read while another thread may be setting it.
std::mutex g_overlayMutex;
QString g_overlayRoot;

// Gives the absolute path of a regular file, or empty; a folder of that name counts as missing.
QString fileUnder(const QString& root, const QString& key)
{
    // An empty root means no overlay. Without this test QDir would take it as the working
    // directory.
    if (root.isEmpty())
        return {};
    const QString path = QDir(root).filePath(key);
    const QFileInfo info(path);
    return info.isFile() ? info.absoluteFilePath() : QString();
}

} // namespace

QString AssetBundle::keyProblem(const QString& key)
{
    if (key.contains(QLatin1Char('\\')) || key.contains(QLatin1Char(':')) || key.contains(QChar(0)))
        return QStringLiteral("an asset key holds no backslash, colon or NUL");
    const QStringList segments = key.split(QLatin1Char('/'));
    for (const QString& segment : segments) {
        // split() keeps empty parts, so this also catches a leading, doubled or trailing slash and
        // the empty key.
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return QStringLiteral("an asset key has no empty, \".\" or \"..\" segment");
    }
    // A package's own assets sit under "packages/<package>/assets/".
    const bool app = segments.size() >= 2 && segments.first() == QLatin1String("assets");
    // Four segments, so that something follows "assets": "packages/x/assets" has three and is
    // refused.
    const bool package = segments.size() >= 4 && segments.first() == QLatin1String("packages")
        && segments.at(2) == QLatin1String("assets");
    if (!app && !package)
        return QStringLiteral("an asset key starts with \"assets/\" or \"packages/<package>/assets/\"");
    return {};
}

QString AssetBundle::root()
{
    // Read anew at each call, so a change takes effect at the next lookup. An empty value counts
    // as unset.
    const QString fromEnvironment = qEnvironmentVariable("SQ_ASSET_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir(fromEnvironment).absolutePath();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
}

void AssetBundle::setOverlayRoot(const QString& folder)
{
    std::lock_guard lock(g_overlayMutex);
    g_overlayRoot = folder;
}

QString AssetBundle::overlayRoot()
{
    std::lock_guard lock(g_overlayMutex);
    return g_overlayRoot;
}

QString AssetBundle::filePath(const QString& key)
{
    if (!keyProblem(key).isEmpty())
        return {};
    const QString patched = fileUnder(overlayRoot(), key);
    if (!patched.isEmpty())
        return patched;
    return fileUnder(root(), key);
}

QByteArray AssetBundle::read(const QString& key)
{
    // filePath() answers empty for a bad key and for a missing file alike; checking here keeps the
    // two messages apart.
    if (!keyProblem(key).isEmpty())
        throw AssetError(QStringLiteral("invalid asset key: %1").arg(key));
    const QString path = filePath(key);
    if (path.isEmpty())
        throw AssetError(QStringLiteral("asset not found: %1").arg(key));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw AssetError(QStringLiteral("cannot read asset %1: %2").arg(key, file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll() has no failure result of its own: without this check a broken read would pass for
    // a short or empty asset.
    if (file.error() != QFileDevice::NoError)
        throw AssetError(QStringLiteral("cannot read asset %1: %2").arg(key, file.errorString()));
    return bytes;
}

QFuture<QByteArray> AssetBundle::load(const QString& key, WorkerPlacement placement)
{
    // The key is captured by value, since the body may run after the caller's string is gone.
    return runInWorker(QStringLiteral("asset"), [key] { return read(key); }, placement);
}

QFuture<QString> AssetBundle::loadString(const QString& key, WorkerPlacement placement)
{
    return runInWorker(QStringLiteral("asset"), [key] { return QString::fromUtf8(read(key)); }, placement);
}

} // namespace sq
