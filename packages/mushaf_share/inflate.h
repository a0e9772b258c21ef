#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

namespace sq {

// The most bytes one page asset may inflate to; more is a CompressionError (TooLarge), so a
// replaced or damaged asset cannot exhaust memory.
inline constexpr qint64 kMushafPageInflateCap = 64ll << 20;

// Gzip when the bytes are longer than 2 and start 1F 8B, Brotli otherwise. Throws
// CompressionError for truncated, corrupt or oversized data.
QByteArray inflatePageBytes(QByteArrayView bytes, qint64 maxOutput = kMushafPageInflateCap);

} // namespace sq
