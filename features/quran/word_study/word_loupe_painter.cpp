/*
 * Paints a crop of a page around one word in layers, from faded ink up to the pick ring, and
 * answers where taps and words lie in it. The contour paths come from currentPaths() for both
 * paint() and contourAt(), so a tap is tested against the same shapes that are drawn. The setters
 * store a changed value, ask for a repaint with update() and emit a signal; they build no paths
 * themselves. Without a geometry, painting stops at once and the lookups return their -1 values.
 */
#include "features/quran/word_study/word_loupe_painter.h"

#include <QtGui/QLinearGradient>
#include <QtGui/QPainter>

namespace sq {

namespace {

constexpr double kLoupeFade = 26;

// Scales the colour's own alpha and does not replace it: an ink at 0.5 with a factor of 0.28 ends
// at 0.14.
QColor loupeWithAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(colour.alphaF() * alpha));
    return colour;
}

} // namespace

WordLoupePainter::WordLoupePainter(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

const LoupeContourPaths& WordLoupePainter::currentPaths()
{
    const QSizeF size(width(), height());
    if (m_pathsGeometry != m_geometry.get() || m_pathsSize != size) {
        m_paths = m_geometry ? m_geometry->pathsIn(size) : LoupeContourPaths();
        m_pathsGeometry = m_geometry.get();
        // Once setGeometry() lets go of the old object, this reference keeps its address taken, so
        // a new geometry cannot land there and pass for the cached one.
        m_pathsHold = m_geometry;
        m_pathsSize = size;
        ++m_pathBuilds;
    }
    return m_paths;
}

void WordLoupePainter::paint(QPainter* painter)
{
    if (!m_geometry)
        return;
    const QSizeF size(width(), height());
    const LoupeContourPaths& paths = currentPaths();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_clipRadius > 0) {
        // The clip stays set for every later layer, the ring included.
        QPainterPath clip;
        clip.addRoundedRect(QRectF(QPointF(0, 0), size), m_clipRadius, m_clipRadius);
        painter->setClipPath(clip);
    }

    QPainterPath lineInk;
    QPainterPath otherInk;
    // Contours are gathered into one path per group before filling, because under the odd-even
    // rule a nested contour cuts a hole only if it shares a path with the outer one.
    lineInk.setFillRule(Qt::OddEvenFill);
    otherInk.setFillRule(Qt::OddEvenFill);
    for (const auto& [contour, path] : paths)
        (m_geometry->onWordLine(contour) ? lineInk : otherInk).addPath(path);
    painter->fillPath(otherInk, loupeWithAlpha(m_ink, 0.28));
    painter->fillPath(lineInk, m_ink);

    const QRectF page = m_geometry->pageRectIn(size);
    painter->fillPath(m_geometry->index()->pathForWords({m_geometry->word()}, page, {}, true), m_word);

    const QColor clear = loupeWithAlpha(m_paper, 0);
    QLinearGradient left(0, 0, kLoupeFade, 0);
    left.setColorAt(0, m_paper);
    left.setColorAt(1, clear);
    painter->fillRect(QRectF(0, 0, kLoupeFade, size.height()), left);
    // Runs inwards from the right edge: at a width of 300 the paper is opaque at 300 and clear at
    // 274.
    QLinearGradient right(size.width(), 0, size.width() - kLoupeFade, 0);
    right.setColorAt(0, m_paper);
    right.setColorAt(1, clear);
    painter->fillRect(QRectF(size.width() - kLoupeFade, 0, kLoupeFade, size.height()), right);

    // Drawn after the paper fades, so a ring near a side is not faded with the ink.
    if (m_picked >= 0) {
        if (const std::optional<QRectF> box = m_geometry->ringBoxFor(m_picked, paths, size, m_wholeWord)) {
            const QRectF oval = WordLoupeGeometry::ringOvalAround(*box);
            painter->setPen(Qt::NoPen);
            painter->setBrush(loupeWithAlpha(m_ring, 0.12));
            painter->drawEllipse(oval);
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(m_ring, 2.2));
            painter->drawEllipse(oval);
        }
    }
}

int WordLoupePainter::contourAt(double x, double y)
{
    if (!m_geometry)
        return -1;
    return nearestContourAt(QPointF(x, y), currentPaths()).value_or(-1);
}

QPointF WordLoupePainter::wordCentre(int which) const
{
    if (!m_geometry)
        return {-1, -1};
    // Any value but 0 and 1 takes the word after, so 7 would pass for 2 here; the range test below
    // turns it away.
    const std::optional<int> word = which == 0 ? std::optional<int>(m_geometry->word())
                                    : which == 1 ? m_geometry->before()
                                                 : m_geometry->after();
    if (!word || which < 0 || which > 2)
        return {-1, -1};
    const MushafInkRect box = m_geometry->index()->boundsOf(*word);
    const QRectF page = m_geometry->pageRectIn(QSizeF(width(), height()));
    // The box is in fractions of the page: a centre of 0.5 on a page with left -200 and width 1000
    // gives x = 300.
    return {page.left() + box.centreX() * page.width(), page.top() + box.centreY() * page.height()};
}

double WordLoupePainter::heightFor(double width) const
{
    return m_geometry ? m_geometry->heightFor(width) : 116.0;
}

void WordLoupePainter::setGeometry(WordLoupeGeometryPtr geometry)
{
    if (geometry == m_geometry)
        return;
    m_geometry = std::move(geometry);
    update();
    emit geometryChanged();
}

QVariant WordLoupePainter::geometryValue() const
{
    return m_geometry ? QVariant::fromValue(m_geometry) : QVariant();
}

void WordLoupePainter::setGeometryValue(const QVariant& value)
{
    // A value of another type clears the geometry and does not leave the old one in place.
    setGeometry(value.canConvert<WordLoupeGeometryPtr>() ? value.value<WordLoupeGeometryPtr>() : nullptr);
}

void WordLoupePainter::setColour(QColor& field, const QColor& colour)
{
    if (field == colour)
        return;
    field = colour;
    update();
    emit coloursChanged();
}

void WordLoupePainter::setInkColour(const QColor& colour)
{
    setColour(m_ink, colour);
}

void WordLoupePainter::setWordColour(const QColor& colour)
{
    setColour(m_word, colour);
}

void WordLoupePainter::setPaperColour(const QColor& colour)
{
    setColour(m_paper, colour);
}

void WordLoupePainter::setRingColour(const QColor& colour)
{
    setColour(m_ring, colour);
}

void WordLoupePainter::setPicked(int contour)
{
    // Every negative becomes -1, so going from -1 to -5 counts as no change.
    if (contour < 0)
        contour = -1;
    if (contour == m_picked)
        return;
    m_picked = contour;
    update();
    emit pickedChanged();
}

void WordLoupePainter::setWholeWord(bool whole)
{
    if (whole == m_wholeWord)
        return;
    m_wholeWord = whole;
    update();
    emit pickedChanged();
}

void WordLoupePainter::setClipRadius(double radius)
{
    if (radius == m_clipRadius)
        return;
    m_clipRadius = radius;
    update();
    emit geometryChanged();
}

} // namespace sq
