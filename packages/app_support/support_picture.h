#pragma once

// Sent pictures decoded for a chat bubble: bytes from the service (or a file waiting in the
// outbox) become an image no taller than the bubble needs, never the stored size of a
// 20 MiB photograph. Runs in a worker; a picture that does not decode gives a null image.

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

namespace sq {

// A side longer than this is refused before anything is decoded.
inline constexpr int kSupportPictureMaxSide = 16384;

// The picture scaled to `pixelHeight` (its aspect kept; not enlarged), premultiplied ARGB.
QImage decodeSupportPicture(const QByteArray& bytes, int pixelHeight);
QImage decodeSupportPictureFile(const QString& path, int pixelHeight);

} // namespace sq
