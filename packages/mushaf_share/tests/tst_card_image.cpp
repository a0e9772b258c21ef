/*
 * Tests luminance measurement, card encoding and the reading of a user's photo with real encoders,
 * decoders and files, not stored results. The helpers supply what Qt's image classes do not: a
 * marker walk that reveals a JPEG's frame type and colour sampling, and a hand-assembled PNG that
 * is tiny on disk but enormous once decoded. Where a slot has a twin ending in _data, Qt Test runs
 * it once for each row the twin adds. The file tests work in a temporary directory that is removed
 * afterwards.
 */
#include "packages/mushaf_share/card_image.h"
#include "packages/mushaf_share/card_renderer.h"

#include "core/theme/mushaf_palettes.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImageReader>
#include <QtTest/QTest>

#include <zlib.h>

using namespace sq;

namespace {

// Blocks until the job is done; an exception stored in the future is rethrown here and so reaches
// the test.
template <class T>
T awaitCard(QFuture<T> future)
{
    future.waitForFinished();
    return future.result();
}

// The defaults double as the answer for bytes that are no JPEG or end before a frame header, so
// the baseline check fails on them.
struct JpegFrame
{
    bool baseline = false;
    bool progressive = false;
    bool jfif = false;
    int components = 0;
    QList<int> sampling; // one byte per component: horizontal << 4 | vertical
};

// Walks the markers up to the first frame header.
JpegFrame frameOf(const QByteArray& jpeg)
{
    JpegFrame frame;
    // Reads past the end give 0, so a truncated file cannot overrun the array; uchar keeps bytes
    // from 0x80 up from turning negative.
    const auto byte = [&](qsizetype i) { return i < jpeg.size() ? uchar(jpeg.at(i)) : 0; };
    if (byte(0) != 0xFF || byte(1) != 0xD8)
        return frame;
    qsizetype i = 2;
    while (i + 4 <= jpeg.size() && byte(i) == 0xFF) {
        const int marker = byte(i + 1);
        // Big-endian, and counting its own two bytes but not the marker's two. A segment at offset
        // 2 with length 16 therefore puts the next one at 2 + 2 + 16 = 20.
        const int length = byte(i + 2) << 8 | byte(i + 3);
        // The explicit count of 5 includes the zero byte that ends the identifier.
        if (marker == 0xE0 && jpeg.mid(i + 4, 5) == QByteArray("JFIF\0", 5))
            frame.jfif = true;
        if (marker == 0xC0 || marker == 0xC2) {
            frame.baseline = marker == 0xC0;
            frame.progressive = marker == 0xC2;
            // From the marker: two bytes of marker, two of length, one of precision, four of
            // height and width, then the count at i + 9. Each component takes three bytes, its
            // sampling in the second, hence i + 11 + 3c.
            frame.components = byte(i + 9);
            for (int c = 0; c < frame.components; ++c)
                frame.sampling << byte(i + 11 + 3 * c);
            return frame;
        }
        i += 2 + length;
    }
    return frame;
}

// Frames data as a PNG chunk: big-endian length, four-letter type, data, CRC. The length covers
// the data alone, while the CRC covers type and data, which is why the two are joined first.
QByteArray chunk(const char* type, const QByteArray& data)
{
    QByteArray out;
    const quint32 length = quint32(data.size());
    out.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    const QByteArray body = QByteArray(type, 4) + data;
    out += body;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size())));
    out.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    return out;
}

// A valid grey PNG of the given size whose rows are all zero: small on disk, huge decoded.
QByteArray hugeGreyPng(quint32 side)
{
    QByteArray header;
    for (int shift : {24, 16, 8, 0})
        header.append(char(side >> shift));
    for (int shift : {24, 16, 8, 0})
        header.append(char(side >> shift));
    // Eight bits a sample, colour type 0 for grey, then the standard compression and filter
    // methods and no interlacing.
    header.append(char(8)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
    QByteArray compressed;
    z_stream z{};
    deflateInit(&z, 9);
    // One filter byte and then one byte a pixel. The same zero row is fed again for each line, so
    // the full picture is never held in memory.
    QByteArray row(qsizetype(side) + 1, '\0');
    QByteArray out(1 << 16, Qt::Uninitialized);
    // Runs once more than there are rows; the extra pass feeds no input and only finishes the
    // stream.
    for (quint32 y = 0; y <= side; ++y) {
        const bool last = y == side;
        z.next_in = reinterpret_cast<Bytef*>(row.data());
        z.avail_in = last ? 0 : uInt(row.size());
        // A completely filled buffer may mean that more output is waiting, so deflate is called
        // again until it leaves room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out.constData(), out.size() - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", compressed) + chunk("IEND", {});
}

MushafCardSubject imageSubject()
{
    MushafCardSubject subject;
    subject.text = QStringLiteral("الٓمٓ");
    subject.caption = QStringLiteral("سُورَةُ البقرة ﴿١﴾");
    return subject;
}

} // namespace

class TestCardImage : public QObject
{
    Q_OBJECT

private slots:
    void luminanceIsTheMeanOfRec709_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<double>("luminance");
        // The expected 128 / 255, about 0.502, shows that the weights apply to the stored values;
        // linearised first, this grey would give about 0.216.
        QTest::newRow("mid grey") << QColor(128, 128, 128) << 128 / 255.0;
        QTest::newRow("white") << QColor(Qt::white) << 1.0;
        QTest::newRow("pure green") << QColor(0, 255, 0) << 0.7152;
        QTest::newRow("transparent black") << QColor(0, 0, 0, 0) << 0.0;
    }
    void luminanceIsTheMeanOfRec709()
    {
        QFETCH(QColor, colour);
        QFETCH(double, luminance);
        QImage image(300, 200, QImage::Format_ARGB32);
        image.fill(colour);
        // The tolerance is finer than one 8-bit step, which is about 0.0039.
        QVERIFY(qAbs(awaitCard(measureImageLuminance(image)) - luminance) < 1e-3);
        // A null image has no pixels to average and must give 0.
        QCOMPARE(measureImageLuminanceNow(QImage()), 0.0);
    }

    // Real readers: the bytes read back at the card's size; a photo card is a baseline JFIF
    // JPEG with every colour sampled 1 × 1, a paper card a PNG.
    void cardsEncodeAsReadersExpect_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<bool>("photo");
        QTest::addColumn<QSize>("size");
        QTest::newRow("square photo") << int(MushafCardShape::square) << true << QSize(2160, 2160);
        QTest::newRow("portrait photo") << int(MushafCardShape::portrait) << true << QSize(2160, 2700);
        QTest::newRow("story photo") << int(MushafCardShape::story) << true << QSize(2160, 3840);
        QTest::newRow("square paper") << int(MushafCardShape::square) << false << QSize(2160, 2160);
        QTest::newRow("story paper") << int(MushafCardShape::story) << false << QSize(2160, 3840);
    }
    void cardsEncodeAsReadersExpect()
    {
        QFETCH(int, shape);
        QFETCH(bool, photo);
        QFETCH(QSize, size);
        MushafCardOptions options;
        options.shape = MushafCardShape(shape);
        // Stays null for a paper card; a photo card gets a small flat picture, and the expected
        // size follows from the shape alone.
        QImage background;
        if (photo) {
            background = QImage(72, 128, QImage::Format_RGB32);
            background.fill(QColor(40, 70, 110));
        }
        const MushafInks inks = MushafInks::of(*MushafPalettes::builtInById(u"default_light"));
        const QImage card = renderMushafCardNow(background, options, inks, imageSubject());
        const EncodedCard encoded = awaitCard(encodeCardImage(card, photo));
        QCOMPARE(encoded.extension, photo ? QStringLiteral("jpg") : QStringLiteral("png"));
        QCOMPARE(encoded.mime, photo ? QStringLiteral("image/jpeg") : QStringLiteral("image/png"));
        // QBuffer wants a non-const array, but it is opened read-only, so the bytes stay as
        // encoded. They must outlive the buffer and the reader.
        QBuffer buffer(const_cast<QByteArray*>(&encoded.bytes));
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // The buffer has no file name, so the format is found from the bytes themselves.
        QCOMPARE(reader.format(), photo ? QByteArray("jpeg") : QByteArray("png"));
        QCOMPARE(reader.size(), size);
        const QImage back = reader.read();
        QCOMPARE(back.size(), size);
        if (!photo)
            return;
        const JpegFrame frame = frameOf(encoded.bytes);
        QVERIFY(frame.baseline);
        QVERIFY(!frame.progressive);
        QVERIFY(frame.jfif);
        QCOMPARE(frame.components, 3);
        // 0x11 is one horizontal and one vertical sample, for all three components, so colour is
        // kept at full resolution; halved colour would show as 0x21 or 0x22 in the first.
        QCOMPARE(frame.sampling, (QList<int>{0x11, 0x11, 0x11}));
        // Quality 88 keeps a flat ground within a few levels.
        const QColor corner = back.pixelColor(4, 4);
        const QColor drawn = card.pixelColor(4, 4);
        QVERIFY(qAbs(corner.red() - drawn.red()) <= 3 && qAbs(corner.blue() - drawn.blue()) <= 3);
    }

    void aCardWithoutPixelsWouldNotEncode()
    {
        QFuture<EncodedCard> encoding = encodeCardImage(QImage(), true);
        // The failure has to arrive through the future, whereas the direct encodeCardJpeg call
        // below throws at once.
        QVERIFY_THROWS_EXCEPTION(CardEncodeError, encoding.waitForFinished());
        try {
            encodeCardJpeg(QImage());
            QFAIL("no error");
        } catch (const CardEncodeError& e) {
            QCOMPARE(e.message(), QStringLiteral("the card would not encode"));
        }
    }

    // A photo of the user's is read only when it is a plain file small enough, decoded within
    // 2400 × 2400; a picture whose decoding needs more than the limit is refused.
    void aUsersPhotoIsReadWithinLimits()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString wide = dir.filePath(QStringLiteral("wide.png"));
        // Only sizes are compared, so the pixels are left unset. Fitting 3000 × 1000 into the
        // limit scales by 2400 / 3000 = 0.8, which gives 2400 × 800.
        QImage(3000, 1000, QImage::Format_RGB32).save(wide);
        const std::optional<QImage> fitted = decodeImageFileWithin(wide);
        QVERIFY(fitted);
        QCOMPARE(fitted->size(), QSize(2400, 800));
        const QString small = dir.filePath(QStringLiteral("small.jpg"));
        QImage(640, 480, QImage::Format_RGB32).save(small);
        // A picture already within the limit keeps its size and is not enlarged.
        QCOMPARE(decodeImageFileWithin(small)->size(), QSize(640, 480));

        // At one byte a pixel these come to 400 and 900 million bytes.
        for (const int side : {20000, 30000}) {
            const QString huge = dir.filePath(QStringLiteral("huge-%1.png").arg(side));
            {
                // The inner scope closes the file, so everything is on disk before a reader opens
                // it.
                QFile file(huge);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(hugeGreyPng(side));
            }
            QImageReader announced(huge);
            // Shows that the header is readable, so the refusal that follows is not down to an
            // unrecognised file.
            QCOMPARE(announced.size(), QSize(side, side));
            QVERIFY(!decodeImageFileWithin(huge));
        }

        // A directory with a picture's name must be refused like a missing file or an empty path.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
        QVERIFY(!decodeImageFileWithin(dir.filePath(QStringLiteral("folder.png"))));
        QVERIFY(!decodeImageFileWithin(dir.filePath(QStringLiteral("missing.png"))));
        QVERIFY(!decodeImageFileWithin(QString()));
        const QString big = dir.filePath(QStringLiteral("big.png"));
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Extends an empty file to one byte past the limit without writing any content.
            QVERIFY(file.resize(kCustomBackgroundMaxBytes + 1));
        }
        QVERIFY(!decodeImageFileWithin(big));
        const QString junk = dir.filePath(QStringLiteral("junk.png"));
        {
            QFile file(junk);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The name promises a PNG but the content is plain text, so the extension alone must
            // not be enough.
            file.write("not a picture");
        }
        QVERIFY(!decodeImageFileWithin(junk));
    }
};

// The class with Q_OBJECT is declared in this .cpp file, so its moc output has to be included
// below for the test to link.
QTEST_MAIN(TestCardImage)
#include "tst_card_image.moc"
