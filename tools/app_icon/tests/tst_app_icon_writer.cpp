/*
 * Checks the joined icon by drawing the real mark at the shipped sizes, testing header fields in
 * the raw bytes and then reading the images back through Qt's own ico reader. A second test covers
 * failure, where one bad image must leave no output at all.
 */
#include "tools/app_icon/app_icon_writer.h"
#include "tools/sample_assets/family_app_icon.h"

#include <QtCore/QBuffer>
#include <QtCore/QtEndian>
#include <QtGui/QImageReader>
#include <QtTest/QtTest>

using namespace sq;

class TestAppIconWriter : public QObject
{
    Q_OBJECT
private slots:
    void everySizeReadsBackWithQtsIcoReader()
    {
        QByteArray icon = writeAppIcon(kAppIconSizes, &sample_assets::drawFamilyAppIcon);
        QVERIFY(!icon.isEmpty());
        QCOMPARE(qFromLittleEndian<quint16>(icon.constData() + 2), quint16(1));
        QCOMPARE(qFromLittleEndian<quint16>(icon.constData() + 4), quint16(kAppIconSizes.size()));

        QBuffer buffer(&icon);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "ico");
        QCOMPARE(reader.imageCount(), kAppIconSizes.size());
        QList<int> sizes;
        for (int i = 0; i < reader.imageCount(); ++i) {
            // The reader must be moved to each image before read(), which decodes the current one.
            QVERIFY(reader.jumpToImage(i));
            const QImage image = reader.read();
            QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
            QCOMPARE(image.width(), image.height());
            QVERIFY(image.hasAlphaChannel());
            sizes << image.width();
            // The mark's gold ground at the corner, white in the middle of the 256 image.
            if (image.width() == 256) {
                QCOMPARE(image.pixelColor(2, 2).rgb(), QColor(0x8a, 0x6d, 0x2f).rgb());
                QCOMPARE(image.pixelColor(128, 86).rgb() | 0xff000000u, qRgb(255, 255, 255));
            }
        }
        // Comparing the lists checks the order as well as the sizes, so images must be stored in
        // the order requested.
        QCOMPARE(sizes, kAppIconSizes);
    }

    void anImageThatCannotBeEncodedWritesNothing()
    {
        // Size 16 encodes and size 0 gives a null image, so the failure comes after one success;
        // the result must still be empty, not an icon of one image.
        QCOMPARE(writeAppIcon({16, 0}, [](int size) { return size ? QImage(size, size, QImage::Format_ARGB32) : QImage(); }),
                 QByteArray());
    }
};

QTEST_MAIN(TestAppIconWriter)
#include "tst_app_icon_writer.moc"
