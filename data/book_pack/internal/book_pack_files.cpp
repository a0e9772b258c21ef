/*
 * Checks a downloaded book pack, unpacks it into a staging folder and puts it into use by renaming
 * folders. unpackAndVerify turns a zip into a checked staging folder or a reason text, and
 * swapIntoPlace then makes that folder the installed one. recoverSwap mends what a kill between
 * the renames leaves behind. The steps share no state but the folder names beside each other: the
 * id, the id with ".part" and the id with ".old". resolveUnder applies the zip's name rule to a
 * relative path under a folder.
 */
#include "data/book_pack/internal/book_pack_files.h"

#include "core/zip/zip_entry_names.h"
#include "core/zip/zip_reader.h"
#include "data/book_pack/book_manifest.h"
#include "data/book_pack/book_pack_errors.h"

#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QHash>

namespace sq::book_pack_internal {

namespace {

// The link test comes first because exists() follows links: a dangling link would look absent, and
// a recursive delete through a link could empty the folder it points to. A path that is not there
// counts as removed.
bool removeTree(const QString& path)
{
    QFileInfo info(path);
    if (info.isSymLink())
        return QFile::remove(path);
    if (!info.exists())
        return true;
    return QDir(path).removeRecursively();
}

} // namespace

QString sha256OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

std::optional<QString> unpackAndVerify(const QString& zipPath, const QString& staging, const QString& digest,
                                       const QString& bookId)
{
    // The digest is compared before the zip is parsed, and in lower case because the catalogue may
    // write it in capitals.
    if (sha256OfFile(zipPath) != digest.toLower())
        return QStringLiteral("the zip is not the catalogue's (sha256)");
    try {
        ZipReader zip(zipPath);
        const QList<ZipEntryInfo>& entries = zip.entries();
        if (entries.size() > kMaxEntries)
            return QStringLiteral("more than %1 entries in the zip").arg(kMaxEntries);
        QStringList names;
        qint64 declared = 0;
        for (const ZipEntryInfo& e : entries) {
            if (e.isSymlink)
                return QStringLiteral("a symbolic link in the zip: ") + e.name;
            if (unsafeZipNameReason(e.name, e.isDirectory))
                return QStringLiteral("unsafe path in the zip: ") + e.name;
            if (e.isDirectory)
                continue;
            if (e.size > kMaxEntryBytes)
                return QStringLiteral("an entry past its cap: ") + e.name;
            // The sum is tested after each entry: 32 entries of 32 MiB make exactly 1024 MiB and
            // pass, one byte more fails.
            declared += e.size;
            if (declared > kMaxPackBytes)
                return QStringLiteral("the zip unpacks past its cap");
            names.append(normalizedZipName(e.name));
        }
        // On a file system that ignores case, the second of two such files would overwrite the
        // first.
        if (const std::optional<QString> clash = caseClashAmong(names))
            return QStringLiteral("names equal without regard to case: ") + *clash;

        // Files left by an earlier attempt would otherwise move into place with the new pack,
        // without a digest having been taken of them.
        removeTree(staging);
        if (!QDir().mkpath(staging))
            return QStringLiteral("staging folder not made");
        QHash<QString, QString> digests;
        qint64 written = 0;
        for (int i = 0; i < entries.size(); ++i) {
            if (entries[i].isDirectory)
                continue;
            const QString name = normalizedZipName(entries[i].name);
            const QString target = staging + u'/' + name;
            if (!QDir().mkpath(QFileInfo(target).path()))
                return QStringLiteral("folder not made for ") + name;
            QFile out(target);
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return QStringLiteral("file not made: ") + name;
            QCryptographicHash hash(QCryptographicHash::Sha256);
            // Declared sizes are only the zip's claim, so the real bytes get the smaller of the
            // entry cap and what is left: after 1000 MiB written, 24 MiB.
            const qint64 cap = std::min(kMaxEntryBytes, kMaxPackBytes - written);
            written += zip.read(i, cap, [&](QByteArrayView piece) {
                hash.addData(piece);
                return out.write(piece.data(), piece.size()) == piece.size();
            });
            // QFile buffers its writes, so a full disk may show only here.
            if (!out.flush())
                return QStringLiteral("file not written: ") + name;
            digests.insert(name, QString::fromLatin1(hash.result().toHex()));
        }

        QFile manifestFile(staging + QStringLiteral("/manifest.json"));
        // The lookup wants this exact name among the entries; opening alone could accept another
        // casing on some file systems.
        if (!digests.contains(QStringLiteral("manifest.json")) || !manifestFile.open(QIODevice::ReadOnly))
            return QStringLiteral("no manifest.json");
        BookManifest manifest;
        try {
            manifest = BookManifest::parse(manifestFile.readAll());
        } catch (const Error& e) {
            return QStringLiteral("manifest: ") + e.message();
        }
        if (manifest.id != bookId)
            return QStringLiteral("the zip holds ") + manifest.id + QStringLiteral(", not ") + bookId;
        for (const auto& [path, expected] : manifest.files()) {
            if (unsafeZipNameReason(path))
                return QStringLiteral("unsafe path in the manifest: ") + path;
            const auto found = digests.constFind(normalizedZipName(path));
            if (found == digests.cend())
                return QStringLiteral("missing ") + path;
            if (*found != expected)
                return path + QStringLiteral(" does not match its sha256");
        }
        return std::nullopt;
    } catch (const ZipError& e) {
        return QStringLiteral("broken zip: ") + e.message();
    }
}

void swapIntoPlace(const QString& books, const QString& id, const std::function<void(int step)>& afterStep)
{
    const QString installed = books + u'/' + id;
    const QString staging = installed + QStringLiteral(".part");
    const QString old = installed + QStringLiteral(".old");
    // Any ".old" is treated as disposable here, so one that is the only copy has to be restored by
    // recoverSwap first.
    removeTree(old);
    if (QFileInfo::exists(installed)) {
        if (!QDir().rename(installed, old))
            throw BookPackInvalid(QStringLiteral("the installed pack could not be moved aside"));
    }
    if (afterStep)
        afterStep(1);
    // Until this rename succeeds there is no installed folder, the gap that recoverSwap closes.
    if (!QDir().rename(staging, installed)) {
        // Put the old pack back: a failed install must leave it in use.
        QDir().rename(old, installed);
        throw BookPackInvalid(QStringLiteral("the new pack could not be moved into place"));
    }
    if (afterStep)
        afterStep(2);
    removeTree(old);
    if (afterStep)
        afterStep(3);
}

void recoverSwap(const QString& books, const QString& id)
{
    const QString installed = books + u'/' + id;
    const QString old = installed + QStringLiteral(".old");
    if (!QFileInfo::exists(old))
        return;
    // An ".old" without a manifest is no usable pack and is deleted even when nothing is
    // installed.
    if (!QFileInfo::exists(installed) && QFileInfo::exists(old + QStringLiteral("/manifest.json")))
        QDir().rename(old, installed);
    else
        removeTree(old);
}

QString resolveUnder(const QString& folder, const QString& relative)
{
    if (unsafeZipNameReason(relative))
        return QString();
    const QString root = QDir::cleanPath(folder);
    const QString path = QDir::cleanPath(root + u'/' + normalizedZipName(relative));
    // The slash after the root keeps "/books/one2/x" from passing as a path under "/books/one".
    if (!path.startsWith(root + u'/'))
        return QString();
    return path;
}

} // namespace sq::book_pack_internal
