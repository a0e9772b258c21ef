// This system's icon in the family-apps list: the splash screen's mark (the rub el hizb: two
// squares, one turned by 45 degrees, around a small circle) in white on the accent's gold,
// written as a 512-pixel PNG under "assets/images/family/", and at 256 pixels as the app icon
// "assets/images/app_icon.png" that the cards' mark and the splash read. The views round its
// corners.

#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/family_app_icon.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>
#include <QtGui/QPainter>

namespace sq::sample_assets {

QImage drawFamilyAppIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(QColor(0x8a, 0x6d, 0x2f));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // The mark's own 24-unit box, drawn over the middle 60 % of the icon.
    const double unit = size * 0.6 / 24.0;
    painter.translate(size * 0.2, size * 0.2);
    painter.scale(unit, unit);
    QPen pen(Qt::white, 1.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF square(5.5, 5.5, 13.0, 13.0);
    painter.drawRect(square);
    painter.save();
    painter.translate(12, 12);
    painter.rotate(45);
    painter.translate(-12, -12);
    painter.drawRect(square);
    painter.restore();
    painter.drawEllipse(QPointF(12, 12), 2.2, 2.2);
    painter.end();
    return image;
}

namespace {

QByteArray pngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void writeFamilyAppIcons(AssetBuild&, const OutputFolder& out)
{
    out.write(QStringLiteral("assets/images/family/sadafiyyah_quran.png"), pngOf(drawFamilyAppIcon(512)));
    out.write(QStringLiteral("assets/images/app_icon.png"), pngOf(drawFamilyAppIcon(256)));
}

} // namespace sq::sample_assets
