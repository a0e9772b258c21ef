// Portrait images: the sources built from resolved portraits, decoding at the shown width with
// the allocation limit, and the image provider answering files, addresses and bad sources.

#include "features/quran_audio/reciter_artwork.h"
#include "tests/support/loopback_http_server.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtQuick/QQuickTextureFactory>
#include <QtTest/QtTest>

using namespace sq;
using sq::testing::HttpReply;
using sq::testing::LoopbackHttpServer;

namespace {

// Encodes a one-colour picture in memory, so the tests need no image files. The format must name
// an encoder Qt has: a failed save leaves the bytes empty, and the rows that expect a size then
// fail.
QByteArray artworkTestImage(QSize size, const char* format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 90));
    QByteArray bytes;
    // The buffer writes straight into bytes, which therefore has to outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// The image a provider's response ends with, or its error.
struct ArtworkAnswer
{
    QImage image;
    QString error;
};

// Drives the provider as Qt Quick would: cuts the id out of the image address, waits for the
// response to finish, then takes the error text and the image.
ArtworkAnswer artworkTestRequest(ReciterArtworkImageProvider& provider, const QUrl& source)
{
    // Dropping scheme and host leaves "/file/120/...", and mid(1) takes off the slash, which gives
    // the "file/120/..." form an image provider receives.
    const QString id = source.toString(QUrl::RemoveScheme | QUrl::RemoveAuthority).mid(1);
    // The invalid QSize asks for no size of its own, so the width inside the id decides the
    // scaling. The caller owns the response.
    std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(id, QSize()));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    // wait() reports only a new emission, so one already recorded has to be checked for first or
    // the helper would sit out the 10 seconds.
    if (finished.isEmpty() && !finished.wait(10000))
        return {QImage(), QStringLiteral("no answer")};
    ArtworkAnswer answer;
    answer.error = response->errorString();
    // The caller owns the texture factory. A failed response may have none, which leaves the image
    // null, and the tests read that as "no picture".
    if (std::unique_ptr<QQuickTextureFactory> factory{response->textureFactory()})
        answer.image = factory->image();
    return answer;
}

} // namespace

class TstReciterArtwork : public QObject
{
    Q_OBJECT

private slots:
    void buildsSources()
    {
        using Kind = ReciterPortraitSource::Kind;
        // No portrait gives no address at all, so callers can tell it from an address that fails
        // to load.
        QCOMPARE(reciterArtworkProvider(ReciterPortraitSource::none(), 120), std::nullopt);
        // Left raw, the '#' would start a fragment and the '?' a query, and the file path would
        // end there.
        const std::optional<QUrl> file =
            reciterArtworkProvider({Kind::file, QStringLiteral("/a b/c#d?.img")}, 120);
        QVERIFY(file);
        QCOMPARE(file->scheme(), QStringLiteral("image"));
        QCOMPARE(file->host(), QStringLiteral("reciter_portrait"));
        // The path travels whole, whatever characters it holds.
        QVERIFY(file->toString().startsWith(QStringLiteral("image://reciter_portrait/file/120/")));
        QVERIFY(!file->toString().contains(u'#'));
        // A width of 0 becomes 1 in the address, whereas decodeReciterArtwork takes 0 to mean the
        // picture's own width.
        QVERIFY(reciterArtworkProvider({Kind::asset, QStringLiteral("assets/images/reciters/x.png")}, 0)
                    ->toString()
                    .startsWith(QStringLiteral("image://reciter_portrait/asset/1/")));
        QVERIFY(reciterArtworkPixelWidth(40) >= 40);
    }

    void decodesAtTheShownWidth_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("expected");
        // 400 to 100 is a quarter, so the height goes from 200 to 50.
        QTest::newRow("png, narrower") << artworkTestImage({400, 200}, "PNG") << 100 << QSize(100, 50);
        QTest::newRow("jpeg, narrower") << artworkTestImage({300, 300}, "JPEG") << 120 << QSize(120, 120);
        QTest::newRow("never wider than it is") << artworkTestImage({64, 32}, "PNG") << 500 << QSize(64, 32);
        QTest::newRow("its own width") << artworkTestImage({64, 32}, "PNG") << 0 << QSize(64, 32);
        // The default QSize is invalid, which marks the rows where decoding must fail.
        QTest::newRow("not an image") << QByteArray("<html>not found</html>") << 100 << QSize();
        // The PNG signature and header chunk take 33 bytes, so 60 bytes still announce 400 x 200
        // but lack the pixel data.
        QTest::newRow("truncated") << artworkTestImage({400, 200}, "PNG").left(60) << 100 << QSize();
        // A header that announces 30000 x 30000 pixels is refused before anything is decoded.
        QTest::newRow("too many pixels") << QByteArray("P5\n30000 30000\n255\n") + QByteArray(64, '\0') << 100
                                         << QSize();
    }

    void decodesAtTheShownWidth()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, width);
        QFETCH(QSize, expected);
        QString error;
        const QImage image = decodeReciterArtwork(bytes, width, &error);
        QCOMPARE(image.isNull(), !expected.isValid());
        // A null QImage has size 0 x 0 while the default QSize is -1 x -1, so the sizes of failed
        // rows can't be compared.
        if (expected.isValid())
            QCOMPARE(image.size(), expected);
        // The error text is filled exactly when there is no image.
        QCOMPARE(error.isEmpty(), expected.isValid());
    }

    void answersFilesAndAddresses()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("portrait_12345678.img"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(artworkTestImage({300, 150}, "PNG"));
        // Closing flushes the picture to disk before the provider reads the path.
        file.close();
        LoopbackHttpServer server;
        server.setReply("/p.png", HttpReply::ok(artworkTestImage({200, 200}, "PNG")));
        server.setReply("/html", HttpReply::ok("<html></html>"));
        ReciterArtworkImageProvider provider;
        using Kind = ReciterPortraitSource::Kind;

        // 300 x 150 at width 90 gives a height of 90 * 150 / 300 = 45.
        ArtworkAnswer fromFile = artworkTestRequest(provider, *reciterArtworkProvider({Kind::file, path}, 90));
        QCOMPARE(fromFile.image.size(), QSize(90, 45));
        QVERIFY(fromFile.error.isEmpty());

        const QString address = server.url(QStringLiteral("/p.png")).toString();
        ArtworkAnswer fromNetwork = artworkTestRequest(provider, *reciterArtworkProvider({Kind::url, address}, 50));
        QCOMPARE(fromNetwork.image.size(), QSize(50, 50));

        ArtworkAnswer missing = artworkTestRequest(
            provider, *reciterArtworkProvider({Kind::file, dir.filePath(QStringLiteral("gone.img"))}, 50));
        QVERIFY(missing.image.isNull());
        QVERIFY(!missing.error.isEmpty());

        // This request succeeds over HTTP; it is the decoding of the body that fails.
        ArtworkAnswer notImage = artworkTestRequest(
            provider, *reciterArtworkProvider({Kind::url, server.url(QStringLiteral("/html")).toString()}, 50));
        QVERIFY(notImage.image.isNull());
        ArtworkAnswer gone = artworkTestRequest(
            provider, *reciterArtworkProvider({Kind::url, server.url(QStringLiteral("/none.png")).toString()}, 50));
        QVERIFY(gone.image.isNull());
        // An address we never fetch from is refused without a request.
        ArtworkAnswer refused = artworkTestRequest(
            provider, *reciterArtworkProvider({Kind::url, QStringLiteral("ftp://x.org/p.png")}, 50));
        QVERIFY(refused.image.isNull());
        // A catalogue's file: address and plain http to another host never fetch anything.
        ArtworkAnswer fileAddress = artworkTestRequest(
            provider, *reciterArtworkProvider({Kind::url, QUrl::fromLocalFile(path).toString()}, 50));
        QVERIFY(fileAddress.image.isNull());
        // The path names a real picture that loaded above, so this exact text shows the address
        // was turned down, not that a read failed.
        QCOMPARE(fileAddress.error, QStringLiteral("address refused"));
        ArtworkAnswer plainHttp = artworkTestRequest(
            provider, *reciterArtworkProvider({Kind::url, QStringLiteral("http://img.example/p.png")}, 50));
        // The host would not answer anyway, so only the text tells a refusal from a failed
        // connection.
        QCOMPARE(plainHttp.error, QStringLiteral("address refused"));
        // A body past 4 MiB is cut off, not decoded: the view keeps its fallback.
        QByteArray huge = artworkTestImage({200, 200}, "PNG");
        // The zeros follow a complete PNG, which a decoder could accept, so the size limit is what
        // has to stop this 6 MiB body.
        huge.append(QByteArray(6 * 1024 * 1024, '\0'));
        server.setReply("/huge.png", HttpReply::ok(huge));
        ArtworkAnswer tooLarge = artworkTestRequest(
            provider, *reciterArtworkProvider({Kind::url, server.url(QStringLiteral("/huge.png")).toString()}, 50));
        QVERIFY(tooLarge.image.isNull());
        QVERIFY(!tooLarge.error.isEmpty());
        // Written by hand to give the id "file/x", which has no numeric width and no path after
        // it.
        ArtworkAnswer malformed = artworkTestRequest(provider, QUrl(QStringLiteral("image://reciter_portrait/file/x")));
        QVERIFY(malformed.image.isNull());
        QCOMPARE(malformed.error, QStringLiteral("malformed portrait source"));
    }
};

// Supplies the application and event loop the responses need. The moc include below is required
// because the Q_OBJECT class lives in a .cpp file.
QTEST_MAIN(TstReciterArtwork)
#include "tst_reciter_artwork.moc"
