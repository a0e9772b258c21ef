/*
 * Finds the visible part of an item in its window and keeps the text scaler of the whole
 * application. The LayoutUtils methods pass QML calls on to the free functions; the scaler lives
 * in one function-local static without a lock.
 */
#include "core/layout/layout_utils.h"

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickWindow>

namespace sq {

namespace {

TextScaler& currentScaler()
{
    static TextScaler scaler;
    return scaler;
}

} // namespace

TextScaler::TextScaler(double factor)
    : m_factor(factor)
{
}

TextScaler::TextScaler(std::function<double(double)> scale)
    : m_scale(std::move(scale))
{
}

double TextScaler::scale(double fontSize) const
{
    // A scaling function takes precedence; the factor counts only without one.
    return m_scale ? m_scale(fontSize) : fontSize * m_factor;
}

TextScaler TextScaler::current()
{
    return currentScaler();
}

void TextScaler::setCurrent(TextScaler scaler)
{
    currentScaler() = std::move(scaler);
}

double bodyTextFactor(const TextScaler& scaler)
{
    return scaler.scale(14.0) / 14.0;
}

std::optional<QRectF> shareAnchorRect(const QQuickItem* item)
{
    if (!item || !item->window() || item->width() <= 0 || item->height() <= 0)
        return std::nullopt;
    const QRectF box(item->mapToScene(QPointF(0, 0)), QSizeF(item->width(), item->height()));
    const QQuickWindow* window = item->window();
    const QRectF visible = box.intersected(QRectF(0, 0, window->width(), window->height()));
    // A box that only touches the window's edge has no visible area and gives no anchor.
    if (visible.left() >= visible.right() || visible.top() >= visible.bottom())
        return std::nullopt;
    return visible;
}

QVariant LayoutUtils::shareAnchorRect(QQuickItem* item) const
{
    const std::optional<QRectF> rect = sq::shareAnchorRect(item);
    // An invalid QVariant reaches QML as undefined.
    return rect ? QVariant(*rect) : QVariant();
}

double LayoutUtils::bodyTextFactor() const
{
    return sq::bodyTextFactor();
}

} // namespace sq
