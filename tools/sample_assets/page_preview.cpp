/*
 * Turns a page's SVG into a raster preview: theme colour expressions become plain hex colours,
 * then Qt's SVG renderer paints the result onto a white image.
 */
#include "tools/sample_assets/page_preview.h"

#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>

namespace sq::sample_assets {

QImage renderPagePreview(const QByteArray& svg, int width)
{
    // The expressions that contain the text expression go first.
    static const std::pair<const char*, const char*> kLight[] = {
        {"var(--mushaf-bg,#FBF6E9)", "#FBF6E9"},
        {"var(--mushaf-gold,#B8912F)", "#B8912F"},
        {"var(--mushaf-green,#5A964D)", "#5A964D"},
        {"var(--mushaf-ink,var(--mushaf-text,#101010))", "#101010"},
        {"var(--mushaf-mark,var(--mushaf-text,#101010))", "#101010"},
        {"var(--mushaf-sajda,var(--mushaf-text,#101010))", "#101010"},
        {"var(--mushaf-text,#101010)", "#101010"},
    };
    QByteArray plain = svg;
    // Replacing the text expression first would leave var(--mushaf-ink,#101010), which no entry
    // matches.
    for (const auto& [expression, colour] : kLight)
        plain.replace(expression, colour);
    QSvgRenderer renderer(plain);
    if (!renderer.isValid())
        return {};
    const QSizeF size = renderer.viewBoxF().size();
    // The height follows the view box's proportions, rounded down: 3904 by 5504 units at width 976
    // gives 1376 pixels.
    QImage image(width, int(width * size.height() / size.width()), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it is filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    return image;
}

} // namespace sq::sample_assets
