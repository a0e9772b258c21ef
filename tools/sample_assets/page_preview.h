#pragma once

#include <QtCore/QByteArray>
#include <QtGui/QImage>

namespace sq::sample_assets {

// Draws a page's SVG text with the light theme's colours (each layer's fill expression
// replaced by its fallback colour), `width` pixels wide. A null image when it cannot be read.
QImage renderPagePreview(const QByteArray& svg, int width);

} // namespace sq::sample_assets
