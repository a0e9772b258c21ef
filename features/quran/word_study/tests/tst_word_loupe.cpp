// The word loupe's geometry and tap picking, and the word report sheet's rules, over a small
// page: three words on the first line (the rightmost a closed loop with a dot above), a bit of
// ink that belongs to no word between the second and third, one word alone on the second line
// and one at the page's right edge on the third.

#include "core/platform/haptics.h"
#include "data/mushaf_words/format/mushaf_word_format.h"
#include "features/quran/word_study/word_loupe_geometry.h"
#include "features/quran/word_study/word_report_sheet_state.h"
#include "packages/mushaf_share/path_data.h"

#include <QtTest/QtTest>

#include <cmath>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

struct LoupeInk
{
    QRect box; // page-art units of a 1000 × 1000 page
    int line = 0;
    quint16 owner = 0;
};

// Contours: 0 the loop's outside, 1 its hole, 2 its dot (a star contour), 3 the middle word,
// 4 the left word, 5 ownerless ink, 6 the second line's word, 7 the right-edge word.
QList<LoupeInk> loupePageInk()
{
    return {
        {QRect(700, 170, 80, 60), 0, 1},
        {QRect(720, 185, 40, 30), 0, 1},
        {QRect(735, 150, 10, 10), 0, quint16(kMushafOwnerStar | 1)},
        {QRect(560, 175, 80, 50), 0, 2},
        {QRect(420, 175, 80, 50), 0, 3},
        {QRect(510, 190, 20, 20), 0, kMushafOwnerNone},
        {QRect(560, 260, 80, 60), 1, 4},
        {QRect(900, 375, 100, 50), 2, 5},
    };
}

MushafWordIndexPtr loupeIndex(const QList<LoupeInk>& ink, int words, QList<double> centres, double pitch)
{
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = 3;
    map->canvas = QSizeF(1000, 1000);
    map->linePitch = pitch;
    map->lineCentres = centres;
    map->ayahKeys = {QStringLiteral("1:1")};
    for (const LoupeInk& piece : ink) {
        const QRect& b = piece.box;
        map->pathData += QStringLiteral("M%1 %2H%3V%4H%1Z")
                             .arg(b.left())
                             .arg(b.top())
                             .arg(b.left() + b.width())
                             .arg(b.top() + b.height());
    }
    MushafWordPageEntry page;
    page.page = 3;
    for (int w = 1; w <= words; ++w)
        page.words.append({1, 1, w, 1, w});
    const QList<MushafSubpath> parts = splitContours(map->pathData);
    for (int n = 0; n < parts.size(); ++n) {
        const MushafSubpath& s = parts[n];
        map->contours.append({{s.left / 1000, s.top / 1000, s.right / 1000, s.bottom / 1000}, MushafInkKind::ayah,
                              ink[n].line, 0, int(s.start), int(s.end), s.startX, s.startY, s.relative});
        page.owners.append(ink[n].owner);
    }
    page.inkFingerprint = mushafInkFingerprint(*map);
    MushafWordAssetContent content;
    content.pages = {page};
    return MushafWordIndex::join(MushafWordAsset::parse(encodeMushafWordAsset(content))->page(3), map);
}

MushafWordIndexPtr loupePage()
{
    return loupeIndex(loupePageInk(), 5, {0.2, 0.3, 0.4}, 0.1);
}

// A page point (art units) in the loupe's pixels.
QPointF loupePoint(const WordLoupeGeometry& g, QSizeF size, double x, double y)
{
    const QRectF p = g.pageRectIn(size);
    return {p.left() + x / 1000 * p.width(), p.top() + y / 1000 * p.height()};
}

double loupePixelsPerUnit(const WordLoupeGeometry& g, QSizeF size)
{
    return g.pageRectIn(size).width() / 1000;
}

} // namespace

class TestWordLoupe : public QObject
{
    Q_OBJECT

private slots:
    void cropsAWordWithItsNeighbours_data();
    void cropsAWordWithItsNeighbours();
    void keepsEverySizeFiniteWithoutInkOrLineHeight_data();
    void keepsEverySizeFiniteWithoutInkOrLineHeight();
    void clampsTheHeight_data();
    void clampsTheHeight();
    void mapsThePageWithTheCropCentred();
    void makesOnePathPerContourInInkOrder();
    void picksTheContourATapPointsAt_data();
    void picksTheContourATapPointsAt();
    void ringsTheWholeWordOnlyForOwnedContours_data();
    void ringsTheWholeWordOnlyForOwnedContours();
    void sizesTheSheet_data();
    void sizesTheSheet();
    void opensAtTheLoupesHeight();
    void keepsOrClearsThePickAsTheChoiceMoves();
    void unpicksASecondTapAndSendsWithoutAPick();
    void newParametersMakeANewGeometry();
    void hintsEachState_data();
    void hintsEachState();
    void breaksTheHeaderOnNarrowScreens();
};

void TestWordLoupe::cropsAWordWithItsNeighbours_data()
{
    QTest::addColumn<int>("word");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QRectF>("crop"); // left, top, width, height
    QTest::addColumn<QList<int>>("contours");
    // The line's three words, from the left word's left edge to the loop's right, 1.1 line
    // heights about the line centre and 0.12 more above and below.
    QTest::newRow("between two words") << 1 << 0 << 2 << QRectF(0.406, 0.133, 0.388, 0.134)
                                       << QList<int>{0, 1, 2, 3, 4, 5, 6};
    QTest::newRow("rightmost word") << 0 << -1 << 1 << QRectF(0.546, 0.133, 0.248, 0.134)
                                    << QList<int>{0, 1, 2, 3, 6};
    // Alone on its line: widened to 0.24 about its centre.
    QTest::newRow("alone on its line") << 3 << -1 << -1 << QRectF(0.48, 0.233, 0.24, 0.134)
                                       << QList<int>{6};
    // At the right edge: the crop stops at the page's edge.
    QTest::newRow("at the right edge") << 4 << -1 << -1 << QRectF(0.83, 0.333, 0.17, 0.134) << QList<int>{7};
}

void TestWordLoupe::cropsAWordWithItsNeighbours()
{
    QFETCH(int, word);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QRectF, crop);
    QFETCH(QList<int>, contours);
    const WordLoupeGeometry g(loupePage(), word);
    QCOMPARE(g.before().value_or(-1), before);
    QCOMPARE(g.after().value_or(-1), after);
    const MushafInkRect c = g.crop();
    QVERIFY2(std::abs(c.left - crop.left()) < 1e-9 && std::abs(c.top - crop.top()) < 1e-9
                 && std::abs(c.width() - crop.width()) < 1e-9 && std::abs(c.height() - crop.height()) < 1e-9,
             qPrintable(QStringLiteral("crop %1 %2 %3 %4").arg(c.left).arg(c.top).arg(c.width()).arg(c.height())));
    QVERIFY(std::abs(g.aspect() - crop.width() / crop.height()) < 1e-9);
    QCOMPARE(g.contours(), contours);
}

void TestWordLoupe::keepsEverySizeFiniteWithoutInkOrLineHeight_data()
{
    QTest::addColumn<QList<double>>("centres");
    QTest::addColumn<double>("pitch");
    QTest::addColumn<double>("height"); // of the crop, 1.34 of the pitch used
    // No measured line height: the gap between line centres stands in; without lines a small
    // share of the page does.
    QTest::newRow("line centres only") << QList<double>{0.2, 0.3, 0.4} << 0.0 << 0.134;
    QTest::newRow("no lines at all") << QList<double>{} << 0.0 << 1.34 * 0.05;
    QTest::newRow("measured") << QList<double>{0.2} << 0.1 << 0.134;
}

void TestWordLoupe::keepsEverySizeFiniteWithoutInkOrLineHeight()
{
    QFETCH(QList<double>, centres);
    QFETCH(double, pitch);
    QFETCH(double, height);
    // The page's last word has no contour of its own.
    QList<LoupeInk> ink = {{QRect(560, 175, 80, 50), 0, 1}};
    const MushafWordIndexPtr index = loupeIndex(ink, 2, centres, pitch);
    QVERIFY(index);
    const WordLoupeGeometry g(index, 1);
    QVERIFY2(g.crop().height() > 0, "the crop has a height");
    // Across the word's line, or the page's middle without lines.
    const double y = centres.isEmpty() ? 0.5 : 0.2;
    QVERIFY2(std::abs(g.crop().height() - height) < 1e-9, qPrintable(QString::number(g.crop().height())));
    QVERIFY(g.crop().top <= y && g.crop().bottom >= y);
    QVERIFY(std::isfinite(g.aspect()) && g.aspect() > 0);
    const double h = g.heightFor(360);
    QVERIFY(h >= 116 && h <= 196);
    const QRectF rect = g.pageRectIn(QSizeF(360, h));
    QVERIFY(std::isfinite(rect.left()) && std::isfinite(rect.top()) && std::isfinite(rect.width()) && rect.width() > 0);
    const QRectF none = g.pageRectIn(QSizeF());
    QVERIFY(std::isfinite(none.left()) && std::isfinite(none.top()));
    QCOMPARE(none.size(), QSizeF(0, 0));
    QVERIFY(g.pathsIn(QSizeF()).size() == size_t(g.contours().size()));
}

void TestWordLoupe::clampsTheHeight_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("aspect");
    QTest::addColumn<double>("height");
    QTest::newRow("aspect 4 at 360: 90 clamped up") << 360.0 << 4.0 << 116.0;
    QTest::newRow("aspect 1.5 at 400: 266.7 clamped down") << 400.0 << 1.5 << 196.0;
    QTest::newRow("within the range") << 450.0 << 3.0 << 150.0;
}

void TestWordLoupe::clampsTheHeight()
{
    QFETCH(double, width);
    QFETCH(double, aspect);
    QFETCH(double, height);
    QCOMPARE(WordLoupeGeometry::heightForAspect(width, aspect), height);
}

void TestWordLoupe::mapsThePageWithTheCropCentred()
{
    const WordLoupeGeometry g(loupePage(), 3); // crop 0.24 × 0.134 of a square page
    const QSizeF size(400, 150);
    const QRectF p = g.pageRectIn(size);
    // The crop's height fills the loupe (150 / 134 pixels per unit); its width is centred.
    const double s = 150.0 / 134.0;
    QVERIFY(std::abs(p.width() - 1000 * s) < 1e-6);
    QVERIFY(std::abs(p.height() - 1000 * s) < 1e-6);
    const QPointF cropCentre(p.left() + 0.6 * p.width(), p.top() + 0.3 * p.height());
    QVERIFY(std::abs(cropCentre.x() - 200) < 1e-6);
    QVERIFY(std::abs(cropCentre.y() - 75) < 1e-6);
}

void TestWordLoupe::makesOnePathPerContourInInkOrder()
{
    const WordLoupeGeometry g(loupePage(), 1);
    const QSizeF size(400, g.heightFor(400));
    const LoupeContourPaths paths = g.pathsIn(size);
    QList<int> keys;
    for (const auto& [contour, path] : paths) {
        keys.append(contour);
        QCOMPARE(path.fillRule(), Qt::OddEvenFill);
    }
    QCOMPARE(keys, g.contours());
    // The middle word's outline lands where its box does.
    const QRectF b = paths.at(3).boundingRect();
    const QPointF topLeft = loupePoint(g, size, 560, 175);
    QVERIFY(std::abs(b.left() - topLeft.x()) < 1e-6 && std::abs(b.top() - topLeft.y()) < 1e-6);
    QVERIFY(std::abs(b.width() - 80 * loupePixelsPerUnit(g, size)) < 1e-6);
}

void TestWordLoupe::picksTheContourATapPointsAt_data()
{
    QTest::addColumn<double>("x"); // page-art units
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("shift"); // loupe pixels to the left
    QTest::addColumn<int>("contour");
    // Inside the loop's hole two shapes hold the point: the letter around it is picked.
    QTest::newRow("in a closed loop's hole") << 740.0 << 200.0 << 0.0 << 0;
    QTest::newRow("on the letter's ink") << 710.0 << 200.0 << 0.0 << 0;
    QTest::newRow("on the dot") << 740.0 << 155.0 << 0.0 << 2;
    QTest::newRow("10 pixels beside an outline") << 560.0 << 200.0 << 10.0 << 3;
    QTest::newRow("20 pixels from every outline") << 540.0 << 245.0 << 0.0 << -1;
}

void TestWordLoupe::picksTheContourATapPointsAt()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, shift);
    QFETCH(int, contour);
    const WordLoupeGeometry g(loupePage(), 1);
    const QSizeF size(400, g.heightFor(400));
    const LoupeContourPaths paths = g.pathsIn(size);
    const QPointF at = loupePoint(g, size, x, y) - QPointF(shift, 0);
    QCOMPARE(nearestContourAt(at, paths).value_or(-1), contour);
}

void TestWordLoupe::ringsTheWholeWordOnlyForOwnedContours_data()
{
    QTest::addColumn<int>("contour");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QRect>("box"); // page-art units
    QTest::newRow("a neighbour's contour, whole word") << 3 << true << QRect(560, 175, 80, 50);
    // A star contour rings its owner's box (that of its primary contours).
    QTest::newRow("a dot, whole word") << 2 << true << QRect(700, 170, 80, 60);
    QTest::newRow("the dot alone") << 2 << false << QRect(735, 150, 10, 10);
    QTest::newRow("ownerless ink rings itself") << 5 << true << QRect(510, 190, 20, 20);
}

void TestWordLoupe::ringsTheWholeWordOnlyForOwnedContours()
{
    QFETCH(int, contour);
    QFETCH(bool, wholeWord);
    QFETCH(QRect, box);
    const WordLoupeGeometry g(loupePage(), 1);
    const QSizeF size(400, g.heightFor(400));
    const std::optional<QRectF> ring = g.ringBoxFor(contour, g.pathsIn(size), size, wholeWord);
    QVERIFY(ring);
    const QPointF topLeft = loupePoint(g, size, box.left(), box.top());
    const double s = loupePixelsPerUnit(g, size);
    QVERIFY(std::abs(ring->left() - topLeft.x()) < 1e-6 && std::abs(ring->top() - topLeft.y()) < 1e-6);
    QVERIFY(std::abs(ring->width() - box.width() * s) < 1e-6 && std::abs(ring->height() - box.height() * s) < 1e-6);
    // Contours outside the crop have no ring.
    QVERIFY(!g.ringBoxFor(7, g.pathsIn(size), size, wholeWord));
    // The oval keeps 24 pixels at least and 7 about the box.
    const QRectF oval = WordLoupeGeometry::ringOvalAround(QRectF(10, 10, 4, 40));
    QCOMPARE(oval, QRectF(0, 3, 24, 54));
}

void TestWordLoupe::sizesTheSheet_data()
{
    QTest::addColumn<double>("loupe");
    QTest::addColumn<double>("screenHeight");
    QTest::addColumn<double>("inset");
    QTest::addColumn<double>("fraction");
    QTest::newRow("1000 × 800, a 150 loupe") << 150.0 << 800.0 << 0.0 << 0.8425;
    QTest::newRow("360 × 640, a 196 loupe: 1.125 clamped") << 196.0 << 640.0 << 0.0 << 0.94;
    QTest::newRow("1200 × 2000") << 150.0 << 2000.0 << 0.0 << 0.5;
    QTest::newRow("a bottom inset counts") << 116.0 << 1000.0 << 34.0 << 0.674;
}

void TestWordLoupe::sizesTheSheet()
{
    QFETCH(double, loupe);
    QFETCH(double, screenHeight);
    QFETCH(double, inset);
    QFETCH(double, fraction);
    QVERIFY(std::abs(WordReportSheetState::sheetFraction(loupe, screenHeight, inset) - fraction) < 1e-9);
}

void TestWordLoupe::opensAtTheLoupesHeight()
{
    QCOMPARE(WordReportSheetState::sheetWidth(1000), 520.0);
    QCOMPARE(WordReportSheetState::sheetWidth(360), 320.0);
    const MushafWordIndexPtr index = loupePage();
    const QVariantMap opening = WordReportSheetState::openingOf(QVariant::fromValue(index), 1, 1000, 800, 0);
    const double loupe = WordLoupeGeometry(index, 1).heightFor(520);
    QCOMPARE(opening.value(QStringLiteral("loupeHeight")).toDouble(), loupe);
    QCOMPARE(opening.value(QStringLiteral("size")).toDouble(), (loupe + 524) / 800);
    QCOMPARE(opening.value(QStringLiteral("maxSize")).toDouble(), (loupe + 524) / 800);
    QCOMPARE(opening.value(QStringLiteral("minSize")).toDouble(), 0.5);
    // A word that is not on the page opens at the least size and draws nothing.
    QCOMPARE(WordReportSheetState::openingOf(QVariant::fromValue(index), 40, 1000, 800, 0).value(u"size"_s).toDouble(),
             0.5);
}

void TestWordLoupe::keepsOrClearsThePickAsTheChoiceMoves()
{
    int clicks = 0;
    Haptics::setSink([&clicks](HapticKind kind) { clicks += kind == HapticKind::SelectionClick ? 1 : 0; });
    WordReportSheetState state;
    state.setWordIndex(loupePage());
    state.setWord(1);
    QVERIFY(state.loupeGeometry());
    QVERIFY(!state.chosen());
    state.choose(int(WordReportChoice::missing));
    state.point(5);
    QCOMPARE(state.picked(), 5);
    // Between the two piece choices the pick stays.
    state.choose(int(WordReportChoice::extra));
    QCOMPARE(state.picked(), 5);
    QCOMPARE(clicks, 3);
    // The same choice again does nothing, not even a click.
    state.choose(int(WordReportChoice::extra));
    QCOMPARE(clicks, 3);
    // To the wrong word and back, the pick goes.
    state.choose(int(WordReportChoice::wrongWord));
    QCOMPARE(state.picked(), -1);
    state.point(3);
    state.choose(int(WordReportChoice::missing));
    QCOMPARE(state.picked(), -1);
    Haptics::setSink({});
}

void TestWordLoupe::unpicksASecondTapAndSendsWithoutAPick()
{
    int impacts = 0;
    Haptics::setSink([&impacts](HapticKind kind) { impacts += kind == HapticKind::MediumImpact ? 1 : 0; });
    WordReportSheetState state;
    state.setWordIndex(loupePage());
    state.setWord(1);
    QVERIFY(state.send().isNull());
    QCOMPARE(impacts, 0);
    state.choose(int(WordReportChoice::wrongWord));
    state.point(3);
    QCOMPARE(state.answerValue(), (WordReportAnswer{WordReportChoice::wrongWord, 3}));
    state.point(3);
    QCOMPARE(state.picked(), -1);
    // A tap that reaches nothing clears a pick as well.
    state.point(4);
    state.point(-1);
    QCOMPARE(state.picked(), -1);
    const QVariantMap sent = state.send().toMap();
    QCOMPARE(impacts, 1);
    QCOMPARE(sent.value(u"choice"_s).toInt(), int(WordReportChoice::wrongWord));
    QVERIFY(sent.value(u"contour"_s).isNull());
    Haptics::setSink({});
}

void TestWordLoupe::newParametersMakeANewGeometry()
{
    WordReportSheetState state;
    const MushafWordIndexPtr index = loupePage();
    state.setWordIndex(index);
    state.setWord(1);
    const WordLoupeGeometryPtr first = state.loupeGeometry();
    state.choose(int(WordReportChoice::missing));
    state.point(3);
    state.setWord(0);
    QVERIFY(state.loupeGeometry() && state.loupeGeometry() != first);
    QCOMPARE(state.loupeGeometry()->word(), 0);
    QCOMPARE(state.picked(), -1);
    QCOMPARE(state.currentChoice(), WordReportChoice::missing);
    state.point(3);
    state.setWordIndex(loupePage()); // an equal page, but another index
    QCOMPARE(state.picked(), -1);
    // The same index again changes nothing.
    const WordLoupeGeometryPtr kept = state.loupeGeometry();
    state.point(3);
    state.setWordIndex(state.loupeGeometry()->index());
    QCOMPARE(state.loupeGeometry(), kept);
    QCOMPARE(state.picked(), 3);
}

void TestWordLoupe::hintsEachState_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing chosen") << -1 << false << QString();
    QTest::newRow("missing") << 0 << false << u"المس في الصورة الجزء الذي بقي بلا لون (اختياري)"_s;
    QTest::newRow("extra") << 1 << false << u"المس في الصورة الجزء الذي لُوِّن وليس منها (اختياري)"_s;
    QTest::newRow("wrong word") << 2 << false << u"المس في الصورة الكلمة التي قصدتها (اختياري)"_s;
    QTest::newRow("missing, picked") << 0 << true << u"حُدِّد الجزء المحاط بالدائرة. المس غيره لتغييره"_s;
    QTest::newRow("extra, picked") << 1 << true << u"حُدِّد الجزء المحاط بالدائرة. المس غيره لتغييره"_s;
    QTest::newRow("wrong word, picked") << 2 << true << u"حُدِّدت الكلمة المحاطة بالدائرة. المس غيرها لتغييرها"_s;
}

void TestWordLoupe::hintsEachState()
{
    QFETCH(int, choice);
    QFETCH(bool, picked);
    QFETCH(QString, text);
    WordReportSheetState state;
    state.setWordIndex(loupePage());
    state.setWord(1);
    state.choose(choice);
    if (picked)
        state.point(3);
    QCOMPARE(state.hintText(), text);
    QCOMPARE(state.hintGlyph(), picked ? 0xF192 : 0xF25A);
    state.setDark(true);
    QCOMPARE(state.ringColour(), QColor::fromRgba(0xFF7FB2F0));
    state.setDark(false);
    QCOMPARE(state.ringColour(), QColor::fromRgba(0xFF2563B0));
}

void TestWordLoupe::breaksTheHeaderOnNarrowScreens()
{
    QCOMPARE(WordReportSheetState::headerTitle(480), u"ساعدنا في تصحيح تلوين هذه الكلمة"_s);
    QCOMPARE(WordReportSheetState::headerTitle(479), u"ساعدنا في تصحيح\nتلوين هذه الكلمة"_s);
}

QTEST_MAIN(TestWordLoupe)
#include "tst_word_loupe.moc"
