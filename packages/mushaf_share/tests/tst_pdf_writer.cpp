/*
 * Checks the PDF writer at three levels: the row filter and page packing against hand-worked
 * bytes, the export size limit on both sides of its boundary, and finished documents through
 * outside readers. A synthetic band is painted, turned into raw RGBA pixels or encoded image
 * bytes, and handed to the writer; the result goes to a temporary file that qpdf checks and that
 * is rendered back for a pixel comparison. The tests share no state, so their order does not
 * matter, but those that use the outside readers ask for the tools first.
 */
#include "packages/mushaf_share/pdf_writer.h"

#include "tests/support/pdf_readers.h"

#include <QtCore/QBuffer>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

using namespace sq;
using namespace sq::testing;

namespace {

// Takes ints so that values above 127 can be listed without a narrowing error; the step through
// uchar keeps the low eight bits whether or not char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(uchar(v)));
    return out;
}

// Produces the tightly packed R, G, B, A byte order the packer is fed, whatever format the source
// image has. Rows are copied one by one, so nothing depends on how QImage spaces its scan lines:
// at width 300, row y starts at byte 1200 * y.
MushafPdfPixels pixelsOf(const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    MushafPdfPixels pixels{QByteArray(qsizetype(rgba.width()) * rgba.height() * 4, Qt::Uninitialized), rgba.width(),
                           rgba.height()};
    for (int y = 0; y < rgba.height(); ++y)
        std::memcpy(pixels.rgba.data() + qsizetype(y) * rgba.width() * 4, rgba.constScanLine(y), size_t(rgba.width()) * 4);
    return pixels;
}

// A page-like band: paper, a dark block and an anti-aliased diagonal.
QImage bandImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(251, 246, 233));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // At 300 × 424 the block starts at (37, 70) and measures 100 × 106. Neither it nor the
    // diagonal reaches the top-left corner, which must stay paper because the packing takes its
    // exact colour from there.
    p.fillRect(QRect(width / 8, height / 6, width / 3, height / 4), QColor(16, 16, 16));
    p.setPen(QPen(QColor(184, 145, 47), 7));
    p.drawLine(QPointF(width * 0.1, height * 0.9), QPointF(width * 0.9, height * 0.2));
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return out;
}

QByteArray jpeg(const QImage& image)
{
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 88);
    return out;
}

} // namespace

// Qt Test runs the private slots; a slot with a partner ending in _data runs once per row of that
// table.
class TestPdfWriter : public QObject
{
    Q_OBJECT

private slots:
    void filtersRowsUp_data()
    {
        QTest::addColumn<QByteArray>("rgb");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("filtered");
        // The leading 2 in each row is PNG's tag for the Up filter. Row 0 is filtered against
        // zeros and keeps its values; row 1 stores differences modulo 256: 15-10=5, 20-20=0,
        // 25-30=-5, which is 251.
        QTest::newRow("1 × 2") << bytes({10, 20, 30, 15, 20, 25}) << 1 << 2 << bytes({2, 10, 20, 30, 2, 5, 0, 251});
        // There is one tag per row, not per pixel, so six input bytes give seven.
        QTest::newRow("2 × 1, first row kept") << bytes({1, 2, 3, 250, 251, 252}) << 2 << 1
                                               << bytes({2, 1, 2, 3, 250, 251, 252});
        // 0-255 is -255, which wraps to 1.
        QTest::newRow("wraps below zero") << bytes({0, 0, 255, 1, 0, 0}) << 1 << 2 << bytes({2, 0, 0, 255, 2, 1, 0, 1});
        // A 1 × 1 page needs three RGB bytes; with two the result is empty rather than partly
        // filtered.
        QTest::newRow("short input") << bytes({1, 2}) << 1 << 1 << QByteArray();
    }
    void filtersRowsUp()
    {
        QFETCH(QByteArray, rgb);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QByteArray, filtered);
        QCOMPARE(filterUpRows(rgb, width, height), filtered);
    }

    // The paper (top-left colour) is exact, every other colour keeps its upper nibble.
    void packsPageQuantisingAllButPaper_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("packed");
        // Clearing the lower nibble turns 201 (0xC9) into 192 (0xC0), 143 into 128 and 77 into 64.
        QTest::newRow("anti-aliased edge") << QColor(201, 143, 77) << QColor(192, 128, 64);
        QTest::newRow("paper stays") << QColor(251, 246, 233) << QColor(251, 246, 233);
        // One step off in blue is enough to lose the exemption, and then all three channels are
        // cut, not just the one that differs.
        QTest::newRow("near paper") << QColor(251, 246, 232) << QColor(240, 240, 224);
        QTest::newRow("black") << QColor(15, 15, 15) << QColor(0, 0, 0);
    }
    void packsPageQuantisingAllButPaper()
    {
        QFETCH(QColor, colour);
        QFETCH(QColor, packed);
        QImage image(3, 2, QImage::Format_ARGB32);
        image.fill(QColor(251, 246, 233));
        image.setPixelColor(2, 1, colour);
        // Alpha is dropped, not blended.
        image.setPixelColor(1, 0, QColor(251, 246, 233, 10));
        const QByteArray stream = packMushafPdfPage(pixelsOf(image));
        // qUncompress wants a four-byte big-endian length before the zlib data, which the packed
        // stream does not carry. The 64 given here is more than the 20 bytes expected; the
        // explicit 4 is needed because the prefix contains zero bytes.
        const QByteArray raw = qUncompress(QByteArray::fromRawData("\0\0\0\x40", 4) + stream);
        // Two rows of three RGB pixels, each row led by its filter tag, so 20 bytes with no room
        // for alpha.
        QCOMPARE(raw.size(), 2 * (3 * 3 + 1));
        // Undo the Up filter of row 1 at pixel 2.
        const auto at = [&](int row, int i) { return uchar(raw.at(row * 10 + 1 + i)); };
        // Row 0 was filtered against zeros, so adding its bytes to row 1 restores the colour, and
        // the uchar cast undoes the wrap. For black, paper red 251 plus the stored 5 gives 256,
        // hence 0.
        const QColor got(uchar(at(0, 6) + at(1, 6)), uchar(at(0, 7) + at(1, 7)), uchar(at(0, 8) + at(1, 8)));
        QCOMPARE(got, packed);
        QCOMPARE(QColor(at(0, 3), at(0, 4), at(0, 5)), QColor(251, 246, 233));
        QCOMPARE(uchar(raw.at(0)), uchar(2));
        QCOMPARE(uchar(raw.at(10)), uchar(2));
    }

    void checksTheRangeBeforeRendering_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("passes");
        QTest::newRow("80") << 80 << true;
        QTest::newRow("81") << 81 << false;
        QTest::newRow("none") << 0 << true;
    }
    void checksTheRangeBeforeRendering()
    {
        QFETCH(int, pages);
        QFETCH(bool, passes);
        MushafExportRange range;
        // One page repeated, so only the count varies between rows; the repeats themselves are
        // accepted, as the 80 row shows.
        range.pages = QList<MushafExportPage>(pages, MushafExportPage{3, 0, 1});
        try {
            checkMushafExportRange(range);
            // Reached only when nothing was thrown, so a missing error fails here and an unwanted
            // one fails in the handler.
            QVERIFY(passes);
        } catch (const MushafExportRangeError& error) {
            QVERIFY(!passes);
            QCOMPARE(error.message(), QStringLiteral("an export is one surah at most"));
            QCOMPARE(error.pageCount(), pages);
        }
    }

    // qpdf accepts the document, pdfinfo reads one page a band at A4 height per whole page,
    // and poppler renders the first page as the band within the packing's quantisation.
    void writesSurahDocumentRealReadersAccept()
    {
        requirePdfTools();
        const QImage whole = bandImage(300, 424);
        const QImage half = bandImage(300, 212);
        MushafPdfRequest request;
        // The first band runs from 0 to 1, the second from 0 to 0.5 and so has half the pixel
        // rows, which is what halves its page height below.
        request.pages.append({{50, 0, 1}, packMushafPdfPage(pixelsOf(whole)), whole.width(), whole.height()});
        request.pages.append({{51, 0, 0.5}, packMushafPdfPage(pixelsOf(half)), half.width(), half.height()});
        const QByteArray pdf = writeMushafPdf(request);
        // Predictor 12 announces PNG Up rows. Columns must equal the pixel width, since a reader
        // finds row starts from it: 1 + 300 * 3 = 901 bytes apart.
        QVERIFY(pdf.contains("/DecodeParms << /Predictor 12 /Colors 3 /BitsPerComponent 8 /Columns 300 >>"));
        QVERIFY(pdf.contains("/ColorSpace /DeviceRGB /Filter /FlateDecode"));

        QTemporaryDir dir;
        const QString file = writeTemp(dir, "surah.pdf", pdf);
        QCOMPARE(qpdfCheck(file), 0);
        const PdfInfo info = pdfInfo(file);
        QCOMPARE(info.pages, 2);
        QCOMPARE(info.pageSizes.size(), 2);
        QVERIFY(qAbs(info.pageSizes.at(0).height() - 841.89) < 0.01);
        // The height is fixed at A4's 297 mm, 841.89 points, and the width follows the band's
        // proportions: about 595.68 points here.
        QVERIFY(qAbs(info.pageSizes.at(0).width() - 841.8897637795275 * 300 / 424) < 0.01);
        QVERIFY(qAbs(info.pageSizes.at(1).height() - 420.94) < 0.01);

        // Rendering at the band's own pixel size lets the two images be compared pixel by pixel.
        const QImage rendered = renderPdfPage(file, 1, whole.size());
        QVERIFY(!rendered.isNull());
        QCOMPARE(rendered.size(), whole.size());
        rendered.save(QCoreApplication::applicationDirPath() + "/pdf_writer_band.png");
        // The upper nibble is kept: at most 15 off, plus poppler's own rounding; poppler
        // smooths the image when it scales it, which moves edge pixels further.
        QVERIFY2(shareOfPixelsOff(whole, rendered, 17) < 0.03, qPrintable(QString::number(shareOfPixelsOff(whole, rendered, 17))));
        QCOMPARE(rendered.pixelColor(0, 0), QColor(251, 246, 233));
    }

    // A request with no pages must still give a well-formed file, not an error or empty bytes.
    void writesDocumentWithoutPagesReadersAccept()
    {
        requirePdfTools();
        QTemporaryDir dir;
        const QString file = writeTemp(dir, "empty.pdf", writeMushafPdf({}));
        QCOMPARE(qpdfCheck(file), 0);
    }

    void wrapsCardImages_data()
    {
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<bool>("asJpeg");
        QTest::newRow("square png") << QSize(1080, 1080) << false;
        QTest::newRow("portrait jpeg") << QSize(1080, 1350) << true;
        QTest::newRow("story png") << QSize(1080, 1920) << false;
    }
    void wrapsCardImages()
    {
        requirePdfTools();
        QFETCH(QSize, logical);
        QFETCH(bool, asJpeg);
        // A small stand-in for the 2160-wide card keeps the test quick; the page size is the
        // logical size's half all the same.
        const QImage card = bandImage(216, 216 * logical.height() / logical.width());
        // The story row, for example, draws a card of 216 × 384.
        const QByteArray encoded = asJpeg ? jpeg(card) : png(card);
        const QByteArray pdf = wrapImageInPdf(encoded, logical);
        // A JPEG must appear in the file byte for byte, so it is not compressed a second time; a
        // PNG ends up as rows with the PNG predictor.
        if (asJpeg) {
            QVERIFY(pdf.contains(encoded));
            QVERIFY(pdf.contains("/Filter /DCTDecode"));
        } else {
            QVERIFY(pdf.contains("/Predictor 12"));
        }
        // PDF draws an image into a unit square, so the matrix scales it to the page: 1080 logical
        // units become 540.000. The comparison is textual, so the three decimals and the name X3
        // must match exactly.
        const QByteArray content = "q " + QByteArray::number(logical.width() / 2.0, 'f', 3) + " 0 0 "
                                 + QByteArray::number(logical.height() / 2.0, 'f', 3) + " 0 0 cm /X3 Do Q\n";
        QVERIFY2(pdf.contains(content), content.constData());
        QTemporaryDir dir;
        const QString file = writeTemp(dir, "card.pdf", pdf);
        QCOMPARE(qpdfCheck(file), 0);
        const PdfInfo info = pdfInfo(file);
        QCOMPARE(info.pages, 1);
        // value(0) yields a default size when the list is empty, so a failed read shows as a
        // mismatch instead of an assertion.
        QCOMPARE(info.pageSizes.value(0), QSizeF(logical.width() / 2.0, logical.height() / 2.0));
        // The card's centre colour survives.
        const QImage rendered = renderPdfPage(file, 1, card.size());
        QVERIFY(!rendered.isNull());
        // The centre is plain paper, clear of both block and diagonal, so smoothing at edges
        // cannot disturb it; the margin leaves room for JPEG loss.
        const QColor centre = card.pixelColor(card.width() / 2, card.height() / 2);
        const QColor got = rendered.pixelColor(rendered.width() / 2, rendered.height() / 2);
        QVERIFY(qAbs(centre.red() - got.red()) < 12 && qAbs(centre.green() - got.green()) < 12);
    }

    void refusesBytesThatAreNoImage()
    {
        QVERIFY_THROWS_EXCEPTION(MushafPdfError, wrapImageInPdf(QByteArray("not an image"), QSizeF(1080, 1080)));
        // These are just the JPEG start and end markers, so a matching signature alone must not be
        // enough.
        QVERIFY_THROWS_EXCEPTION(MushafPdfError, wrapImageInPdf(QByteArray("\xFF\xD8\xFF\xD9", 4), QSizeF(1080, 1080)));
    }
};

// Creates an application object, which applicationDirPath above relies on.
QTEST_MAIN(TestPdfWriter)
#include "tst_pdf_writer.moc"
