/*
 * Checks how page content follows the body's transform as t leaves 0, and how it is clipped to the
 * text block on the way. The first tests drive a bare SdqFramedLayerItem without a window and take
 * the expected matrices and clip points from the same SdqFullPageGeometry the item was given, so
 * they check the item's use of the geometry rather than the geometry itself. The clipper and the
 * polygon functions are then tested on plain numbers. The last test reads pixels from a rendered
 * window, where a box clip and a polygon clip can be told apart.
 */
#include "features/quran/page_view/sdq_framed_layer.h"

#include "features/quran/page_view/sdq_polygon_mask.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_boxes.h"

#include <QtQml/QQmlComponent>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QtTest>

using namespace sq;

namespace {

// The table's text block, upright, or measured askew (each corner pulled 300 units along the
// edge that follows it).
SdqFullPageGeometryPtr geometry(bool askew = false)
{
    SdqPagePlacement p;
    p.matrix = SdqMat3::scaleTranslate(1, 658, 1, 893.5);
    p.corners = {QPointF(828, 998), QPointF(4392, 998), QPointF(4392, 6293), QPointF(828, 6293)};
    // Each corner slides along a side of the upright rectangle, so both variants share the
    // bounding box 828 to 4392 by 998 to 6293. They differ only in the slivers between that box
    // and the slanted sides, which is where the pixel test probes.
    if (askew)
        p.corners = {QPointF(1128, 998), QPointF(4392, 1298), QPointF(4092, 6293), QPointF(828, 5993)};
    const QRectF body(20, 40, 390.4, 550.4);
    const SdqFrameLayout layout = SdqFrameLayout::of(true, false);
    return std::make_shared<const SdqFullPageGeometry>(body, layout,
                                                       sdqFullPageBox(body, layout.size(), true, std::nullopt), p);
}

} // namespace

class TestSdqFramedLayer : public QObject
{
    Q_OBJECT

private slots:
    void untouchedWithoutGeometryOrAtRest_data();
    void untouchedWithoutGeometryOrAtRest();
    void movesWithTheBody();
    void overlaysAreNeverClipped();
    void clipperReclipsOnlyOnNewPoints();
    void polygonSpansAndTriangles_data();
    void polygonSpansAndTriangles();
    void anAskewBlockIsCutToItsPolygon_data();
    void anAskewBlockIsCutToItsPolygon();
};

void TestSdqFramedLayer::untouchedWithoutGeometryOrAtRest_data()
{
    QTest::addColumn<bool>("withGeometry");
    QTest::addColumn<double>("t");
    QTest::newRow("no geometry, t 0") << false << 0.0;
    QTest::newRow("no geometry, t 0.5") << false << 0.5;
    QTest::newRow("geometry, t 0") << true << 0.0;
    QTest::newRow("geometry, t -0.2") << true << -0.2;
}

// Without a geometry even t 0.5 changes nothing, and with one t must be above 0, so -0.2 counts as
// rest. Clipping is requested in every row, yet the clip window falls back to the item's full 430
// by 630.
void TestSdqFramedLayer::untouchedWithoutGeometryOrAtRest()
{
    QFETCH(bool, withGeometry);
    QFETCH(double, t);
    SdqFramedLayerItem layer;
    layer.setSize(QSizeF(430, 630));
    layer.setClipToBody(true);
    if (withGeometry)
        layer.setGeometry(geometry());
    layer.setT(t);
    QVERIFY(!layer.active());
    QCOMPARE(layer.matrix(), QMatrix4x4());
    QVERIFY(!layer.clipping());
    QCOMPARE(layer.clipWindow(), QRectF(0, 0, 430, 630));
}

void TestSdqFramedLayer::movesWithTheBody()
{
    SdqFramedLayerItem layer;
    layer.setSize(QSizeF(430, 630));
    layer.setClipToBody(true);
    const SdqFullPageGeometryPtr g = geometry();
    layer.setGeometryValue(QVariant::fromValue(g));
    // The spies are created after the geometry is set, so the counts below cover changes of t
    // alone.
    QSignalSpy active(&layer, &SdqFramedLayerItem::activeChanged);
    QSignalSpy window(&layer, &SdqFramedLayerItem::clipWindowChanged);
    layer.setT(0.5);
    QVERIFY(layer.active());
    QCOMPARE(active.size(), 1);
    QCOMPARE(layer.matrix(), g->bodyTransform(0.5).toMatrix4());
    // The clip is the text block at t = 0: the transform above moves it with the body.
    QVERIFY(layer.clipping());
    const QList<QPointF> clip = g->bodyClip();
    QCOMPARE(layer.clipWindow(), QRectF(clip[0], clip[2]));
    QCOMPARE(window.size(), 1);
    // A tick moves the transform only.
    layer.setT(0.8);
    QCOMPARE(layer.matrix(), g->bodyTransform(0.8).toMatrix4());
    QCOMPARE(window.size(), 1);
    QCOMPARE(active.size(), 1);
    // Back at the body: untouched again.
    layer.setT(0);
    QCOMPARE(layer.matrix(), QMatrix4x4());
    QVERIFY(!layer.clipping());
    QCOMPARE(active.size(), 2);
    // The item's own transform list holds the body transform.
    layer.setT(1);
    const QPointF p(100, 200);
    // The layer has no parent item, so mapping to the scene applies its own transform alone. The
    // tolerance leaves room for the single-precision floats of QMatrix4x4.
    QVERIFY(qAbs(layer.mapToItem(nullptr, p).x() - g->fromBody(p, 1).x()) < 1e-3);
    QVERIFY(qAbs(layer.mapToItem(nullptr, p).y() - g->fromBody(p, 1).y()) < 1e-3);
}

// clipToBody is left at its default here: t 0.7 still moves the layer, but the clip window stays
// the whole item.
void TestSdqFramedLayer::overlaysAreNeverClipped()
{
    SdqFramedLayerItem layer;
    layer.setSize(QSizeF(430, 630));
    layer.setGeometry(geometry());
    layer.setT(0.7);
    QVERIFY(layer.active());
    QVERIFY(layer.matrix() != QMatrix4x4());
    QVERIFY(!layer.clipping());
    QCOMPARE(layer.clipWindow(), QRectF(0, 0, 430, 630));
}

// setPoints() returns whether the list changed, not whether it clips: two points are a change
// although they clip nothing. Until there is a polygon clipRect() gives the whole size passed in,
// and afterwards the bounding box of the points.
void TestSdqFramedLayer::clipperReclipsOnlyOnNewPoints()
{
    SdqPolygonClipper clipper;
    QVERIFY(!clipper.clips());
    QCOMPARE(clipper.clipRect(QSizeF(10, 20)), QRectF(0, 0, 10, 20));
    QVERIFY(!clipper.setPoints({}));
    QVERIFY(clipper.setPoints({QPointF(1, 1), QPointF(5, 1)}));
    QVERIFY(!clipper.clips()); // two points clip nothing
    const QList<QPointF> triangle{QPointF(1, 1), QPointF(5, 2), QPointF(3, 9)};
    QVERIFY(clipper.setPoints(triangle));
    QVERIFY(clipper.clips());
    QCOMPARE(clipper.clipRect(QSizeF(10, 20)), QRectF(QPointF(1, 1), QPointF(5, 9)));
    QVERIFY(!clipper.setPoints(triangle));
    QVERIFY(clipper.setPoints({QPointF(1, 1), QPointF(5, 2), QPointF(3, 9.5)}));
}

void TestSdqFramedLayer::polygonSpansAndTriangles_data()
{
    QTest::addColumn<QList<QPointF>>("polygon");
    QTest::addColumn<double>("y");
    QTest::addColumn<QList<double>>("spans"); // x0, x1, x0, x1…
    QTest::addColumn<double>("area");
    QTest::newRow("square") << QList<QPointF>{{0, 0}, {10, 0}, {10, 10}, {0, 10}} << 5.0 << QList<double>{0, 10} << 100.0;
    // The line at y 2.5 crosses the upper sides halfway, at x 2.5 and 7.5, and the area is 10 * 10
    // / 2 = 50. The next row reverses the winding and must still give a positive area.
    QTest::newRow("diamond") << QList<QPointF>{{5, 0}, {10, 5}, {5, 10}, {0, 5}} << 2.5 << QList<double>{2.5, 7.5} << 50.0;
    QTest::newRow("diamond, clockwise")
        << QList<QPointF>{{5, 0}, {0, 5}, {5, 10}, {10, 5}} << 7.5 << QList<double>{2.5, 7.5} << 50.0;
    // Concave: a U, whose arms are two spans across the top.
    QTest::newRow("U") << QList<QPointF>{{0, 0}, {3, 0}, {3, 6}, {7, 6}, {7, 0}, {10, 0}, {10, 10}, {0, 10}} << 3.0
                       << QList<double>{0, 3, 7, 10} << 76.0;
    QTest::newRow("line outside") << QList<QPointF>{{0, 0}, {10, 0}, {10, 10}, {0, 10}} << 12.0 << QList<double>{} << 100.0;
    QTest::newRow("two points") << QList<QPointF>{{0, 0}, {10, 10}} << 5.0 << QList<double>{} << 0.0;
}

void TestSdqFramedLayer::polygonSpansAndTriangles()
{
    QFETCH(QList<QPointF>, polygon);
    QFETCH(double, y);
    QFETCH(QList<double>, spans);
    QFETCH(double, area);
    QList<double> got;
    for (const auto& [x0, x1] : sdqPolygonSpans(polygon, y))
        got << x0 << x1;
    QCOMPARE(got, spans);
    QCOMPARE(sdqPolygonArea(polygon), area);
    // The stencil's triangles cover the polygon exactly once (the U's notch stays open).
    const QList<QPointF> triangles = sdqPolygonTriangles(polygon);
    QCOMPARE(triangles.size() % 3, 0);
    // Areas are unsigned, so a triangle outside the polygon adds to the sum and cannot cancel out.
    // For the U the sum must be 100 - 4 * 6 = 76; a plain fan from its first corner would give
    // 142.
    double covered = 0;
    for (qsizetype i = 0; i < triangles.size(); i += 3)
        covered += sdqPolygonArea(triangles.mid(i, 3));
    QVERIFY2(qAbs(covered - area) < 1e-9, qPrintable(QString::number(covered)));
}

void TestSdqFramedLayer::anAskewBlockIsCutToItsPolygon_data()
{
    QTest::addColumn<bool>("askew");
    QTest::newRow("upright: its box, no layer") << false;
    QTest::newRow("askew: its polygon") << true;
}

// The page art's layer in a window: what shows of it inside the text block's box, outside the
// block's polygon, after the frame came in a little.
void TestSdqFramedLayer::anAskewBlockIsCutToItsPolygon()
{
    QFETCH(bool, askew);
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Qirfa.Quran.PageView
        Item {
            width: 430; height: 630
            property alias framedLayer: framed
            Rectangle { anchors.fill: parent; color: "white" }
            SdqFramedLayer {
                id: framed
                clipToBody: true
                Rectangle { anchors.fill: parent; color: "#ff0000" }
                // Where it was: the layer is neither flipped nor moved.
                Rectangle { x: 150; y: 150; width: 40; height: 40; color: "#0000ff" }
            }
        })",
                      QUrl());
    QQuickWindow window;
    window.resize(430, 630);
    // root owns the item; setParentItem() below only places it in the window's scene. Declared
    // after the window, root is destroyed first, while the window still exists.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto* item = qobject_cast<QQuickItem*>(root.get());
    item->setParentItem(window.contentItem());
    auto* layer = qvariant_cast<SdqFramedLayerItem*>(root->property("framedLayer"));
    QVERIFY(layer);
    const SdqFullPageGeometryPtr g = geometry(askew);
    layer->setGeometry(g);
    layer->setT(0.25);
    // Only the askew block needs the polygon cut and its pixel layer; for an upright one
    // layerPixels() stays empty.
    QCOMPARE(layer->polygonal(), askew);
    QCOMPARE(layer->layerPixels().isEmpty(), !askew);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QList<QPointF> clip = g->bodyClip();
    const QRectF box = QPolygonF(clip).boundingRect();
    // Probes are given in the layer's own coordinates and carried through its current transform,
    // then scaled by the device pixel ratio, since a grabbed image can have more pixels than the
    // scene has units.
    const auto colourAt = [&](const QImage& shot, QPointF inLayer) {
        const QPointF p = layer->mapToScene(inLayer) * shot.devicePixelRatio();
        return shot.pixelColor(p.toPoint());
    };
    const QPointF centre = box.center();
    const QPointF boxCorner = box.topLeft() + QPointF(4, 4); // inside the box, outside an askew block
    const QPointF outside = box.topLeft() - QPointF(6, 6);
    QImage shot;
    // Rendering may lag behind exposure, so each retry grabs a new image; the extra parentheses
    // keep the comma expression one macro argument. Once the centre is red, the checks below read
    // that same image.
    QTRY_VERIFY((shot = window.grabWindow(), colourAt(shot, centre) == QColor(Qt::red)));
    // The red rectangle fills the whole layer, so white here shows that the clip cut it off and
    // the paper behind is visible.
    QCOMPARE(colourAt(shot, outside), QColor(Qt::white));
    // The blue square spans 150 to 190 both ways. Flipped over the layer's height of 630 it would
    // lie at 440 to 480, and this probe would read red.
    QCOMPARE(colourAt(shot, QPointF(160, 160)), QColor(Qt::blue));
    QCOMPARE(colourAt(shot, QPointF(160, 200)), QColor(Qt::red));
    QCOMPARE(colourAt(shot, boxCorner), askew ? QColor(Qt::white) : QColor(Qt::red));
    // Along the askew top edge: just below it the page, just above it the paper around it.
    if (askew) {
        const QPointF a = clip[0], b = clip[1];
        const QPointF mid = (a + b) / 2;
        QCOMPARE(colourAt(shot, mid + QPointF(0, 4)), QColor(Qt::red));
        QCOMPARE(colourAt(shot, mid - QPointF(0, 4)), QColor(Qt::white));
    }
}

QTEST_MAIN(TestSdqFramedLayer)
#include "tst_sdq_framed_layer.moc"
