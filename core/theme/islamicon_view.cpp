/*
 * Paints a one-colour SVG, chosen by icon or by resource path, centred in the item. reload() puts
 * the colour into the SVG text and parses it into a renderer; paint() draws that renderer into a
 * cached image and then draws the image with the colour's alpha. Setters drop just what their
 * change makes stale: a new drawing or tint reloads, a new size clears the image, and a new alpha
 * repaints.
 */
#include "core/theme/islamicon_view.h"

#include <QtCore/QFile>
#include <QtGui/QPainter>
#include <QtQuick/QQuickWindow>
#include <QtSvg/QSvgRenderer>

namespace sq {

IslamiconView::IslamiconView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(m_size, m_size);
    setAntialiasing(true);
}

// Defined here, where QSvgRenderer is a complete type, as the unique_ptr needs that to delete it.
IslamiconView::~IslamiconView() = default;

QString IslamiconView::iconName() const
{
    return m_icon ? islamiconName(*m_icon) : QString();
}

void IslamiconView::setIconName(const QString& name)
{
    const std::optional<Islamicon> icon = islamiconFromName(name);
    if (!icon && !name.isEmpty())
        qWarning().noquote() << "islamicons: no icon named" << name;
    // An unknown name counts as no icon: it clears the one set before, or changes nothing when
    // none was set.
    if (icon == m_icon)
        return;
    m_icon = icon;
    reload();
    emit iconChanged();
}

void IslamiconView::setIcon(Islamicon icon)
{
    setIconName(islamiconName(icon));
}

void IslamiconView::setSource(const QString& source)
{
    if (source == m_source)
        return;
    m_source = source;
    // While an icon is set this draws the icon again; the stored source shows once the icon is
    // cleared.
    reload();
    emit iconChanged();
}

void IslamiconView::setSize(double size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    // The renderer stays, since a vector drawing scales; the image alone must be made again.
    m_image = QImage();
    update();
    emit sizeChanged();
}

void IslamiconView::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    // rgb() leaves alpha out, so going from opaque to half-transparent black repaints without
    // parsing the SVG again.
    const bool tintChanged = color.rgb() != m_color.rgb();
    m_color = color;
    if (tintChanged)
        reload();
    else
        update();
    emit colorChanged();
}

bool IslamiconView::isValid() const
{
    return m_renderer && m_renderer->isValid();
}

QByteArray IslamiconView::coloredSvg(Islamicon icon, const QColor& color)
{
    return coloredSvgAt(QStringLiteral(":/") + islamiconAssetPath(icon), color);
}

QByteArray IslamiconView::coloredSvgAt(const QString& resourcePath, const QColor& color)
{
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray svg = file.readAll();
    // HexRgb writes "#rrggbb" without alpha, which paint() applies instead.
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return svg;
}

void IslamiconView::reload()
{
    // Both are dropped first, so a drawing that fails to load leaves the view blank and not valid,
    // not showing the previous one.
    m_renderer.reset();
    m_image = QImage();
    const QString path = m_icon ? QStringLiteral(":/") + islamiconAssetPath(*m_icon) : m_source;
    if (!path.isEmpty()) {
        auto renderer = std::make_unique<QSvgRenderer>(coloredSvgAt(path, m_color));
        if (renderer->isValid())
            m_renderer = std::move(renderer);
        else
            qWarning().noquote() << "islamicons: cannot draw" << path;
    }
    update();
}

void IslamiconView::paint(QPainter* painter)
{
    if (!isValid() || m_size <= 0)
        return;
    // Drawn through an image: the drawing resets the painter's opacity, the image keeps it.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up to whole device pixels: size 25 at ratio 1.25 is 31.25 and takes 32.
    const QSize pixels(qCeil(m_size * dpr), qCeil(m_size * dpr));
    // Also true for a cleared image, and after a move to a screen whose ratio gives another pixel
    // size.
    if (m_image.size() != pixels) {
        m_image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        QPainter imagePainter(&m_image);
        imagePainter.setRenderHint(QPainter::Antialiasing);
        m_renderer->render(&imagePainter, QRectF(QPointF(0, 0), pixels));
        // Set after rendering, so that the image painter worked in plain device pixels.
        m_image.setDevicePixelRatio(dpr);
    }
    // A 40 wide item with size 24 starts the drawing at x = 8.
    const QRectF box((width() - m_size) / 2, (height() - m_size) / 2, m_size, m_size);
    painter->setOpacity(m_color.alphaF());
    painter->drawImage(box, m_image);
}

} // namespace sq
