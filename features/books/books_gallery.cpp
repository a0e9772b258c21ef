/*
 * Builds the book packs the test screen shows, each in its own subfolder of one temporary folder.
 * prepare() puts in the shared pack and, unless the offer is to be shown, installs the sample zip
 * into it before returning. The three packs for the card states are made on first use and then
 * kept.
 */
#include "features/books/books_gallery.h"

#include "core/net/qt_http_client.h"
#include "core/platform/debug_log.h"
#include "core/theme/gallery_palette.h"
#include "data/book_pack/book_pack.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtQml/QQmlEngine>

#include <array>
#include <memory>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

QString sampleFile(const QString& name)
{
    return qEnvironmentVariable("SQ_ASSET_DIR") + u"/sample_server/content/books/"_s + name;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QTemporaryDir deletes its folder when this static is destroyed at exit.
QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

std::unique_ptr<BookPack> packIn(const QString& name)
{
    // Static because the port below hands out a reference to it, which must stay valid after this
    // function returns.
    static QtHttpClient http;
    BookPack::Ports ports;
    ports.http = []() -> HttpClient& { return http; };
    ports.host = [] { return QUrl(u"http://127.0.0.1:9"_s); };
    ports.root = folder().filePath(name);
    const QByteArray catalogue = readAll(sampleFile(u"reviv_alghamr.catalogue.json"_s));
    // A file that is absent, unreadable or empty counts as no catalogue, not as an empty one.
    ports.packagedCatalogue = [catalogue]() -> std::optional<QByteArray> {
        return catalogue.isEmpty() ? std::nullopt : std::optional<QByteArray>(catalogue);
    };
    return std::make_unique<BookPack>(BookPack::kRevivId, std::move(ports));
}

// The offer's, the downloading and the failed card's packs.
std::array<BookPack*, 3>& statePacks()
{
    static std::array<BookPack*, 3> packs{};
    // The first slot doubles as the "already built" mark.
    if (!packs[0]) {
        const char* names[] = {"offer", "downloading", "failed"};
        for (int i = 0; i < 3; ++i) {
            // Released on purpose: the raw pointers stay in the static array until the process
            // ends, and the next line keeps the QML engine from deleting them.
            packs[i] = packIn(QString::fromLatin1(names[i])).release();
            QQmlEngine::setObjectOwnership(packs[i], QQmlEngine::CppOwnership);
        }
        packs[1]->showStateForTesting({false, 0.45, false});
        packs[2]->showStateForTesting({false, std::nullopt, true});
    }
    return packs;
}

} // namespace

BooksGallery::BooksGallery(QObject* parent)
    : QObject(parent)
{
}

QString BooksGallery::show() const
{
    const QString v = qEnvironmentVariable("SQ_GALLERY_BOOKS");
    return v.isEmpty() ? u"cards"_s : v;
}

bool BooksGallery::prepare()
{
    publishGalleryPalette(qEnvironmentVariable("SQ_GALLERY_PALETTE").contains(QLatin1String("dark")));
    BookPack::installForTesting(packIn(u"shared"_s));
    // Stopping here leaves the shared pack without an install, which is what the offer needs.
    if (qEnvironmentVariable("SQ_GALLERY_BOOKS") == u"offer"_s)
        return true;
    const QString zip = sampleFile(u"reviv_alghamr.zip"_s);
    const QByteArray bytes = readAll(zip);
    if (bytes.isEmpty()) {
        debugLog(u"[BooksGallery] "_s, u"no sample pack at "_s + zip);
        return false;
    }
    // The digest is computed from the sample itself, so no checksum has to be kept beside it.
    QFuture<void> installing = BookPack::reviv().installFromZip(
        zip, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    // Events are processed while waiting, since a plain wait would block any step of the install
    // queued to this thread.
    while (!installing.isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    try {
        // Already finished by now; the call is made because it rethrows an exception stored in the
        // future.
        installing.waitForFinished();
    } catch (const std::exception& e) {
        debugLog(u"[BooksGallery] "_s, QString::fromUtf8(e.what()));
        return false;
    }
    return BookPack::reviv().isInstalled();
}

QObject* BooksGallery::offerPack() const
{
    return statePacks()[0];
}

QObject* BooksGallery::downloadingPack() const
{
    return statePacks()[1];
}

QObject* BooksGallery::failedPack() const
{
    return statePacks()[2];
}

} // namespace sq
