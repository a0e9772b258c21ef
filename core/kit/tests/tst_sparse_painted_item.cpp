#include "core/kit/sparse_painted_item.h"

#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGTexture>
#include <QtQuick/QSGTextureProvider>
#include <QtTest/QtTest>

#include <memory>

using namespace sq;

namespace {

class Square : public SparsePaintedItem
{
public:
    int paints = 0;
    void paint(QPainter* painter) override
    {
        ++paints;
        painter->fillRect(boundingRect(), Qt::red);
    }
};

} // namespace

class TestSparsePaintedItem : public QObject
{
    Q_OBJECT

private slots:
    void aHiddenItemGivesItsTextureBackAndPaintsAgainWhenShown();
};

// Under the software renderer a painted item keeps a pixmap of its size; hidden, this one
// lets it go, and shown again it paints afresh.
void TestSparsePaintedItem::aHiddenItemGivesItsTextureBackAndPaintsAgainWhenShown()
{
    QQuickWindow window;
    window.resize(120, 120);
    window.setColor(Qt::white);
    // A visual child only: the test owns it, and it goes before the window.
    auto owned = std::make_unique<Square>();
    Square* square = owned.get();
    square->setParentItem(window.contentItem());
    square->setSize(QSizeF(100, 100));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The pixmap the painted item keeps, by the size of its texture.
    const auto held = [&] {
        QSGTextureProvider* provider = square->textureProvider();
        QSGTexture* texture = provider ? provider->texture() : nullptr;
        return texture ? texture->textureSize() : QSize();
    };
    QCOMPARE(window.grabWindow().pixelColor(50, 50), QColor(Qt::red));
    const int painted = square->paints;
    QVERIFY(painted >= 1);
    QCOMPARE(held(), QSize(100, 100));

    square->setVisible(false);
    QCOMPARE(window.grabWindow().pixelColor(50, 50), QColor(Qt::white));
    QVERIFY(held().width() <= 1 && held().height() <= 1);

    square->setVisible(true);
    QCOMPARE(window.grabWindow().pixelColor(50, 50), QColor(Qt::red));
    QVERIFY(square->paints > painted);
    QCOMPARE(held(), QSize(100, 100));
    // Resized while shown, it paints at its new size, to its far corner.
    square->setSize(QSizeF(110, 110));
    const QImage grown = window.grabWindow();
    QCOMPARE(grown.pixelColor(108, 108), QColor(Qt::red));
    QCOMPARE(held(), QSize(110, 110));
}

QTEST_MAIN(TestSparsePaintedItem)
#include "tst_sparse_painted_item.moc"
