#pragma once

// The layout of a drawing stream. All numbers are little-endian; floats are IEEE 754
// binary32. A stream is a 16-byte header followed by commands, each a one-byte tag and its
// fields:
//
//   header      "SQVS", u16 version, u16 flags (0), f32 width, f32 height
//   Paint       u32 id, u8 style (0 fill, 1 stroke), u32 ARGB colour,
//               stroke only: f32 width, u8 cap, u8 join, f32 miter limit
//   Path        u32 id, u8 fill rule (0 non-zero, 1 even-odd), u32 verb count, u32 point
//               count, the verbs (u8 each), then the points (f32 x, f32 y each)
//   DrawPath    u32 path id, u32 paint id
//   Image       u32 id, u32 byte count, the encoded image
//   DrawImage   u32 image id, f32 x y width height, f32 m11 m12 m21 m22 dx dy
//
// Ids of each kind count up from 0 in the order they are defined; a draw names only ids
// already defined. Verbs: 0 move (1 point), 1 line (1), 2 cubic (3), 3 close (0).

#include <QtCore/QtGlobal>

namespace sq::vector_stream {

inline constexpr char kMagic[4] = {'S', 'Q', 'V', 'S'};
inline constexpr quint16 kVersion = 1;
inline constexpr int kHeaderSize = 16;

enum Tag : quint8 {
    TagPaint = 1,
    TagPath = 2,
    TagDrawPath = 3,
    TagImage = 4,
    TagDrawImage = 5,
};

enum Verb : quint8 {
    VerbMove = 0,
    VerbLine = 1,
    VerbCubic = 2,
    VerbClose = 3,
};

inline constexpr int pointsOf(quint8 verb)
{
    return verb == VerbCubic ? 3 : verb == VerbClose ? 0 : 1;
}

} // namespace sq::vector_stream
