/*
 * Checks how a page's ornamental frame is composed from a placement table, an odd and an even
 * frame drawing and one margin drawing per page, and how the loaded, compiled and decoded pieces
 * are cached. ArtRig feeds SdqFullPageArt small generated drawings through its ports, and compose
 * and composeFails request a picture and wait for its future. The tests then sample rendered
 * pixels at positions worked out from the drawings' coordinates, or read the art's counters to see
 * which work was repeated. The last test uses the default ports on sample assets and is skipped
 * when these are absent.
 */
#include "features/quran/view/widgets/mushaf/mushaf_memory_pressure.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_art.h"

#include "core/assets/asset_bundle.h"
#include "core/compression/compression.h"
#include "core/theme/mushaf_palettes.h"
#include "packages/mushaf_share/frame_art.h"

#include <QtCore/QFile>
#include <QtCore/QPromise>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;

namespace {

const QString kHead = QStringLiteral("<svg xmlns=\"http:/" "/www.w3.org/2000/svg\" viewBox=\"0 0 5220 7291\">");

// A frame of a thick gold ring (its vertical bands 200 units wide) and a text box ring just
// outside the centred body; the even frame is its mirror image (the same here).
QByteArray frameSvg(bool withBox = true)
{
    // The outer outline runs clockwise and the inner one counterclockwise, so SVG's default
    // nonzero fill leaves the middle open. If both ran the same way the gold would cover the whole
    // page and the paper checks would fail.
    QString svg = kHead + QStringLiteral(R"x(<g fill="var(--mushaf-gold,#B8912F)">)x"
                                         R"x(<path d="M10 10L5210 10L5210 7281L10 7281ZM210 210L210 7081L5010 7081L5010 210Z"/></g>)x");
    // The box is one filled rectangle centred across the canvas: (620 + 4600) / 2 = 2610, half of
    // 5220.
    if (withBox)
        svg += QStringLiteral(R"x(<g fill="var(--mushaf-frame-ink,#4E683E)"><path d="M620 860L4600 860L4600 6430L620 6430Z"/></g>)x");
    return (svg + QStringLiteral("</svg>")).toUtf8();
}

QByteArray marginSvg(int page)
{
    // Each page's mark sits 20 units lower than the one before, so no two margin assets hold the
    // same drawing. Page 3 has it at 1060 to 1180 and page 40 at 1800 to 1920, between the box's
    // right edge at 4600 and the gold band at 5010.
    const int y = 1000 + 20 * page;
    return (kHead + QStringLiteral(R"x(<g fill="var(--mushaf-green,#5A964D)"><path d="M4700 %1L4820 %1L4820 %2L4700 %2Z"/></g></svg>)x")
                        .arg(y)
                        .arg(y + 120))
        .toUtf8();
}

// Builds the compressed table for pages 3 to lastPage, all with the same matrix and corners. Even
// pages carry "s":"e"; odd pages leave the side out. Pages 1 and 2 are never listed.
QByteArray placementTable(int lastPage)
{
    QByteArray pages;
    for (int page = 3; page <= lastPage; ++page) {
        if (!pages.isEmpty())
            pages += ',';
        pages += QStringLiteral(R"x("%1":{"m":[1,0,658,0,1,893.5,0,0,1],"c":[828,998,4392,998,4392,6293,828,6293]%2})x")
                     .arg(page)
                     .arg(page % 2 == 0 ? QStringLiteral(R"x(,"s":"e")x") : QString())
                     .toUtf8();
    }
    return brotliCompress("{\"pages\":{" + pages + "}}");
}

// Gives a future that has already finished with an AssetError. Without finish() the waiting side
// would not see the error as the end of the load.
template <class T>
QFuture<T> failed(const QString& why)
{
    QPromise<T> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(AssetError(why)));
    promise.finish();
    return promise.future();
}

// The art over assets in memory; compiles run inline, or wait until released.
struct ArtRig
{
    QHash<QString, QByteArray> assets;
    QStringList reads;
    bool deferCompiles = false;
    int compileCalls = 0;
    // Looked up when a compile runs, not when the rig is built, so a test can put in another
    // compiler after construction.
    std::function<std::optional<QByteArray>(const QByteArray&, SdqFramePart)> compiler = compileSdqFrameLayer;
    QList<std::function<void()>> pending;
    // Declared last so that it is destroyed first: its ports use the members above through the
    // rig's address. For the same reason a rig must stay where it was built.
    std::unique_ptr<SdqFullPageArt> art;

    // With precompiled set, the rig also holds ready outer and box layers for both frames, so that
    // a composition has just its margin left to compile. Without it the layers have to come from
    // the frame drawings.
    explicit ArtRig(bool precompiled = true, int lastPage = 40)
    {
        // The table is captured by value in the port below and so is fixed from here on, unlike
        // the assets, which are looked up at each read.
        const QByteArray placement = placementTable(lastPage);
        for (bool odd : {true, false}) {
            const QByteArray frame = brotliCompress(frameSvg());
            assets.insert(sdqFrameAsset(odd), frame);
            if (precompiled) {
                for (SdqFramePart part : {SdqFramePart::outer, SdqFramePart::box})
                    assets.insert(*sdqPrecompiledFrameAsset(odd, part), gzipCompress(*compileSdqFrameLayer(frame, part)));
            }
        }
        for (int page = 3; page <= lastPage; ++page)
            assets.insert(sdqMarginAsset(page), brotliCompress(marginSvg(page)));
        SdqFullPageArt::Ports ports;
        ports.readPlacement = [placement] { return QtFuture::makeReadyFuture(placement); };
        // The key is logged before the lookup, so reads also lists assets that were not found. A
        // missing key gives a failed future instead of empty bytes.
        ports.readAsset = [this](const QString& key) {
            reads << key;
            const auto it = assets.constFind(key);
            return it == assets.cend() ? failed<QByteArray>(QStringLiteral("asset not found: ") + key)
                                       : QtFuture::makeReadyFuture(*it);
        };
        ports.compile = [this](const QByteArray& compressed, SdqFramePart part) {
            ++compileCalls;
            // QPromise can be moved but not copied, while std::function needs a copyable callable.
            // The shared pointer lets the job be stored in pending and still finish the same
            // promise.
            auto promise = std::make_shared<QPromise<std::optional<QByteArray>>>();
            promise->start();
            auto run = [this, promise, compressed, part] {
                // An exception from the compiler becomes the future's error. If it escaped, the
                // promise would stay unfinished and the art would be left waiting.
                try {
                    promise->addResult(compiler(compressed, part));
                } catch (...) {
                    promise->setException(std::current_exception());
                }
                promise->finish();
            };
            if (deferCompiles)
                pending << run;
            else
                run();
            return promise->future();
        };
        art = std::make_unique<SdqFullPageArt>(ports);
    }
    void release()
    {
        // The list is emptied before the jobs run, because finishing one may lead the art to ask
        // for another compile. With deferCompiles still set, that one joins the new pending list
        // and waits for the next release instead of changing the list being walked.
        const auto runs = std::exchange(pending, {});
        for (const auto& run : runs)
            run();
    }
};

// Requests a page's picture and runs the event loop until it is there, for at most 5 seconds.
// Without a layout it takes the single layout of the page's own side. Null stands for a page
// without art and also for a timeout; a failed composition throws from result(), so expected
// failures go through composeFails.
SdqFramePicture compose(ArtRig& rig, int page, const MushafPalette& palette = MushafPalettes::defaultLight(),
                        std::optional<SdqFrameLayout> layout = std::nullopt)
{
    QFuture<SdqFramePicture> f = rig.art->composite(page, sdqFrameInks(palette), layout.value_or(SdqFrameLayout::of(page % 2 == 1, false)));
    if (!QTest::qWaitFor([&] { return f.isFinished(); }, 5000))
        return nullptr;
    return f.result();
}

// True only when the composition finished with an exception; a timeout counts as false. The layout
// is fixed to the odd side, which suits the odd pages 3 and 9 it is called with.
bool composeFails(ArtRig& rig, int page)
{
    QFuture<SdqFramePicture> f = rig.art->composite(page, sdqFrameInks(MushafPalettes::defaultLight()), SdqFrameLayout::of(true, false));
    if (!QTest::qWaitFor([&] { return f.isFinished(); }, 5000))
        return false;
    // waitForFinished rethrows the exception stored in the future, so no result has to be read.
    try {
        f.waitForFinished();
    } catch (...) {
        return true;
    }
    return false;
}

QImage render(const VectorPicture& picture, int width)
{
    const double s = width / picture.size().width();
    QImage image(width, int(std::ceil(picture.size().height() * s)), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.paint(painter, QRectF(0, 0, width, picture.size().height() * s));
    return image;
}

// Compares channel by channel and ignores alpha. The small default tolerance allows for rounding
// in the painting.
bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
           && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The cache counts below rely on palettes 0, 1 and 2 having different inks, since each must lead
// to decoded pictures of its own.
const MushafPalette& otherPalette(int index)
{
    return MushafPalettes::all().at(index);
}

} // namespace

class TestSdqFullPageArt : public QObject
{
    Q_OBJECT

private slots:
    void noPlacementGivesNone();
    void singleLayoutIsMirrored();
    void spreadLayoutIsCutAtTheSpine();
    void frameWithoutBoxIsDrawnWhole();
    void decodedFramesAcrossPalettes();
    void marginLayersBeyond24Go();
    void memoryPressureDropsDecodedFrames();
    void concurrentRequestsShareOneLoad();
    void failedLoadsAreNotKept();
    void badStreamIsRecompiledOnce();
    void badFrameArtFailsTheComposition_data();
    void badFrameArtFailsTheComposition();
    void warmCompilesBothFrames();
    void freshArtsOverTheSampleAssets();
};

void TestSdqFullPageArt::noPlacementGivesNone()
{
    ArtRig rig;
    QVERIFY(!compose(rig, 1));
    QVERIFY(!compose(rig, 2));
    QVERIFY(!compose(rig, 500));
    // The counter shows that these pages were turned away before any composing began, which the
    // null pictures alone would not prove.
    QCOMPARE(rig.art->counters().compositions, 0);
}

void TestSdqFullPageArt::singleLayoutIsMirrored()
{
    ArtRig rig;
    const SdqFramePicture picture = compose(rig, 3);
    QVERIFY(picture);
    // 5954 is the canvas width of 5220 plus 734 units added on the spine side.
    QCOMPARE(picture->size(), QSizeF(5954, 7291));
    QCOMPARE(rig.art->counters().precompiledReads, 2);
    QCOMPARE(rig.art->counters().compiles, 1); // the margin
    // 458 pixels across put the mirror axis (x 2977 of the picture) on a pixel edge.
    const QImage image = render(*picture, 458);
    // A pixel is 5954 / 458 = 13 units wide. Column 449 covers 5837 to 5850, inside the band
    // printed at 5010 to 5210 and moved right by 734; column 8 covers 104 to 117, inside its
    // mirror image at 10 to 210. Row 300 lies 3900 units down, well below page 3's margin mark.
    const QRgb gold = sdqFrameInks(MushafPalettes::defaultLight()).gold;
    const QRgb paper = MushafPalettes::defaultLight().paper();
    // The fore-edge's band, and its mirror image on the spine side.
    QVERIFY(near(image.pixel(449, 300), gold));
    QVERIFY(near(image.pixel(8, 300), gold));
    // Where the printed spine-side band would have been, the mirror shows paper.
    QVERIFY(near(image.pixel(int((734 + 110) * 458 / 5954.0), 300), paper));
    // Above the text box the two halves mirror each other.
    int compared = 0;
    // The last row tested, 58, ends at 767 units, above the box's top at 860. The box and the
    // margin mark are not mirrored, so rows further down would not match. The wide tolerance is
    // for edge pixels that are only partly covered.
    for (int y = 2; y < 60; y += 7) {
        for (int x = 0; x < 229; x += 3) {
            QVERIFY2(near(image.pixel(x, y), image.pixel(457 - x, y), 24), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            ++compared;
        }
    }
    // Nine rows of 77 columns make 693 comparisons; the check keeps a changed loop from passing
    // with hardly any.
    QVERIFY(compared > 400);
    // The box moved with the text side: 17.5 units toward the spine.
    const QRgb frameInk = sdqFrameInks(MushafPalettes::defaultLight()).frameInk;
    // The point is 1344.5 units across, 8 inside the box's moved left edge, which gives column
    // 103.
    QVERIFY(near(image.pixel(int((620 - 17.5 + 734 + 8) * 458 / 5954.0), 300), frameInk));
}

void TestSdqFullPageArt::spreadLayoutIsCutAtTheSpine()
{
    ArtRig rig;
    const SdqFramePicture odd = compose(rig, 3, MushafPalettes::defaultLight(), SdqFrameLayout::of(true, true));
    const SdqFramePicture even = compose(rig, 4, MushafPalettes::defaultLight(), SdqFrameLayout::of(false, true));
    // 5163.5 is the canvas width of 5220 less the 56.5 units cut off at the spine.
    QCOMPARE(odd->size(), QSizeF(5163.5, 7291));
    QCOMPARE(even->size(), QSizeF(5163.5, 7291));
    const QImage image = render(*odd, 516);
    // x 0 of the picture is the layout's left edge (56.5): the band from 10 to 210 shows from
    // the first column; unmirrored, the fore-edge band on the right.
    QVERIFY(near(image.pixel(1, 300), sdqFrameInks(MushafPalettes::defaultLight()).gold));
    // A pixel is about 10 units here. Layout position 5110, the middle of the right band, is
    // 5053.5 in the picture and falls in column 505.
    QVERIFY(near(image.pixel(int((5110 - 56.5) / 10), 300), sdqFrameInks(MushafPalettes::defaultLight()).gold));
}

void TestSdqFullPageArt::frameWithoutBoxIsDrawnWhole()
{
    // No precompiled layers: the constructor would have made them from the boxed frames, and they
    // would stay in the assets after the frames are replaced below.
    ArtRig rig(false);
    for (bool odd : {true, false})
        rig.assets.insert(sdqFrameAsset(odd), brotliCompress(frameSvg(false)));
    const SdqFramePicture picture = compose(rig, 3);
    QVERIFY(picture);
    QCOMPARE(rig.art->decodedFrames(), 1);
    QVERIFY(rig.art->holdsCompiled(SdqFullPageArt::layerKey(sdqFrameAsset(true), SdqFramePart::whole)));
    QCOMPARE(rig.art->counters().precompiledReads, 0);
    // Unmirrored: the spine-side band is the printed one, moved by the shift.
    const QImage image = render(*picture, 458);
    // The band printed at 10 to 210 now lies at 726.5 to 926.5, and the sampled middle, 826.5,
    // falls in column 63. Column 8 shows paper because a frame drawn whole gets no mirrored band
    // there.
    QVERIFY(near(image.pixel(int((734 + 110 - 17.5) * 458 / 5954.0), 300), sdqFrameInks(MushafPalettes::defaultLight()).gold));
    QVERIFY(near(image.pixel(8, 300), MushafPalettes::defaultLight().paper()));
}

void TestSdqFullPageArt::decodedFramesAcrossPalettes()
{
    ArtRig rig;
    QVERIFY(compose(rig, 3, otherPalette(0)));
    QVERIFY(compose(rig, 3, otherPalette(1)));
    // Two palettes: two decoded outer and two decoded box pictures.
    QCOMPARE(rig.art->decodedFrames(), 4);
    QCOMPARE(rig.art->counters().frameDecodes, 4);
    QVERIFY(compose(rig, 4, otherPalette(0)));
    QVERIFY(compose(rig, 4, otherPalette(1)));
    QCOMPARE(rig.art->decodedFrames(), 8);
    // The same page again decodes nothing.
    QVERIFY(compose(rig, 5, otherPalette(0)));
    QCOMPARE(rig.art->counters().frameDecodes, 8);
    // A ninth (and tenth) decoded frame disposes the oldest ones.
    QVERIFY(compose(rig, 3, otherPalette(2)));
    QCOMPARE(rig.art->decodedFrames(), 8);
    QCOMPARE(rig.art->counters().frameDecodes, 10);
    QVERIFY(compose(rig, 4, otherPalette(0)));
    QCOMPARE(rig.art->counters().frameDecodes, 10); // still there
    // This tells eviction by last use from eviction by age of decoding. By age, the pair of
    // palette 0 would have gone instead, and this call would decode nothing.
    QVERIFY(compose(rig, 3, otherPalette(1)));
    QCOMPARE(rig.art->counters().frameDecodes, 12); // was the oldest
}

void TestSdqFullPageArt::marginLayersBeyond24Go()
{
    ArtRig rig;
    // Pages 3 to 27 are 25 margins, one more than the 24 that are kept, so just page 3's is
    // dropped. The four frame layers are held apart from that limit.
    for (int page = 3; page <= 27; ++page)
        QVERIFY(compose(rig, page));
    const auto margin = [](int page) { return SdqFullPageArt::layerKey(sdqMarginAsset(page), SdqFramePart::whole); };
    QVERIFY(!rig.art->holdsCompiled(margin(3)));
    QVERIFY(rig.art->holdsCompiled(margin(4)));
    QVERIFY(rig.art->holdsCompiled(margin(27)));
    for (bool odd : {true, false}) {
        for (SdqFramePart part : {SdqFramePart::outer, SdqFramePart::box})
            QVERIFY(rig.art->holdsCompiled(SdqFullPageArt::layerKey(sdqFrameAsset(odd), part)));
    }
    QCOMPARE(rig.art->compiledLayers(), 24 + 4);
}

void TestSdqFullPageArt::memoryPressureDropsDecodedFrames()
{
    ArtRig rig;
    QVERIFY(compose(rig, 3));
    QCOMPARE(rig.art->decodedFrames(), 2);
    // The signal goes through the shared instance, not through the rig; the art has to be
    // listening to it by itself.
    MushafMemoryPressure::instance()->simulate();
    QCOMPARE(rig.art->decodedFrames(), 0);
    // Taken after the drop, so the differences below show what the next composition costs: two
    // decodes from the compiled layers still held, with no new read or compile. The two dropped
    // pictures count as one eviction.
    const SdqFullPageArt::Counters before = rig.art->counters();
    QVERIFY(compose(rig, 3));
    QCOMPARE(rig.art->counters().frameDecodes, before.frameDecodes + 2);
    QCOMPARE(rig.art->counters().compiles, before.compiles);
    QCOMPARE(rig.art->counters().precompiledReads, before.precompiledReads);
    QCOMPARE(rig.art->counters().evictions, 1);
}

void TestSdqFullPageArt::concurrentRequestsShareOneLoad()
{
    ArtRig rig;
    // The frame layers are precompiled, so the margin is the one compile that can be held back.
    // The second request, for another layout, therefore arrives while the first is still waiting.
    rig.deferCompiles = true;
    const SdqFrameInks inks = sdqFrameInks(MushafPalettes::defaultLight());
    QFuture<SdqFramePicture> a = rig.art->composite(5, inks, SdqFrameLayout::of(true, false));
    QFuture<SdqFramePicture> b = rig.art->composite(5, inks, SdqFrameLayout::of(true, true));
    QTRY_COMPARE(rig.pending.size(), 1); // one compile of the page's margin for both
    QCOMPARE(rig.compileCalls, 1);
    QVERIFY(!a.isFinished() && !b.isFinished());
    rig.release();
    QTRY_VERIFY(a.isFinished() && b.isFinished());
    QVERIFY(a.result() && b.result());
    QCOMPARE(a.result()->size().width(), 5954.0);
    QCOMPARE(b.result()->size().width(), 5163.5);
    QCOMPARE(rig.compileCalls, 1);
}

void TestSdqFullPageArt::failedLoadsAreNotKept()
{
    ArtRig rig;
    const QByteArray margin = rig.assets.take(sdqMarginAsset(9));
    // The error must not be remembered for the page: once the asset is back, the next request has
    // to read it again.
    QVERIFY(composeFails(rig, 9));
    rig.assets.insert(sdqMarginAsset(9), margin);
    QVERIFY(compose(rig, 9));
}

void TestSdqFullPageArt::badStreamIsRecompiledOnce()
{
    // The bad stream is put in before the first request, since a layer that has been read once
    // would be served from memory.
    ArtRig rig;
    // A precompiled outer stream that inflates but does not decode.
    rig.assets.insert(*sdqPrecompiledFrameAsset(true, SdqFramePart::outer), gzipCompress("not a stream"));
    QVERIFY(compose(rig, 3));
    QCOMPARE(rig.art->counters().compiles, 2); // the margin, and the outer part afresh
    // Once: a recompile that does not decode either fails the composition.
    ArtRig worse;
    worse.assets.insert(*sdqPrecompiledFrameAsset(true, SdqFramePart::outer), gzipCompress("not a stream"));
    worse.compiler = [](const QByteArray& compressed, SdqFramePart part) -> std::optional<QByteArray> {
        // Only the outer part stays bad, so the margin still compiles. The count of 2 is then the
        // margin and a single retry of the outer part.
        if (part == SdqFramePart::outer)
            return QByteArray("still not a stream");
        return compileSdqFrameLayer(compressed, part);
    };
    QVERIFY(composeFails(worse, 3));
    QCOMPARE(worse.art->counters().compiles, 2);
}

void TestSdqFullPageArt::badFrameArtFailsTheComposition_data()
{
    QTest::addColumn<QByteArray>("frame");
    const QByteArray good = brotliCompress(frameSvg());
    QTest::newRow("truncated") << good.left(good.size() / 2);
    // The drawing in front is intact and only spaces follow it, so the unpacked size alone has to
    // make this frame fail.
    QByteArray bomb = frameSvg();
    bomb.append(QByteArray(65 * 1024 * 1024, ' '));
    QTest::newRow("Brotli bomb") << brotliCompress(bomb, 1);
}

void TestSdqFullPageArt::badFrameArtFailsTheComposition()
{
    QFETCH(QByteArray, frame);
    // With precompiled layers present the broken drawing would not be needed, and the composition
    // would succeed.
    ArtRig rig(false);
    rig.compiler = compileSdqFrameLayer;
    rig.assets.insert(sdqFrameAsset(true), frame);
    QVERIFY(composeFails(rig, 3));
    // The other side is not touched.
    QVERIFY(compose(rig, 4));
}

void TestSdqFullPageArt::warmCompilesBothFrames()
{
    ArtRig rig(false);
    QFuture<void> warm = rig.art->warm();
    QTRY_VERIFY(warm.isFinished());
    // Attempts to read precompiled layers are in the log too, so the list is narrowed to the frame
    // drawings. Each is read twice, once for its outer part and once for its box, with the odd
    // side first.
    QStringList frames;
    for (const QString& key : std::as_const(rig.reads)) {
        if (key.endsWith(QLatin1String(".svg.br")))
            frames << key;
    }
    QCOMPARE(frames, (QStringList{sdqFrameAsset(true), sdqFrameAsset(true), sdqFrameAsset(false), sdqFrameAsset(false)}));
    QCOMPARE(rig.art->compiledLayers(), 4);
    QCOMPARE(rig.art->counters().compiles, 4);
    // A composition after the warm-up compiles only its margin.
    QVERIFY(compose(rig, 3));
    QCOMPARE(rig.art->counters().compiles, 5);
    // A warm-up with no frame art at all ends quietly.
    ArtRig bare(false);
    // Every asset read fails now, and the warm-up must still finish instead of leaving its caller
    // waiting.
    bare.assets.clear();
    QFuture<void> quiet = bare.art->warm();
    QTRY_VERIFY(quiet.isFinished());
}

void TestSdqFullPageArt::freshArtsOverTheSampleAssets()
{
    const QString dir = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR");
    if (dir.isEmpty() || !QFile::exists(dir + QLatin1Char('/') + sdqFrameAsset(true)))
        QSKIP("sample assets not built");
    qputenv("SQ_ASSET_DIR", dir.toUtf8());
    // The app's own readers and compile worker; each art is gone after its composition.
    for (int round = 0; round < 4; ++round) {
        SdqFullPageArt art;
        // Pages 50 to 53 go through all four layouts: single even, single odd, spread even and
        // spread odd.
        QFuture<SdqFramePicture> f = art.composite(50 + round, sdqFrameInks(MushafPalettes::defaultLight()),
                                                   SdqFrameLayout::of(round % 2 == 1, round > 1));
        QTRY_VERIFY_WITH_TIMEOUT(f.isFinished(), 20000);
        QVERIFY(f.result());
        QCOMPARE(art.counters().precompiledReads, 2);
    }
    qunsetenv("SQ_ASSET_DIR");
}

// The test needs a GUI application for painting and an event loop for the futures. The class is
// declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestSdqFullPageArt)
#include "tst_sdq_full_page_art.moc"
