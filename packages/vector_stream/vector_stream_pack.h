#pragma once

// A drawing stream laid out for storage: the same bytes rearranged so that a general-purpose
// compressor finds what repeats in them. The points' coordinates, most of a page's stream,
// are binary32 numbers that gzip hardly shrinks as they stand; stored as the difference of
// each coordinate's bits from the same coordinate of the point before in its path, and split
// into four planes (every word's lowest byte, then the next, ...), their high bytes are
// runs of the same few values. Lossless: unpacking gives the stream byte for byte.
//
//   "SQVP", u32 stream bytes, u32 command bytes, u32 point words, the commands (the stream
//   without its points), the four planes of the point words

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

namespace sq {

// Packs a stream; throws VectorStreamError when its commands do not parse (only their
// lengths are read: a stream that parses but does not decode packs and unpacks as it is).
QByteArray packVectorStream(QByteArrayView stream);
// True when the bytes start as a packed stream does.
bool isPackedVectorStream(QByteArrayView bytes);
// The stream again; throws VectorStreamError when the bytes are damaged or would give more
// than maxOutput bytes.
QByteArray unpackVectorStream(QByteArrayView packed, qint64 maxOutput);

} // namespace sq
