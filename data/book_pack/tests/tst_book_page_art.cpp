/*
 * Checks how a compressed SVG page becomes drawable art: its size from the viewBox, the
 * var(--mushaf-...) colours swapped for fixed sentinel colours, and the embedded images taken out
 * with their rectangles. The size and token rules are tested on plain text, and images() and
 * failures() run the whole compileBookPage path on compressed bytes.
 */
#include "core/compression/compression.h"
#include "data/book_pack/book_page_art.h"
#include "packages/vector_stream/vector_stream_error.h"

#include <QtTest/QTest>

using namespace sq;

namespace {

QByteArray page(const QByteArray& svg)
{
    return brotliCompress(svg, 5);
}

} // namespace

class TstBookPageArt : public QObject
{
    Q_OBJECT

private slots:
    void size_data();
    void size();
    void tokens_data();
    void tokens();
    void images();
    void failures();
};

void TstBookPageArt::size_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QSizeF>("expected");
    QTest::newRow("plain") << R"(<svg viewBox="0 0 100 200">)" << QSizeF(100, 200);
    // The first two numbers, the origin, do not alter the size: it is 4818.9 by 6803.15, not 5
    // more each way. Commas and blanks may be mixed freely as separators.
    QTest::newRow("commas and blanks") << R"(<svg viewBox=" -5,-5 , 4818.9 6803.15 ">)" << QSizeF(4818.9, 6803.15);
    QTest::newRow("first of two") << R"(<svg viewBox="0 0 10 20"><svg viewBox="0 0 30 40">)" << QSizeF(10, 20);
    // The width and height attributes are not consulted; without a viewBox the fixed default size
    // applies.
    QTest::newRow("none") << R"(<svg width="10" height="20">)" << QSizeF(481.89, 680.315);
    QTest::newRow("single quotes are no viewBox") << R"(<svg viewBox='0 0 10 20'>)" << QSizeF(481.89, 680.315);
}

void TstBookPageArt::size()
{
    QFETCH(QString, svg);
    QFETCH(QSizeF, expected);
    QCOMPARE(bookPageSize(svg), expected);
}

void TstBookPageArt::tokens_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QString>("expected");
    QTest::newRow("paper without fallback") << "fill=\"var(--mushaf-bg)\"" << "fill=\"#0001b1\"";
    QTest::newRow("ink with fallback") << "fill=\"var(--mushaf-ink, #000)\"" << "fill=\"#0001b2\"";
    QTest::newRow("any other name is ink") << "var(--mushaf-text-soft,#123456)" << "#0001b2";
    QTest::newRow("gold and tint") << "var(--mushaf-gold) var(--mushaf-tint,#fff)" << "#0001b3 #0001b4";
    // A fallback that holds brackets keeps the outer var() from matching. Only the inner token is
    // replaced, and the outer text stays around it.
    QTest::newRow("a nested fallback is not a token whole")
        << "var(--mushaf-ink,var(--mushaf-text,#101010))" << "var(--mushaf-ink,#0001b2)";
    QTest::newRow("upper case is no token") << "var(--mushaf-Ink)" << "var(--mushaf-Ink)";
}

void TstBookPageArt::tokens()
{
    QFETCH(QString, svg);
    QFETCH(QString, expected);
    QCOMPARE(withBookSentinels(svg), expected);
}

void TstBookPageArt::images()
{
    // The eight signature bytes are followed by plain text, so this is no real picture. The test
    // asks only that the bytes come out unchanged.
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + "rest";
    // The x delimiter is needed because the SVG itself contains a bracket followed by a quote, as
    // in var(--mushaf-bg)", which would end a plain raw string. The line break and blanks put into
    // the base64 after its fourth character must be skipped in decoding.
    const QByteArray svg = R"x(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 600">)x"
                           R"x(<path fill="var(--mushaf-bg)" d="M0 0H400V600H0Z"/>)x"
                           R"x(<image x="10" y="20" width="30.5" height="x" href="data:image/png;base64,)x"
                           + png.toBase64().insert(4, "\n  ") + R"x("/>)x"
                           R"x(<image href="https://example.com/a.png" x="1"></image>)x"
                           R"x(<path fill="var(--mushaf-ink, #000)" d="M1 1H9V9H1Z"/></svg>)x";
    const BookPageArt art = compileBookPage(page(svg));
    QCOMPARE(art.size, QSizeF(400, 600));
    QCOMPARE(art.images.size(), 1); // the outside link is removed and never drawn
    QCOMPARE(art.images[0].rect, QRectF(10, 20, 30.5, 600)); // an unreadable height takes the page's
    QCOMPARE(art.images[0].encoded, png);
    QVERIFY(!art.picture.isEmpty());
}

void TstBookPageArt::failures()
{
    // "@" is outside the base64 alphabet, so the image data cannot be decoded. The three checks
    // below each fail at a different step, and each step keeps its own error type: image data,
    // decompression, vector compilation.
    const QByteArray broken = R"(<svg viewBox="0 0 4 4"><image href="data:image/png;base64,@@@@"/></svg>)";
    QVERIFY_THROWS_EXCEPTION(BookPageError, compileBookPage(page(broken)));
    QVERIFY_THROWS_EXCEPTION(CompressionError, compileBookPage("not brotli at all"));
    QVERIFY_THROWS_EXCEPTION(VectorStreamError, compileBookPage(page("<notsvg/>")));
}

QTEST_GUILESS_MAIN(TstBookPageArt)
#include "tst_book_page_art.moc"
