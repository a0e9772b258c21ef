#include "features/quran/page_view/sdq_framed_layer.h"

#include "features/quran/view/widgets/mushaf/sdq_full_page_boxes.h"

#include <QtTest/QtTest>

using namespace sq;

namespace {

SdqFullPageGeometryPtr geometry()
{
    SdqPagePlacement p;
    p.matrix = SdqMat3::scaleTranslate(1, 658, 1, 893.5);
    p.corners = {QPointF(828, 998), QPointF(4392, 998), QPointF(4392, 6293), QPointF(828, 6293)};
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
    QVERIFY(qAbs(layer.mapToItem(nullptr, p).x() - g->fromBody(p, 1).x()) < 1e-3);
    QVERIFY(qAbs(layer.mapToItem(nullptr, p).y() - g->fromBody(p, 1).y()) < 1e-3);
}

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

QTEST_MAIN(TestSdqFramedLayer)
#include "tst_sdq_framed_layer.moc"
