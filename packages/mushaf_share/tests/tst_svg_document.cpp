/*
 * Pins down what the SVG reader accepts, what it ignores and what makes it give up on a page.
 * Snippets of markup are wrapped into a page, read into a document, and the resulting paths and
 * images compared with the expected roles, colours, fill rules and coordinates. Two outcomes of
 * bad input are kept apart: an unusable size, no path data or a transform that cannot be baked
 * yields no document at all, while a bad image is left out and the rest survives. The cases share
 * no state.
 */
#include "packages/mushaf_share/path_data.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtTest/QTest>

using namespace sq;

namespace {

// Both placeholders are filled in one arg call, so a percent sequence inside the body is not taken
// for a placeholder.
QString page(const QString& body, const QString& viewBox = "0 0 1000 1400")
{
    return QString("<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%1\">%2</svg>")
        .arg(viewBox, body);
}

// A 1×1 transparent PNG.
const char* kPixel = "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAQAAAC1HAwCAAAAC0lEQVR42mNkYAAAAAYAAjCB0C8AAAAASUVORK5CYII=";

} // namespace

class TestSvgDocument : public QObject
{
    Q_OBJECT

private slots:
    void takesTheSizeFromTheViewBox_data();
    void takesTheSizeFromTheViewBox();
    void findsAttributesOnlyAtWordStarts();
    void mapsFillsToRoles_data();
    void mapsFillsToRoles();
    void resolvesFillRulesAndInheritance();
    void bakesGroupAndPathTransforms();
    void rejectsWhatItCannotBake_data();
    void rejectsWhatItCannotBake();
    void groupsNeedASpaceAfterTheirName();
    void readsOnlyPathsAmongShapes();
    void keepsImagesInDrawingOrder();
    void dropsImagesThatFailTheirChecks_data();
    void dropsImagesThatFailTheirChecks();
    void recognisesThePaper();
    void filtersPathsByRole();
};

// Rows with an empty size expect the reader to return nothing. That covers malformed boxes as well
// as pages with a good box but no path data.
void TestSvgDocument::takesTheSizeFromTheViewBox_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QSizeF>("size"); // empty: no document
    const QString path = "<path d=\"M0 0L1 1\"/>";
    QTest::newRow("plain") << page(path) << QSizeF(1000, 1400);
    // The origin 10 -20 is dropped here and the path coordinates are not shifted by this check;
    // just 300 × 400 is compared.
    QTest::newRow("offset origin keeps only the size") << page(path, "10 -20 300 400") << QSizeF(300, 400);
    QTest::newRow("commas do not match") << page(path, "0,0,1000,1400") << QSizeF();
    QTest::newRow("zero width") << page(path, "0 0 0 1400") << QSizeF();
    QTest::newRow("three numbers") << page(path, "0 0 1000") << QSizeF();
    QTest::newRow("missing") << QString("<svg><path d=\"M0 0L1 1\"/></svg>") << QSizeF();
    // Tabs separate the numbers as well as spaces do, unlike the commas above.
    QTest::newRow("tabs between numbers") << page(path, "0\t0\t50\t60") << QSizeF(50, 60);
    QTest::newRow("no path") << page("<g></g>") << QSizeF();
    // A path element with empty data does not count as a path, so this page is treated like one
    // without any.
    QTest::newRow("only empty data") << page("<path d=\"\"/>") << QSizeF();
}

void TestSvgDocument::takesTheSizeFromTheViewBox()
{
    QFETCH(QString, svg);
    QFETCH(QSizeF, size);
    const auto doc = readMushafSvg(svg);
    // A default QSizeF counts as empty, so the one column states both whether a document is
    // expected and how large it is.
    QCOMPARE(bool(doc), !size.isEmpty());
    if (doc)
        QCOMPARE(doc->size, size);
}

void TestSvgDocument::findsAttributesOnlyAtWordStarts()
{
    // The decoys stand before the real attribute: both id= and data-d= end in d=, so a plain text
    // search would return p7 or x instead of M1 2.
    const QString tag = "path id=\"p7\" data-d=\"x\" d=\"M1 2\" fill=\"#abc\" fill-rule=\"nonzero\"";
    QCOMPARE(attributeOf(tag, u"d")->toString(), QString("M1 2"));
    // fill must not be confused with fill-rule, which begins with the same letters.
    QCOMPARE(attributeOf(tag, u"fill")->toString(), QString("#abc"));
    QCOMPARE(attributeOf(tag, u"fill-rule")->toString(), QString("nonzero"));
    QVERIFY(!attributeOf(tag, u"stroke"));
    QVERIFY(!attributeOf(u"path d=\"M1 2", u"d")); // no closing quote
    QVERIFY(!attributeOf(u"path\td=\"M1 2\"", u"d")); // only a space counts before a name
    // The very start of the text counts as a word start too, with no space before it.
    QCOMPARE(attributeOf(u"d=\"M0 0\"", u"d")->toString(), QString("M0 0"));
}

void TestSvgDocument::mapsFillsToRoles_data()
{
    QTest::addColumn<QString>("fill"); // "<none>" for no fill
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("literal"); // expected literal colour, "" for none
    using R = MushafLayerRole;
    // Without a fill the path counts as text, and so do values the reader does not understand,
    // such as red or a four-digit hex.
    QTest::newRow("no fill") << "<none>" << int(R::text) << "";
    QTest::newRow("paper") << "var(--mushaf-bg,#FBF6E9)" << int(R::background) << "";
    QTest::newRow("gold") << "var(--mushaf-gold,#B8912F)" << int(R::gold) << "";
    QTest::newRow("green") << "var(--mushaf-green,#5A964D)" << int(R::green) << "";
    QTest::newRow("text") << "var(--mushaf-text,#101010)" << int(R::text) << "";
    // The outermost known variable decides, so the text variable nested as the fallback does not
    // make this text.
    QTest::newRow("ink is ornament") << "var(--mushaf-ink,var(--mushaf-text,#101010))" << int(R::ornament) << "";
    QTest::newRow("rule") << "var(--mushaf-rule,#101010)" << int(R::rule) << "";
    QTest::newRow("tint") << "var(--mushaf-tint,#eee)" << int(R::tint) << "";
    QTest::newRow("mark") << "var(--mushaf-mark,var(--mushaf-text,#101010))" << int(R::mark) << "";
    QTest::newRow("sajda over text") << "var(--mushaf-sajda,var(--mushaf-text,#101010))" << int(R::sajda) << "";
    // The exception to that rule: sajda gives way when its fallback is gold. With text, a plain
    // colour or an unknown variable beneath it, the role stays sajda.
    QTest::newRow("sajda over gold") << "var(--mushaf-sajda,var(--mushaf-gold,#B8912F))" << int(R::gold) << "";
    QTest::newRow("sajda over a colour") << "var(--mushaf-sajda,#123456)" << int(R::sajda) << "";
    QTest::newRow("sajda over an unknown") << "var(--mushaf-sajda,var(--other,#123456))" << int(R::sajda) << "";
    QTest::newRow("spaces inside var") << "  var( --mushaf-gold , #B8912F)" << int(R::gold) << "";
    // Each short digit is doubled and full alpha is put in front: abc becomes aabbcc, then
    // ffaabbcc.
    QTest::newRow("short hex") << "#abc" << int(R::literal) << "#ffaabbcc";
    QTest::newRow("long hex") << "#0A0B0C" << int(R::literal) << "#ff0a0b0c";
    QTest::newRow("four digits") << "#abcd" << int(R::text) << "";
    QTest::newRow("none") << "none" << int(R::text) << "";
    QTest::newRow("named colour") << "red" << int(R::text) << "";
    QTest::newRow("unknown over a colour") << "var(--other,#102030)" << int(R::literal) << "#ff102030";
    // The role is literal yet there is no colour to go with it, so code that handles literal paths
    // must check the optional before reading it.
    QTest::newRow("unknown without fallback") << "var(--other)" << int(R::literal) << "";
    // An unknown name is skipped and its fallback judged in its place, repeatedly if need be, as
    // the next row shows with two unknown names.
    QTest::newRow("unknown over gold") << "var(--other,var(--mushaf-gold,#B8912F))" << int(R::gold) << "";
    QTest::newRow("unknown over unknown over colour") << "var(--a,var(--b,#010203))" << int(R::literal) << "#ff010203";
}

void TestSvgDocument::mapsFillsToRoles()
{
    QFETCH(QString, fill);
    QFETCH(int, role);
    QFETCH(QString, literal);
    // The marker becomes a missing value, which is a different case from a fill that is present
    // but empty. The view points into the local string, which has to outlive it.
    const std::optional<QStringView> f = fill == "<none>" ? std::nullopt : std::optional<QStringView>(fill);
    // The same fill is judged twice, first directly and then through a whole page, so the reader
    // cannot drift from the function.
    QCOMPARE(int(roleOfFill(f)), role);
    const QString svg = page(fill == "<none>" ? "<path d=\"M0 0L1 1\"/>" : QString("<path fill=\"%1\" d=\"M0 0L1 1\"/>").arg(fill));
    const auto doc = readMushafSvg(svg);
    QVERIFY(doc);
    const MushafSvgPath& p = doc->paths[0];
    QCOMPARE(int(p.role), role);
    // The colour is printed as eight hex digits with alpha first, the form used in the table.
    if (literal.isEmpty())
        QVERIFY(!p.literal);
    else
        QCOMPARE(QString("#%1").arg(*p.literal, 8, 16, QLatin1Char('0')), literal);
}

// Each property is resolved on its own from the nearest element that sets it. Path 3 takes its
// colour from the inner group and its fill rule from the outer one; path 4 follows the inner
// group's closing tag, so it is gold again.
void TestSvgDocument::resolvesFillRulesAndInheritance()
{
    const auto doc = readMushafSvg(page(
        "<path d=\"M0 0L1 1\"/>"
        "<g fill-rule=\"nonzero\" fill=\"var(--mushaf-gold,#B8912F)\"><path d=\"M0 0L1 1\"/>"
        "  <g fill=\"#010203\"><path fill-rule=\"evenodd\" d=\"M0 0L1 1\"/><path d=\"M0 0L1 1\"/></g>"
        "  <path fill-rule=\"odd\" d=\"M0 0L1 1\" data-relayered=\"\"/></g>"));
    QVERIFY(doc);
    QCOMPARE(doc->paths.size(), 5);
    QVERIFY(doc->paths[0].evenOdd); // no fill-rule at all is even-odd
    QVERIFY(!doc->paths[1].evenOdd);
    QCOMPARE(doc->paths[1].role, MushafLayerRole::gold);
    QVERIFY(doc->paths[2].evenOdd);
    QCOMPARE(doc->paths[2].role, MushafLayerRole::literal);
    QVERIFY(!doc->paths[3].evenOdd); // nonzero from the outer group
    QCOMPARE(doc->paths[3].literal, std::optional<QRgb>(0xFF010203u));
    QVERIFY(doc->paths[4].evenOdd); // any other value keeps even-odd
    QCOMPARE(doc->paths[4].role, MushafLayerRole::gold);
    // The attribute is present with an empty value, and that is enough to set the flag.
    QVERIFY(doc->paths[4].relayered);
    QVERIFY(!doc->paths[3].relayered);
}

// Transforms end up in the path data itself, written in absolute coordinates. For the second path,
// m1 1 1 1 means the points (1,1) and (2,2); doubled they are (2,2) and (4,4), and moved by
// (10,20) they are (12,22) and (14,24). The reverse order would start at (22,42).
void TestSvgDocument::bakesGroupAndPathTransforms()
{
    const auto doc = readMushafSvg(page(
        "<g transform=\"translate(10,20)\"><path d=\"M1 1L2 2\"/>"
        "<path transform=\"scale(2)\" d=\"m1 1 1 1\"/></g>"
        "<path transform=\"translate(0,0)\" d=\"M1.23456 1\"/>"
        "<g transform=\"scale(3)\"/><path d=\"M1 1\"/>"));
    QVERIFY(doc);
    QCOMPARE(doc->paths[0].d, QString("M11 21L12 22"));
    // The path's own transform applies first, then the group's.
    QCOMPARE(doc->paths[1].d, QString("M12 22L14 24"));
    QCOMPARE(doc->paths[2].d, QString("M1.23456 1")); // identity keeps the text as written
    // Had the self-closing group stayed open, its scale would have turned this into M3 3.
    QCOMPARE(doc->paths[3].d, QString("M1 1"));       // an empty group pushes nothing
}

void TestSvgDocument::rejectsWhatItCannotBake_data()
{
    QTest::addColumn<QString>("svg");
    QTest::newRow("rotating group") << page("<g transform=\"rotate(90)\"><path d=\"M0 0L1 1\"/></g>");
    QTest::newRow("skewing path") << page("<path transform=\"skewX(5)\" d=\"M0 0L1 1\"/>");
    // The path here is harmless and outside the group, yet the whole page is refused: one
    // unsupported transform anywhere in these pages costs the document, not just the element that
    // carries it.
    QTest::newRow("rotation on an empty group") << page("<g transform=\"rotate(1)\"/><path d=\"M0 0L1 1\"/>");
    // The radii 5 and 10 are tilted by 30 degrees, so stretching x alone changes both the radii
    // and the tilt; scaling the numbers separately would give a different ellipse.
    QTest::newRow("arc under unequal scale") << page("<path transform=\"scale(2,1)\" d=\"M0 0A5 10 30 0 1 5 5\"/>");
    // Without a leading command letter there is no telling what the numbers mean, so they cannot
    // be transformed.
    QTest::newRow("transformed data without command") << page("<path transform=\"scale(2)\" d=\"5 5\"/>");
}

void TestSvgDocument::rejectsWhatItCannotBake()
{
    QFETCH(QString, svg);
    QVERIFY(!readMushafSvg(svg));
}

// Traces the open groups through unbalanced markup. The gold group opens, the one with a tab is
// passed over, and the first closing tag therefore ends the gold group. The two closing tags after
// that find nothing open.
void TestSvgDocument::groupsNeedASpaceAfterTheirName()
{
    const auto doc = readMushafSvg(page(
        "<g fill=\"var(--mushaf-gold,#B8912F)\">"
        "<g\tfill=\"#010203\" transform=\"translate(5,5)\"><path d=\"M0 0L1 1\"/></g>"
        "<path d=\"M0 0L1 1\"/></g><path d=\"M0 0L1 1\"/></g>"));
    QVERIFY(doc);
    // The tab group is no group: its path inherits the gold of the outer group, untransformed.
    QCOMPARE(doc->paths[0].role, MushafLayerRole::gold);
    QCOMPARE(doc->paths[0].d, QString("M0 0L1 1"));
    // Its closing tag still closed the outer group, so the next path is plain text ink.
    QCOMPARE(doc->paths[1].role, MushafLayerRole::text);
    // And a closing tag with no open group is ignored.
    QCOMPARE(doc->paths[2].role, MushafLayerRole::text);
}

// The comment swallows the path M9 9, because the first ">" it meets is the one ending that path.
// What is left are the clip path's content and the last path, hence two.
void TestSvgDocument::readsOnlyPathsAmongShapes()
{
    const auto doc = readMushafSvg(page(
        "<!-- <path d=\"M9 9\"/> comment --><rect width=\"5\" height=\"5\"/><circle r=\"3\"/>"
        "<defs><clipPath id=\"c\"><path d=\"M0 0L2 2\"/></clipPath></defs><text>x</text>"
        "<use href=\"#c\"/><path d=\"M0 0L3 3\"/>"));
    QVERIFY(doc);
    // Paths inside definitions are read like any other; the comment ends at its first ">".
    QCOMPARE(doc->paths.size(), 2);
    // The clipPath element itself must not be taken for a path, although the path inside it is
    // read.
    QCOMPARE(doc->paths[0].d, QString("M0 0L2 2"));
}

// The same image is placed twice, once directly and once in a mirroring group, so any difference
// between the two rectangles comes from the transform.
void TestSvgDocument::keepsImagesInDrawingOrder()
{
    const QString image = QString("<image x=\"10\" y=\"20\" width=\"30\" height=\"40\" href=\"data:image/png;base64,%1\"/>").arg(kPixel);
    const auto doc = readMushafSvg(page(
        "<path d=\"M0 0L1 1\"/><path d=\"M0 0L1 1\"/><path d=\"M0 0L1 1\"/>" + image +
        "<g transform=\"matrix(-1 0 0 2 100 0)\">" + image + "</g>"));
    QVERIFY(doc);
    QCOMPARE(doc->images.size(), 2);
    // Counts the paths read before the image, which is also the index of the path it must be drawn
    // before. Here 3 equals the number of paths, so the image goes on top of them all.
    QCOMPARE(doc->images[0].beforePath, 3);
    QCOMPARE(doc->images[0].rect, QRectF(10, 20, 30, 40));
    // The stored bytes are already decoded from base64 and begin with the PNG signature.
    QVERIFY(doc->images[0].bytes.startsWith("\x89PNG"));
    // Mapped through the group and normalised.
    QCOMPARE(doc->images[1].rect, QRectF(60, 40, 30, 80));
}

void TestSvgDocument::dropsImagesThatFailTheirChecks_data()
{
    QTest::addColumn<QString>("image");
    // The data is the same good pixel, but the address lacks the base64 marker, so it is not
    // decoded.
    QTest::newRow("not base64") << QString("<image width=\"1\" height=\"1\" href=\"data:image/png,%1\"/>").arg(kPixel);
    QTest::newRow("external link") << QString("<image width=\"1\" height=\"1\" href=\"page.png\"/>");
    QTest::newRow("zero width") << QString("<image width=\"0\" height=\"1\" href=\"data:image/png;base64,%1\"/>").arg(kPixel);
    QTest::newRow("width with a unit") << QString("<image width=\"10px\" height=\"1\" href=\"data:image/png;base64,%1\"/>").arg(kPixel);
    QTest::newRow("undecodable") << QString("<image width=\"1\" height=\"1\" href=\"data:image/png;base64,@@@\"/>");
    // Four base64 characters carry three bytes, so this length decodes to slightly more than the
    // limit. Were the limit 9, the 20 characters would give 15 bytes.
    QTest::newRow("oversized") << QString("<image width=\"1\" height=\"1\" href=\"data:image/png;base64,%1\"/>")
                                      .arg(QString(kMushafSvgImageMaxBytes / 3 * 4 + 8, u'A'));
}

void TestSvgDocument::dropsImagesThatFailTheirChecks()
{
    QFETCH(QString, image);
    const auto doc = readMushafSvg(page("<path d=\"M0 0L1 1\"/>" + image));
    QVERIFY(doc);
    // The page itself must survive with its path; just the image goes missing.
    QVERIFY(doc->images.isEmpty());
    // xlink:href is read when href is absent.
    if (QTest::currentDataTag() == QByteArray("zero width")) {
        const auto linked = readMushafSvg(page(
            QString("<path d=\"M0 0L1 1\"/><image width=\"1\" height=\"1\" xlink:href=\"data:image/png;base64,%1\"/>").arg(kPixel)));
        QCOMPARE(linked->images.size(), 1);
    }
}

// A background path is paper when it covers the page, within some tolerance. The first leaves
// margins of 5, 2, 5 and 5 units on a 1000 × 1400 page and still passes.
void TestSvgDocument::recognisesThePaper()
{
    const auto doc = readMushafSvg(page(
        "<path fill=\"var(--mushaf-bg,#FBF6E9)\" d=\"M5 5H998V1395H5Z\"/>"
        "<path fill=\"var(--mushaf-bg,#FBF6E9)\" d=\"M0 0H1000V700H0Z\"/>"
        "<path fill=\"var(--mushaf-text,#101010)\" d=\"M0 0H1000V1400H0Z\"/>"
        "<path fill=\"var(--mushaf-bg,#FBF6E9)\" d=\"M0 0C-300 700 -300 700 0 1400L1000 1400C1300 700 1300 700 1000 0Z\"/>"));
    QVERIFY(doc);
    QVERIFY(doc->isPaper(doc->paths[0]));
    QVERIFY(!doc->isPaper(doc->paths[1])); // only the upper half
    QVERIFY(!doc->isPaper(doc->paths[2])); // not the background layer
    // The sides bow outwards, reaching x = -225 and 1225 at mid-height, so a shape larger than the
    // page counts too and the outline need not be a rectangle.
    QVERIFY(doc->isPaper(doc->paths[3]));
}

// The matches come back in document order, with the unfilled path between them, which counts as
// text, left out.
void TestSvgDocument::filtersPathsByRole()
{
    const auto doc = readMushafSvg(page(
        "<path fill=\"var(--mushaf-gold,#B8912F)\" d=\"M1 1\"/><path d=\"M2 2\"/>"
        "<path fill=\"var(--mushaf-gold,#B8912F)\" d=\"M3 3\"/>"));
    QStringList gold;
    for (const MushafSvgPath& p : doc->withRole(MushafLayerRole::gold))
        gold << p.d;
    QCOMPARE(gold, QStringList({"M1 1", "M3 3"}));
}

// No application object is created; these tests work on strings and values alone.
QTEST_APPLESS_MAIN(TestSvgDocument)
#include "tst_svg_document.moc"
