/*
 * Checks the way from a compressed frame SVG to vector layers, stage by stage: asset names, colour
 * tokens, palette inks, the split into an outer part and a box, and the final compile. The stages
 * meet in a set of key colours such as #000203: token resolution writes them, a compiled layer
 * still holds them, and the ink map turns them into palette colours. Damaged input is told apart
 * by exception type, while a frame without a box gives an empty result.
 */
#include "packages/mushaf_share/frame_art.h"

#include "core/compression/compression.h"
#include "core/theme/mushaf_palettes.h"
#include "packages/vector_stream/vector_picture.h"
#include "packages/vector_stream/vector_stream_error.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

// The size read back from a compiled layer comes from this viewBox, and a split-off box starts
// with this same head.
const QString kHead = QStringLiteral("<svg xmlns=\"http:/" "/www.w3.org/2000/svg\" viewBox=\"0 0 5220 7291\">");

QString frame(const QString& groups)
{
    return kHead + groups + QStringLiteral("</svg>");
}

} // namespace

// Qt Test runs a slot once per row of the table filled by the slot of the same name plus _data.
class TestFrameArt : public QObject
{
    Q_OBJECT

private slots:
    void assetNames();
    void tokens_data();
    void tokens();
    void inksOfAPalette();
    void split_data();
    void split();
    void splitTakesTheFirstBoxOnly();
    void compileLayers();
    void badArtFailsItsLayer_data();
    void badArtFailsItsLayer();
};

void TestFrameArt::assetNames()
{
    QCOMPARE(sdqFrameAsset(true), QStringLiteral("assets/images/mushaf_libya/full_page/frame_odd.svg.br"));
    QCOMPARE(sdqFrameAsset(false), QStringLiteral("assets/images/mushaf_libya/full_page/frame_even.svg.br"));
    // The number is padded to three digits, so 7 gives 007 and 602 stays as it is.
    QCOMPARE(sdqMarginAsset(7), QStringLiteral("assets/images/mushaf_libya/full_page/margin/007.svg.br"));
    QCOMPARE(sdqMarginAsset(602), QStringLiteral("assets/images/mushaf_libya/full_page/margin/602.svg.br"));
    QCOMPARE(*sdqPrecompiledFrameAsset(true, SdqFramePart::outer),
             QStringLiteral("assets/images/mushaf_libya/full_page/frame_odd.vec.gz"));
    QCOMPARE(*sdqPrecompiledFrameAsset(false, SdqFramePart::box),
             QStringLiteral("assets/images/mushaf_libya/full_page/frame_even_box.vec.gz"));
    // The whole frame has no precompiled file: the optional is empty, so a caller must test it
    // before dereferencing.
    QVERIFY(!sdqPrecompiledFrameAsset(true, SdqFramePart::whole));
    QCOMPARE(sdqFramePartName(SdqFramePart::box), QStringLiteral("box"));
}

void TestFrameArt::tokens_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    // A known token becomes its key colour and its fallback, here #B8912F, is dropped; the
    // attribute text around it stays.
    QTest::newRow("gold") << "fill=\"var(--mushaf-gold,#B8912F)\"" << "fill=\"#000203\"";
    QTest::newRow("bg") << "var(--mushaf-bg,#FBF6E9)" << "#000201";
    QTest::newRow("frame-ink") << "var(--mushaf-frame-ink,#4E683E)" << "#000209";
    // The outer name decides. Parentheses have to be matched by depth: ending the token at the
    // first closing one would leave a stray parenthesis after #000203.
    QTest::newRow("nested, inner unknown") << "var(--mushaf-gold,var(--mushaf-x, #123456 ))" << "#000203";
    QTest::newRow("nested, both known") << "var(--mushaf-mark,var(--mushaf-text,#101010))" << "#000207";
    QTest::newRow("unknown: its trimmed fallback") << "a var(--mushaf-shade,  #C9B98F ) b" << "a #C9B98F b";
    // The second token starts right where the first ends, so scanning must go on at that very
    // character.
    QTest::newRow("two in a row") << "var(--mushaf-rule,#1)var(--mushaf-sajda,#2)" << "#000208#000206";
    // Without the --mushaf- prefix the text passes through untouched, fallback included.
    QTest::newRow("not a token") << "var(--other,#123)" << "var(--other,#123)";
}

void TestFrameArt::tokens()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(resolveSdqFrameTokens(in), out);
}

void TestFrameArt::inksOfAPalette()
{
    const MushafPalette& light = MushafPalettes::defaultLight();
    // An accent override never reaches the frame's gold.
    const MushafPalette overridden(QStringLiteral("x"), QStringLiteral("x"), light.paper(), light.ink(), 0xFFB8912F,
                                   light.ornament(), light.green(), std::nullopt, 0xFF0000FF, false);
    const SdqFrameInks inks = sdqFrameInks(overridden);
    QCOMPARE(inks.gold, QRgb(0xFFB8912F));
    QCOMPARE(inks.bg, light.paper());
    QCOMPARE(inks.frameInk, overridden.frameInk());
    // Several inks share one palette colour: sajda follows the frame ink, and mark and rule both
    // follow the text ink. They still need keys of their own.
    QCOMPARE(inks.sajda, overridden.frameInk());
    QCOMPARE(inks.mark, light.ink());
    QCOMPARE(inks.rule, light.ink());
    QCOMPARE(inks.ink, light.ornament());
    const MushafRecolourMap colours = inks.colours();
    QCOMPARE(colours.size(), 9);
    // These keys are the opaque forms of what token resolution writes: #000203 for gold, #000209
    // for the frame ink. Changing a key on one side only would leave that ink unrecoloured.
    QCOMPARE(colours.value(0xFF000203u), QRgb(0xFFB8912F));
    QCOMPARE(colours.value(0xFF000209u), overridden.frameInk());
    QCOMPARE(inks.key().split(QLatin1Char('.')).size(), 9);
    // The paper colour comes first, in hex. Including the dot makes the whole first field match,
    // not just the start of a longer number.
    QVERIFY(inks.key().startsWith(QString::number(light.paper(), 16) + QLatin1Char('.')));
    QVERIFY(sdqFrameInks(light) == sdqFrameInks(light));
    QVERIFY(!(sdqFrameInks(light) == inks));
}

void TestFrameArt::split_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("box");
    // The point of the path's first move decides. The window's edges are exclusive: 600, 600 is
    // inside, but x = 560 or y = 6740 exactly is not.
    QTest::newRow("well inside") << "M600 600L700 600Z" << true;
    QTest::newRow("spaces and a comma") << "M 600 , 600 L700 600Z" << true;
    QTest::newRow("x on the window's edge") << "M560 600L700 600Z" << false;
    QTest::newRow("y on the window's edge") << "M600 6740L700 6740Z" << false;
    QTest::newRow("past the right") << "M4680.5 600Z" << false;
    // Losing the sign would turn this into 600, 600, which is inside.
    QTest::newRow("negative") << "M-600 600Z" << false;
    QTest::newRow("not a move first") << "L600 600Z" << false;
}

void TestFrameArt::split()
{
    QFETCH(QString, path);
    QFETCH(bool, box);
    // The x delimiter is needed because the fill value contains a parenthesis followed by a quote,
    // which would end a plain raw string. The last path lies inside the window but in no group, so
    // it has to stay in the outer part.
    const QString svg = frame(QStringLiteral(R"x(<g fill="var(--mushaf-gold,#B8912F)"><path d="M10 10L20 10Z"/>)x"
                                             R"x(<path d="%1"/></g><path d="M700 700Z"/>)x")
                                  .arg(path));
    const SdqFrameSplit split = splitSdqFrame(svg);
    QCOMPARE(split.box.has_value(), box);
    if (!box) {
        // Without a box the outer part is the input, character for character.
        QCOMPARE(split.outer, svg);
        return;
    }
    // The box leaves its group behind, so the group's fill is written onto the path itself;
    // otherwise it would lose its colour.
    QCOMPARE(*split.box, kHead + QStringLiteral(R"x(<path fill="var(--mushaf-gold,#B8912F)" d="%1"/></svg>)x").arg(path));
    QCOMPARE(split.outer, frame(QStringLiteral(R"x(<g fill="var(--mushaf-gold,#B8912F)"><path d="M10 10L20 10Z"/></g>)x"
                                               R"x(<path d="M700 700Z"/>)x")));
}

void TestFrameArt::splitTakesTheFirstBoxOnly()
{
    // Paths outside fill groups and groups of another form are never taken.
    const QString svg = frame(QStringLiteral(R"x(<path d="M600 600Z"/><g opacity="1"><path d="M610 610Z"/></g>)x"
                                             R"x(<g fill="#abc">)x"
                                             "\n"
                                             R"x(<path d="M20 20Z"/> <path d="M620 620Z" /></g>)x"
                                             R"x(<g fill="#def"><path d="M630 630Z"/></g>)x"));
    // Four paths start inside the window. The one at 600 has no group, the one at 610 is in a
    // group without a fill, 620 is the first that qualifies, and 630 qualifies too late. The path
    // at 20 is passed over, as are the newline and the space between elements.
    const SdqFrameSplit split = splitSdqFrame(svg);
    QVERIFY(split.box);
    QVERIFY(split.box->contains(QLatin1String(R"x(<path fill="#abc" d="M620 620Z" />)x")));
    QVERIFY(!split.outer.contains(QLatin1String("M620 620Z")));
    // The later one stays where it was.
    QVERIFY(split.outer.contains(QLatin1String(R"x(<g fill="#def"><path d="M630 630Z"/></g>)x")));
    QVERIFY(split.outer.contains(QLatin1String(R"x(<path d="M600 600Z"/>)x")));
}

void TestFrameArt::compileLayers()
{
    const QString svg = frame(QStringLiteral(R"x(<g fill="var(--mushaf-gold,#B8912F)"><path d="M10 10L200 10L200 200Z"/></g>)x"
                                             R"x(<g fill="var(--mushaf-frame-ink,#4E683E)"><path d="M600 600L900 600L900 900Z"/></g>)x"));
    const QByteArray compressed = brotliCompress(svg.toUtf8());
    const auto whole = compileSdqFrameLayer(compressed, SdqFramePart::whole);
    const auto outer = compileSdqFrameLayer(compressed, SdqFramePart::outer);
    const auto box = compileSdqFrameLayer(compressed, SdqFramePart::box);
    QVERIFY(whole && outer && box);
    const auto colours = [](const QByteArray& stream) { return decodeVectorPicture(stream)->drawnColours(); };
    // The triangle at 10, 10 is gold and outside the window, the one at 600, 600 is frame ink and
    // inside. So the whole has both key colours and each part has one.
    QCOMPARE(colours(*whole), (std::vector<QRgb>{0xFF000203u, 0xFF000209u}));
    QCOMPARE(colours(*outer), (std::vector<QRgb>{0xFF000203u}));
    QCOMPARE(colours(*box), (std::vector<QRgb>{0xFF000209u}));
    // The box keeps the full page size rather than its own bounds, so it can be laid over the
    // outer part without an offset.
    QCOMPARE(decodeVectorPicture(*box)->size(), QSizeF(5220, 7291));
    // Gzip is taken as well as Brotli; a frame without a box has no parts.
    const QByteArray noBox = gzipCompress(frame(QStringLiteral(R"x(<g fill="#123456"><path d="M10 10Z"/></g>)x")).toUtf8());
    // The only path starts at 10, 10, outside the window. Asking for a part then returns nothing
    // instead of throwing.
    QVERIFY(!compileSdqFrameLayer(noBox, SdqFramePart::outer));
    QVERIFY(!compileSdqFrameLayer(noBox, SdqFramePart::box));
    QVERIFY(compileSdqFrameLayer(noBox, SdqFramePart::whole));
}

void TestFrameArt::badArtFailsItsLayer_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("kind"); // 0 compression, 1 not UTF-8, 2 not SVG
    const QByteArray good = brotliCompress(frame(QStringLiteral(R"x(<g fill="#123"><path d="M1 1Z"/></g>)x")).toUtf8());
    QTest::newRow("truncated") << good.left(good.size() - 4) << 0;
    // More than the 64 MiB a page may inflate to.
    QByteArray bomb = frame(QString()).toUtf8();
    // 65 MiB of spaces is just over the limit and still compresses to very little, so the check
    // has to count the bytes coming out, not those going in.
    bomb.append(QByteArray(65 * 1024 * 1024, ' '));
    QTest::newRow("bomb") << brotliCompress(bomb, 1) << 0;
    // The bytes FF and FE occur nowhere in UTF-8. Decompression succeeds, so the failure belongs
    // to the decoding step.
    QTest::newRow("not UTF-8") << brotliCompress(QByteArray("<svg>\xff\xfe</svg>")) << 1;
    QTest::newRow("not SVG") << brotliCompress(QByteArray("<html></html>")) << 2;
}

void TestFrameArt::badArtFailsItsLayer()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, kind);
    // The exception type names the stage that failed. The clauses are tried in order, so an error
    // type derived from an earlier one would be caught there and fail the comparison.
    try {
        compileSdqFrameLayer(bytes, SdqFramePart::whole);
        QFAIL("compiled");
    } catch (const CompressionError&) {
        QCOMPARE(kind, 0);
    } catch (const SdqFrameArtError&) {
        QCOMPARE(kind, 1);
    } catch (const VectorStreamError&) {
        QCOMPARE(kind, 2);
    }
}

// No application object is created, so the code tested here must work without one.
QTEST_APPLESS_MAIN(TestFrameArt)
#include "tst_frame_art.moc"
