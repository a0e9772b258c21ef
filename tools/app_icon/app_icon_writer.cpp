/*
 * Builds one multi-image icon in memory by encoding each size as a complete single-image .ico,
 * cutting out its directory entry and image data, and joining the pieces under a new directory.
 * The offset is the one entry field that must change, because each piece was encoded as if it
 * stood alone. One image that fails to encode makes the whole result empty.
 */
#include "tools/app_icon/app_icon_writer.h"

#include <QtCore/QBuffer>
#include <QtCore/QtEndian>
#include <QtGui/QImageWriter>

namespace sq {

namespace {

constexpr int kDirectorySize = 6;
constexpr int kEntrySize = 16;

struct EncodedImage
{
    QByteArray entry; // the 16-byte directory entry, its offset still the single file's
    QByteArray data;
};

std::optional<EncodedImage> encodeOne(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image.convertToFormat(QImage::Format_ARGB32)))
        return std::nullopt;
    // A single-image file: its directory, one entry, then the image.
    if (bytes.size() < kDirectorySize + kEntrySize || qFromLittleEndian<quint16>(bytes.constData() + 4) != 1)
        return std::nullopt;
    const QByteArray entry = bytes.mid(kDirectorySize, kEntrySize);
    const quint32 size = qFromLittleEndian<quint32>(entry.constData() + 8);
    const quint32 offset = qFromLittleEndian<quint32>(entry.constData() + 12);
    // Widened to 64 bits so that the sum of two 32-bit fields cannot wrap round and pass the
    // check.
    if (qint64(offset) + size > bytes.size())
        return std::nullopt;
    return EncodedImage{entry, bytes.mid(int(offset), int(size))};
}

} // namespace

QByteArray writeAppIcon(const QList<int>& sizes, const std::function<QImage(int)>& draw)
{
    QList<EncodedImage> images;
    for (int size : sizes) {
        std::optional<EncodedImage> image = encodeOne(draw(size));
        if (!image)
            return {};
        images << *image;
    }
    QByteArray out(kDirectorySize, '\0');
    qToLittleEndian<quint16>(1, out.data() + 2); // an icon file
    qToLittleEndian<quint16>(quint16(images.size()), out.data() + 4);
    // The first image follows the directory and all the entries: with 8 images, at 6 + 16 * 8 =
    // 134.
    quint32 offset = quint32(kDirectorySize + kEntrySize * images.size());
    for (EncodedImage& image : images) {
        qToLittleEndian<quint32>(offset, image.entry.data() + 12);
        out += image.entry;
        offset += quint32(image.data.size());
    }
    for (const EncodedImage& image : images)
        out += image.data;
    return out;
}

} // namespace sq
