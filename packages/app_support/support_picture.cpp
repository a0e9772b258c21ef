/*
 * Both entry points build an image reader, one over bytes held in memory and one over a path, and
 * pass it to the same routine, which checks the stored size, has the reader scale while it decodes
 * and gives premultiplied ARGB or a null image.
 */
#include "packages/app_support/support_picture.h"

#include <QtCore/QBuffer>
#include <QtGui/QImageReader>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

QImage readScaled(QImageReader& reader, int pixelHeight)
{
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (stored.isValid()
        && (stored.width() <= 0 || stored.height() <= 0 || stored.width() > kSupportPictureMaxSide
            || stored.height() > kSupportPictureMaxSide))
        return {};
    if (pixelHeight > 0 && stored.isValid() && stored.height() > pixelHeight) {
        // A stored size of 4000 by 3000 with pixelHeight 300 gives width 400; the floor of 1
        // covers very narrow pictures whose width would round to 0.
        const int width = std::max(1, int(std::lround(double(pixelHeight) * stored.width() / stored.height())));
        reader.setScaledSize(QSize(width, pixelHeight));
    }
    QImage image = reader.read();
    // Checked again after decoding, since some formats report no size beforehand and so passed the
    // first test.
    if (image.isNull() || image.width() > kSupportPictureMaxSide || image.height() > kSupportPictureMaxSide)
        return {};
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

QImage decodeSupportPicture(const QByteArray& bytes, int pixelHeight)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return readScaled(reader, pixelHeight);
}

QImage decodeSupportPictureFile(const QString& path, int pixelHeight)
{
    QImageReader reader(path);
    return readScaled(reader, pixelHeight);
}

} // namespace sq
