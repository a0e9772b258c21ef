/*
 * Draws a glyph as a Qt Quick item from pictures that are compiled on first use. A property change
 * only schedules a repaint; paint() then asks TrayGlyphPictures for the current glyph and colour,
 * which either finds the picture in a process-wide cache or builds it from the SVG text. Size is
 * not part of the key, since one picture is scaled to whatever square the item offers.
 */
#include "features/quran/shared/tray_glyph_icon.h"

#include "packages/vector_stream/vector_stream.h"

#include <QtCore/QHash>
#include <QtGui/QPainter>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

struct PictureCache
{
    QHash<QString, std::shared_ptr<const VectorPicture>> pictures;
    int compiled = 0;
};

PictureCache& cache()
{
    static PictureCache c;
    return c;
}

} // namespace

QString TrayGlyphPictures::keyOf(TrayGlyph glyph, const QColor& color)
{
    return trayGlyphName(glyph) + u'-' + QString::number(color.rgba());
}

std::shared_ptr<const VectorPicture> TrayGlyphPictures::picture(TrayGlyph glyph, const QColor& color)
{
    PictureCache& c = cache();
    const QString key = keyOf(glyph, color);
    if (auto it = c.pictures.constFind(key); it != c.pictures.cend())
        return it.value();
    std::shared_ptr<const VectorPicture> picture;
    try {
        // The SVG text is compiled to a byte stream, which is decoded into the builder that yields
        // the picture.
        const QByteArray stream = compileSvgToVectorStream(trayGlyphSvg(glyph, color).toUtf8());
        VectorPictureBuilder builder;
        decodeVectorStream(stream, builder);
        picture = builder.take();
    } catch (const VectorStreamError&) {
        picture = std::make_shared<VectorPicture>(); // our own markup: a fault shows as nothing
    }
    // Failures are counted and cached too, so faulty markup is not compiled again at every
    // repaint.
    ++c.compiled;
    c.pictures.insert(key, picture);
    return picture;
}

int TrayGlyphPictures::compiled()
{
    return cache().compiled;
}

void TrayGlyphPictures::clear()
{
    // Replacing the whole struct resets the counter along with the pictures. Callers that still
    // hold a picture keep it alive through their shared_ptr.
    cache() = PictureCache();
}

TrayGlyphIcon::TrayGlyphIcon(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
}

void TrayGlyphIcon::setGlyph(TrayGlyph glyph)
{
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    emit glyphChanged();
    update();
}

void TrayGlyphIcon::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    update();
}

void TrayGlyphIcon::setSize(double size)
{
    if (size == m_size)
        return;
    m_size = size;
    setImplicitSize(size, size);
    emit sizeChanged();
    update();
}

void TrayGlyphIcon::paint(QPainter* painter)
{
    const auto picture = TrayGlyphPictures::picture(m_glyph, m_color);
    if (picture->size().isEmpty())
        return;
    // The largest centred square: an item 40 wide and 24 high gives a side of 24 at x = 8, y = 0.
    const double side = std::min(width(), height());
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    picture->paint(*painter, target);
}

} // namespace sq
