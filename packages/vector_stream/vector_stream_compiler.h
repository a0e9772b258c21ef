#pragma once

#include "packages/vector_stream/vector_stream_error.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtGui/QRgb>

namespace sq {

struct VectorCompileOptions
{
    // The colour that "currentColor" stands for when no element sets "color".
    QRgb currentColour = 0xFF000000u;
    // Kept for text, which this compiler does not draw.
    double fontSize = 14;
    double xHeight = 7;
};

// Compiles SVG (UTF-8) into a drawing stream. Understood: svg with viewBox or width and
// height; g, a and nested svg as groups; path, rect, circle, ellipse, line, polyline, polygon;
// image with a base64 data URI. Presentation attributes and inline style declarations for
// fill, stroke and their opacities, fill-rule, stroke width, caps and joins, opacity, color,
// display and visibility; every transform (matrix, translate, scale, rotate, skew) is
// applied to the points. Paints are solid colours (hex, rgb(), names, currentColor; var()
// takes its fallback; a url() paint takes its fallback colour or none). Definitions, clip
// paths, masks, gradients, text and use elements draw nothing. Path data follows the SVG
// grammar and, as SVG prescribes, a path is drawn up to its first error.
// Throws VectorStreamError for markup that is not well-formed, a root that is not svg, or a
// document without a usable size.
QByteArray compileSvgToVectorStream(QByteArrayView svgUtf8, const VectorCompileOptions& options = {});

} // namespace sq
