// The printed painters drawn into images: a word whose marks rise above its line is drawn
// above its box (not cut), the left-out contours stay out, the roundel's pieces and digits take
// their three colours, each painter asks to repaint only on the inputs it draws from, and a
// word's outline is cut once and kept within the store's bound.

#include "data/mushaf_words/format/mushaf_word_format.h"
#include "features/quran/printed/views/printed_row_geometry.h"
#include "features/quran/printed/views/printed_word_item.h"
#include "features/quran/printed/views/printed_word_paths.h"
#include "packages/mushaf_share/path_data.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QTest>

using namespace sq;

namespace {

constexpr double kPainterSide = 1000;

struct PainterInk
{
    QRect box; // page units
    int line = 0;
    int ayah = 0;
};

std::shared_ptr<MushafPageInkMap> painterInkMap(const QList<PainterInk>& ink)
{
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = 10;
    map->canvas = QSizeF(kPainterSide, kPainterSide);
    map->linePitch = 0.2;
    map->lineCentres = {0.45, 0.8};
    map->ayahKeys = {QStringLiteral("2:5")};
    for (const PainterInk& i : ink)
        map->pathData += QStringLiteral("M%1 %2H%3V%4H%1Z")
                             .arg(i.box.left())
                             .arg(i.box.top())
                             .arg(i.box.left() + i.box.width())
                             .arg(i.box.top() + i.box.height());
    const QList<MushafSubpath> parts = splitContours(map->pathData);
    for (int n = 0; n < parts.size(); ++n) {
        const MushafSubpath& s = parts[n];
        map->contours.append({{s.left / kPainterSide, s.top / kPainterSide, s.right / kPainterSide,
                               s.bottom / kPainterSide},
                              MushafInkKind::ayah, ink[n].line, ink[n].ayah, int(s.start), int(s.end), s.startX,
                              s.startY, s.relative});
    }
    return map;
}

// Word 1 of 2:5: letters 400..500 down to the baseline 500, a mark rising to 200.
MushafWordIndexPtr markedWord()
{
    const auto map = painterInkMap({{QRect(400, 400, 100, 100)}, {QRect(420, 200, 30, 50)}});
    MushafWordAssetContent content;
    content.pages = {{map->page, mushafInkFingerprint(*map), {{2, 5, 1, 5, 1}}, {1, 1}, {}}};
    const MushafPageWordsPtr words = MushafWordAsset::parse(encodeMushafWordAsset(content))->page(map->page);
    return MushafWordIndex::join(words, map);
}

int inkedPixels(const QImage& image, const QRect& area)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) > 128)
                ++count;
    return count;
}


// Whether two images differ nowhere by more than 8 in a channel.
bool alike(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (qAbs(qRed(p) - qRed(q)) > 8 || qAbs(qGreen(p) - qGreen(q)) > 8 || qAbs(qBlue(p) - qBlue(q)) > 8 ||
                qAbs(qAlpha(p) - qAlpha(q)) > 8)
                return false;
        }
    return true;
}

} // namespace

class TestPrintedPainters : public QObject
{
    Q_OBJECT

private slots:
    void markAboveTheLineIsDrawnAboveTheBox()
    {
        const MushafWordIndexPtr index = markedWord();
        QVERIFY(index);
        const double size = 60;
        PrintedWordItem::Inputs in;
        in.index = index;
        in.word = 0;
        in.base = 0.5;
        in.baselineAt = printed::baselineAtFor(kPainterSide);
        in.scale = printed::rowScale(size);
        in.colour = Qt::black;
        const double bleed = size;
        const double boxWidth = index->boundsOf(0).width() * kPainterSide * in.scale;
        QImage image(int(boxWidth + 2 * bleed), int(3 * size), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PrintedWordItem::paintWord(painter, in, QPointF(bleed, bleed));
        painter.end();
        // The mark sits (500 − 200) × s above the baseline, which is 0.64 × size down the box.
        const int boxTop = int(bleed);
        QVERIFY(inkedPixels(image, QRect(0, 0, image.width(), boxTop - 1)) > 0);
        // The letters end on the baseline.
        const int baseline = int(bleed + 0.64 * size);
        QVERIFY(inkedPixels(image, QRect(0, baseline - 3, image.width(), 2)) > 0);
        QCOMPARE(inkedPixels(image, QRect(0, baseline + 2, image.width(), image.height() - baseline - 2)), 0);
    }

    void leftOutContoursAreNotDrawn()
    {
        const MushafWordIndexPtr index = markedWord();
        PrintedWordItem::Inputs in;
        in.index = index;
        in.word = 0;
        in.base = 0.5;
        in.baselineAt = printed::baselineAtFor(kPainterSide);
        in.scale = printed::rowScale(60);
        const QRectF all = PrintedWordItem::wordPath(in).boundingRect();
        in.skip = {1};
        const QRectF letters = PrintedWordItem::wordPath(in).boundingRect();
        QVERIFY(all.top() < 0);
        QVERIFY(letters.top() > all.top());
        QVERIFY(qAbs(letters.bottom() - 0.64 * 60) < 1e-6);
    }

    void wordRepaintsOnlyOnItsInputs()
    {
        PrintedWordItem::Inputs a;
        a.index = markedWord();
        a.word = 0;
        a.scale = 0.1;
        a.colour = Qt::black;
        PrintedWordItem::Inputs b = a;
        QVERIFY(!PrintedWordItem::shouldRepaint(a, b));
        b.skip = {7};
        QVERIFY(PrintedWordItem::shouldRepaint(a, b));
        b = a;
        b.index = markedWord(); // an equal index, another object
        QVERIFY(PrintedWordItem::shouldRepaint(a, b));
        b = a;
        b.base = 0.3;
        QVERIFY(PrintedWordItem::shouldRepaint(a, b));
    }

    // The outlines the painters fill are cut from the page once per word, size and left-out
    // contours, wherever the word is placed, and the store lets the least recently used go.
    void wordOutlinesAreKept_data()
    {
        QTest::addColumn<QList<double>>("scales");
        QTest::addColumn<QList<double>>("bases");
        QTest::addColumn<QList<int>>("skips");
        QTest::addColumn<int>("builds");
        QTest::newRow("one word painted twice") << QList<double>{0.1, 0.1} << QList<double>{0.5, 0.5} << QList<int>{0, 0} << 1;
        QTest::newRow("placed elsewhere") << QList<double>{0.1, 0.1} << QList<double>{0.5, 0.3} << QList<int>{0, 0} << 1;
        QTest::newRow("another size") << QList<double>{0.1, 0.2, 0.1} << QList<double>{0.5, 0.5, 0.5} << QList<int>{0, 0, 0} << 2;
        QTest::newRow("its mark left out") << QList<double>{0.1, 0.1, 0.1} << QList<double>{0.5, 0.5, 0.5} << QList<int>{0, 1, 1} << 2;
    }
    void wordOutlinesAreKept()
    {
        QFETCH(QList<double>, scales);
        QFETCH(QList<double>, bases);
        QFETCH(QList<int>, skips);
        QFETCH(int, builds);
        PrintedWordPaths::shared().clear();
        const MushafWordIndexPtr index = markedWord();
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        QImage alone = image;
        for (int i = 0; i < scales.size(); ++i) {
            PrintedWordItem::Inputs in;
            in.index = index;
            in.word = 0;
            in.base = bases[i];
            in.baselineAt = printed::baselineAtFor(kPainterSide);
            in.scale = scales[i];
            in.colour = Qt::black;
            if (skips[i])
                in.skip = {1};
            image.fill(Qt::transparent);
            QPainter painter(&image);
            PrintedWordItem::paintWord(painter, in, QPointF(50, 50));
            painter.end();
            // What is filled is the outline cut for this very place.
            alone.fill(Qt::transparent);
            QPainter direct(&alone);
            direct.setRenderHint(QPainter::Antialiasing);
            direct.translate(50, 50);
            direct.fillPath(PrintedWordItem::wordPath(in), in.colour);
            direct.end();
            // (Alike but for rounding at the edges: the kept outline is moved, not cut there.)
            QVERIFY(alike(image, alone));
            QVERIFY(inkedPixels(image, image.rect()) > 0);
        }
        QCOMPARE(PrintedWordPaths::shared().stats().builds, qsizetype(builds));
        QCOMPARE(PrintedWordPaths::shared().stats().reuses, qsizetype(scales.size() - builds));
    }

    void wordOutlinesStayWithinTheirBound()
    {
        const MushafWordIndexPtr index = markedWord();
        const qsizetype oneWord = index->pathForWords({0}, QRectF(0, 0, 100, 100)).elementCount();
        PrintedWordPaths paths(3 * oneWord);
        for (int size = 1; size <= 5; ++size)
            paths.path(index, 0, QSizeF(100 * size, 100 * size));
        QCOMPARE(paths.stats().paths, 3);
        QVERIFY(paths.stats().elements <= 3 * oneWord);
        // The last three sizes are held, the first two are cut again.
        paths.path(index, 0, QSizeF(500, 500));
        QCOMPARE(paths.stats().builds, 5);
        paths.path(index, 0, QSizeF(100, 100));
        QCOMPARE(paths.stats().builds, 6);
        // A word the index lacks has no outline.
        QVERIFY(paths.path(index, 7, QSizeF(100, 100)).isEmpty());
        QVERIFY(paths.path(nullptr, 0, QSizeF(100, 100)).isEmpty());
    }

    // Outlines cut ahead on the store's worker are then given without being cut again; one
    // already held is not cut twice.
    void wordOutlinesCutAheadAreReused()
    {
        const MushafWordIndexPtr index = markedWord();
        PrintedWordPaths paths(1'000'000);
        paths.path(index, 0, QSizeF(100, 100));
        paths.prepare({{index, 0, QSizeF(100, 100), {}}, {index, 0, QSizeF(200, 200), {}}, {index, 0, QSizeF(200, 200), {1}}});
        paths.waitForPrepared();
        QCOMPARE(paths.stats().prepared, 2);
        const QPainterPath ahead = paths.path(index, 0, QSizeF(200, 200), {1});
        QCOMPARE(paths.stats().builds, 1);
        QCOMPARE(paths.stats().reuses, 1);
        QCOMPARE(ahead.boundingRect(), index->pathForWords({0}, QRectF(0, 0, 200, 200), {1}).boundingRect());
    }

    // A word filled ahead on the store's worker for where it will be painted is copied there,
    // looking as its direct fill would; one painted anywhere else is filled as before.
    // A painter and the worker asking for the same outlines at once (one from the first, the
    // other from the last) cut each of them once: the one that comes second waits or leaves it.
    void anOutlineIsCutOnceWhenPainterAndWorkerMeet()
    {
        const MushafWordIndexPtr index = markedWord();
        constexpr int kWords = 60;
        for (int round = 0; round < 20; ++round) {
            PrintedWordPaths paths(1'000'000);
            QList<PrintedWordPaths::Request> requests;
            for (int i = 0; i < kWords; ++i)
                requests.append({index, 0, QSizeF(500 + i, 700 + i)});
            paths.prepare(requests);
            for (const PrintedWordPaths::Request& r : requests)
                QVERIFY(!paths.path(index, 0, r.page).isEmpty());
            paths.waitForPrepared();
            const PrintedWordPaths::Stats stats = paths.stats();
            QCOMPARE(stats.builds + stats.prepared, kWords);
            QCOMPARE(stats.paths, kWords);
        }
    }

    void wordFillsMadeAheadAreCopied_data()
    {
        QTest::addColumn<QPointF>("origin");
        QTest::addColumn<double>("deviceScale");
        QTest::addColumn<QPointF>("paintedAt");
        QTest::addColumn<bool>("copied");
        QTest::newRow("whole pixels") << QPointF(50, 50) << 1.0 << QPointF(50, 50) << true;
        QTest::newRow("fractions of a pixel") << QPointF(50.37, 49.81) << 1.0 << QPointF(50.37, 49.81) << true;
        QTest::newRow("two device pixels a unit") << QPointF(50.25, 50.5) << 2.0 << QPointF(50.25, 50.5) << true;
        QTest::newRow("painted a fraction away") << QPointF(50, 50) << 1.0 << QPointF(50.5, 50) << false;
        QTest::newRow("painted at another scale") << QPointF(50, 50) << 2.0 << QPointF(50, 50) << false;
    }
    void wordFillsMadeAheadAreCopied()
    {
        QFETCH(QPointF, origin);
        QFETCH(double, deviceScale);
        QFETCH(QPointF, paintedAt);
        QFETCH(bool, copied);
        PrintedWordPaths::shared().clear();
        PrintedWordItem::Inputs in;
        in.index = markedWord();
        in.word = 0;
        in.base = 0.5;
        in.baselineAt = printed::baselineAtFor(kPainterSide);
        in.scale = 0.13;
        in.colour = QColor(0x3F, 0x7F, 0xB0);
        PrintedWordItem::prepareWords({in}, {origin}, deviceScale);
        PrintedWordPaths::shared().waitForPrepared();
        QCOMPARE(PrintedWordPaths::shared().stats().fills, 1);
        // Painted as the painted items paint: their pictures are the device's pixels.
        const double paintScale = copied ? deviceScale : 1.0;
        QImage image(int(200 * paintScale), int(200 * paintScale), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QImage alone = image;
        QPainter painter(&image);
        painter.scale(paintScale, paintScale);
        PrintedWordItem::paintWord(painter, in, paintedAt);
        painter.end();
        QCOMPARE(PrintedWordPaths::shared().stats().fillsGiven, copied ? 1 : 0);
        QPainter direct(&alone);
        direct.scale(paintScale, paintScale);
        direct.setRenderHint(QPainter::Antialiasing);
        direct.translate(paintedAt);
        direct.fillPath(PrintedWordItem::wordPath(in), in.colour);
        direct.end();
        QVERIFY(alike(image, alone));
        int coloured = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                coloured += image.pixel(x, y) == in.colour.rgb() ? 1 : 0;
        QVERIFY(coloured > 20);
    }

    void roundelTakesItsThreeColours()
    {
        auto map = painterInkMap({{QRect(120, 420, 40, 40)}});
        map->roundelPathData = QStringLiteral("M100 400H200V500H100Z");
        const QList<MushafSubpath> parts = splitContours(map->roundelPathData);
        MushafRoundelPiece gold;
        gold.contour = {{0.1, 0.4, 0.2, 0.5}, MushafInkKind::other, -1, 0, int(parts[0].start), int(parts[0].end),
                        parts[0].startX, parts[0].startY, parts[0].relative};
        gold.gold = true;
        map->roundelPieces = {gold};
        PrintedRoundelItem::Inputs in;
        in.map = map;
        in.ayah = 0;
        in.left = 0.1;
        in.base = 0.5;
        in.baselineAt = printed::baselineAtFor(kPainterSide);
        in.scale = 0.4;
        in.gold = Qt::red;
        in.pieces = Qt::green;
        in.digits = Qt::blue;
        QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PrintedRoundelItem::paintRoundel(painter, in, QPointF(0, 0));
        painter.end();
        // The page is mapped 0.1 of its width to the left and (0.5 − 0.22592) of its height up.
        const double pageTop = (in.baselineAt - in.base) * kPainterSide * in.scale;
        const QPoint goldPoint(2, int(pageTop + 450 * 0.4));
        const QPoint digitPoint(int((140 - 100) * 0.4), int(pageTop + 440 * 0.4));
        QCOMPARE(QColor(image.pixel(goldPoint)), QColor(Qt::red));
        QCOMPARE(QColor(image.pixel(digitPoint)), QColor(Qt::blue));
        // Without digit contours: only the pieces.
        auto bare = std::make_shared<MushafPageInkMap>(*map);
        bare->contours.clear();
        in.map = bare;
        image.fill(Qt::transparent);
        QPainter again(&image);
        PrintedRoundelItem::paintRoundel(again, in, QPointF(0, 0));
        again.end();
        QCOMPARE(QColor(image.pixel(digitPoint)), QColor(Qt::red));
    }
};

QTEST_MAIN(TestPrintedPainters)
#include "tst_printed_painters.moc"
