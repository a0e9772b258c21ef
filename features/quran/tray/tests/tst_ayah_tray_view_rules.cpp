/*
 * Checks the velocity tracker and the shadow layers of the ayah tray against fixed numbers. A
 * fresh tracker is fed samples in time order and then asked for a velocity in pixels per second,
 * negative when the position shrinks. The shadow test reads the layers back as variant maps by
 * list position, so their order counts as well as their values.
 */
#include "features/quran/tray/ayah_tray_view_rules.h"

#include <QtTest/QTest>

using namespace sq;

class TstAyahTrayViewRules : public QObject
{
    Q_OBJECT

private slots:
    void trackerFollowsTheRecentMotion_data()
    {
        QTest::addColumn<QList<QPointF>>("samples"); // (time ms, position)
        QTest::addColumn<double>("velocity");
        QTest::newRow("steady down 1 px/ms")
            << QList<QPointF>{{0, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40}} << 1000.0;
        // From 100 to 76 in 48 ms is −0.5 px/ms, so −500 px/s.
        QTest::newRow("steady up 0.5 px/ms")
            << QList<QPointF>{{0, 100}, {16, 92}, {32, 84}, {48, 76}} << -500.0;
        QTest::newRow("old samples do not count")
            << QList<QPointF>{{0, 0}, {10, 200}, {200, 200}, {210, 210}, {220, 220}} << 1000.0;
        // An average over all four samples would give 20 px in 80 ms, 250 px/s; the 60 ms pause
        // must bring it to 0.
        QTest::newRow("a rest before the release stops the flick")
            << QList<QPointF>{{0, 0}, {10, 10}, {20, 20}, {80, 20}} << 0.0;
        QTest::newRow("one sample") << QList<QPointF>{{0, 5}} << 0.0;
        QTest::newRow("none") << QList<QPointF>{} << 0.0;
    }
    void trackerFollowsTheRecentMotion()
    {
        QFETCH(QList<QPointF>, samples);
        QFETCH(double, velocity);
        AyahTrayVelocityTracker tracker;
        for (const QPointF& s : samples)
            tracker.add(s.y(), s.x());
        QVERIFY2(std::abs(tracker.velocity() - velocity) < 1e-6, qPrintable(QString::number(tracker.velocity())));
    }

    void trackerKeepsOnlyItsLastSamples()
    {
        AyahTrayVelocityTracker tracker;
        // A long slow drag then a quick flick: only the flick counts.
        for (int i = 0; i < 50; ++i)
            tracker.add(i * 0.1, i * 8.0);
        // The drag crept at 0.1 px per 8 ms, 12.5 px/s; the flick runs at 20 px per 10 ms, 2000
        // px/s. Averaged together they would stay near 190, under the limit below.
        const double t0 = 50 * 8.0;
        for (int i = 0; i < 5; ++i)
            tracker.add(5 + i * 20.0, t0 + i * 10.0);
        QVERIFY(tracker.velocity() > 500);
        tracker.reset();
        QCOMPARE(tracker.velocity(), 0.0);
    }

    void shadowLayersFollowTheTheme()
    {
        const QVariantList light = AyahTrayViewRules::shadowLayers(QColor(u"#3d7a5a"), false);
        QCOMPARE(light.size(), 2);
        const QVariantMap glow = light[0].toMap();
        QCOMPARE(glow.value("blur").toDouble(), 28.0);
        QCOMPARE(glow.value("spread").toDouble(), 2.0);
        // Compared as a whole percent, because QColor stores alpha as an integer and 0.26 does not
        // come back exactly.
        QCOMPARE(qRound(glow.value("color").value<QColor>().alphaF() * 100), 26);
        const QVariantMap drop = light[1].toMap();
        QCOMPARE(drop.value("dy").toDouble(), 8.0);
        QCOMPARE(drop.value("blur").toDouble(), 18.0);
        const QVariantList dark = AyahTrayViewRules::shadowLayers(QColor(u"#3d7a5a"), true);
        QCOMPARE(dark[0].toMap().value("blur").toDouble(), 16.0);
        QCOMPARE(qRound(dark[1].toMap().value("color").value<QColor>().alphaF() * 100), 22);
    }
};

QTEST_APPLESS_MAIN(TstAyahTrayViewRules)
#include "tst_ayah_tray_view_rules.moc"
