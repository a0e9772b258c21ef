#pragma once

// The SVG value grammars the compiler reads: numbers, lengths, colours, transforms and path
// data (with SVG's own number grammar, where ".5.5" is two numbers).

#include "packages/vector_stream/internal/stream_writer.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QStringView>
#include <QtGui/QRgb>
#include <QtGui/QTransform>

#include <optional>

namespace sq::vector_stream {

// Reads one SVG number at `i` (after separators); false, with `i` unchanged, when none is there.
bool scanSvgNumber(QStringView text, qsizetype& i, double& value);
QList<double> parseNumberList(QStringView text);
std::optional<double> parseSvgLength(QStringView text);
std::optional<double> parseSvgOpacity(QStringView text);
std::optional<QRgb> parseSvgColour(QStringView text);
std::optional<QTransform> parseSvgTransform(QStringView text);

// Appends SVG path data, mapped through `t`; stops at the first error, keeping what came before.
void appendSvgPathData(QStringView d, const QTransform& t, PathData& out);
void appendSvgRect(const QRectF& rect, double rx, double ry, const QTransform& t, PathData& out);
void appendSvgEllipse(QPointF centre, double rx, double ry, const QTransform& t, PathData& out);

} // namespace sq::vector_stream
