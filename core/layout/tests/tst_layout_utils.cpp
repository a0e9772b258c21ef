/*
 * Checks the share anchor against a 400 x 300 window that is never shown, and the body text factor
 * with linear and nonlinear scalers. The anchor rows give the item's place in a parent that lies
 * at (10, 20), so each expected rectangle is shifted by that much and then clipped to the window.
 */
#include "core/layout/layout_utils.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>
#include <QtTest/QTest>

#include <cmath>

// Lets the optional rectangle be used as a test data column.
Q_DECLARE_METATYPE(std::optional<QRectF>)

class LayoutUtilsTest : public QObject
{
    Q_OBJECT

private slots:
    void anchorsToVisiblePartOfView_data()
    {
        QTest::addColumn<QRectF>("geometry"); // in the parent's coordinates
        QTest::addColumn<std::optional<QRectF>>("expected");

        QTest::newRow("inside") << QRectF(20, 30, 100, 50) << std::optional<QRectF>(QRectF(30, 50, 100, 50));
        // Mapped to x 350 to 450 and cut at the window's width of 400, which leaves 50.
        QTest::newRow("half off the right") << QRectF(340, 30, 100, 50) << std::optional<QRectF>(QRectF(350, 50, 50, 50));
        QTest::newRow("scrolled off the top") << QRectF(0, -200, 100, 50) << std::optional<QRectF>();
        // The top is mapped to 280 + 20 = 300, exactly the window's height, so nothing is visible.
        QTest::newRow("touching the bottom edge") << QRectF(0, 280, 100, 50) << std::optional<QRectF>();
        QTest::newRow("no size yet") << QRectF(20, 30, 0, 50) << std::optional<QRectF>();
    }

    void anchorsToVisiblePartOfView()
    {
        QFETCH(QRectF, geometry);
        QFETCH(std::optional<QRectF>, expected);

        QQuickWindow window;
        window.resize(400, 300);
        QQuickItem parent(window.contentItem());
        parent.setPosition(QPointF(10, 20)); // the item's box is mapped through its parents
        parent.setSize(QSizeF(400, 300));
        QQuickItem item(&parent);
        item.setPosition(geometry.topLeft());
        item.setSize(geometry.size());

        QCOMPARE(sq::shareAnchorRect(&item), expected);
    }

    void noAnchorWithoutWindow()
    {
        QQuickItem item;
        item.setSize(QSizeF(10, 10));
        QCOMPARE(sq::shareAnchorRect(&item), std::nullopt);
        QCOMPARE(sq::shareAnchorRect(nullptr), std::nullopt);
    }

    void bodyTextFactorIsScaleOf14Points()
    {
        QCOMPARE(sq::bodyTextFactor(sq::TextScaler()), 1.0);
        QCOMPARE(sq::bodyTextFactor(sq::TextScaler(1.3)), 1.3);
        // A nonlinear scaler: the factor is the one at 14 points, not at any other size.
        const sq::TextScaler nonlinear([](double size) { return size + 4 * std::sqrt(14.0 / size); });
        // At 14 points the root is 1, so the size becomes 14 + 4 = 18.
        QCOMPARE(sq::bodyTextFactor(nonlinear), 18.0 / 14.0);

        sq::TextScaler::setCurrent(sq::TextScaler(1.2));
        QCOMPARE(sq::LayoutUtils().bodyTextFactor(), 1.2);
        // The scaler is shared by the whole process, so the linear default is put back for
        // whatever runs next.
        sq::TextScaler::setCurrent(sq::TextScaler());
    }
};

QTEST_MAIN(LayoutUtilsTest)
#include "tst_layout_utils.moc"
