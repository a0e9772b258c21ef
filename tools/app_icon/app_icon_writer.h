#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtGui/QImage>

#include <functional>

namespace sq {

// The sizes of the executable's icon group, in pixels.
inline const QList<int> kAppIconSizes{16, 20, 24, 32, 40, 48, 64, 256};

// One .ico file holding a 32-bit image of every size, each drawn by `draw` and encoded by
// Qt's ico writer (which writes one image a file); their directories are joined into one.
// Empty when an image cannot be encoded.
QByteArray writeAppIcon(const QList<int>& sizes, const std::function<QImage(int)>& draw);

} // namespace sq
