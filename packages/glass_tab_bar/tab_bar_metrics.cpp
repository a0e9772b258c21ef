/*
 * Keeps the last reported tab bar geometry in process-wide objects shared by C++ and QML, and
 * decides whether a stored frame still fits a given window. A report goes through setFrame, and
 * readers come back through forWindow, which yields the rectangle only when the window size
 * matches and the rectangle is plausible. The setters store the value before they emit, so a slot
 * that reads it back sees the new one.
 */
#include "packages/glass_tab_bar/tab_bar_metrics.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtQml/QQmlEngine>

#include <cmath>

namespace sq {

namespace {

template<typename T>
T* sharedInstance()
{
    // The QPointer becomes null when the application deletes the object as its child, so a later
    // call makes a new one instead of returning a dangling pointer.
    static QPointer<T> shared;
    if (!shared)
        shared = new T();
    // An instance made before the application object exists is adopted by the first call after it.
    if (!shared->parent() && QCoreApplication::instance())
        shared->setParent(QCoreApplication::instance());
    return shared;
}

} // namespace

TabBarMetrics* TabBarMetrics::instance() { return sharedInstance<TabBarMetrics>(); }

TabBarMetrics* TabBarMetrics::create(QQmlEngine*, QJSEngine*)
{
    TabBarMetrics* metrics = instance();
    // The object must outlive any one engine; without this the QML engine would take it over and
    // delete it.
    QQmlEngine::setObjectOwnership(metrics, QQmlEngine::CppOwnership);
    return metrics;
}

void TabBarMetrics::setFrame(const std::optional<TabBarFrame>& frame)
{
    if (frame == m_frame)
        return;
    m_frame = frame;
    emit frameChanged();
}

std::optional<QRectF> TabBarMetrics::forWindow(QSizeF window)
{
    return forWindow(instance()->frame(), window);
}

std::optional<QRectF> TabBarMetrics::forWindow(const std::optional<TabBarFrame>& frame, QSizeF window)
{
    if (!frame)
        return std::nullopt;
    if (std::abs(frame->window.width() - window.width()) > 0.5
        || std::abs(frame->window.height() - window.height()) > 0.5)
        return std::nullopt;
    if (!plausible(frame->rect, window))
        return std::nullopt;
    return frame->rect;
}

bool TabBarMetrics::plausible(const QRectF& rect, QSizeF window)
{
    const double w = window.width();
    const double h = window.height();
    // For a 1280 by 800 window: width from 768, centre x from 628 to 652, bottom from 600 to 801.
    return rect.width() >= 0.6 * w && std::abs(rect.center().x() - w / 2) <= 12
           && rect.bottom() >= 0.75 * h && rect.bottom() <= h + 1;
}

QVariant TabBarMetrics::frameForWindow(double width, double height) const
{
    const auto rect = forWindow(m_frame, QSizeF(width, height));
    return rect ? QVariant(*rect) : QVariant();
}

void TabBarMetrics::report(const QRectF& rect, double windowWidth, double windowHeight)
{
    setFrame(TabBarFrame{rect, QSizeF(windowWidth, windowHeight)});
}

IOSGlassTabBar* IOSGlassTabBar::instance() { return sharedInstance<IOSGlassTabBar>(); }

IOSGlassTabBar* IOSGlassTabBar::create(QQmlEngine*, QJSEngine*)
{
    IOSGlassTabBar* bar = instance();
    QQmlEngine::setObjectOwnership(bar, QQmlEngine::CppOwnership);
    return bar;
}

void IOSGlassTabBar::setPlatter(const std::optional<QRectF>& rect)
{
    if (rect == m_platter)
        return;
    m_platter = rect;
    emit platterChanged();
}

void IOSGlassTabBar::setAccessoryRect(const std::optional<QRectF>& rect)
{
    if (rect == m_accessoryRect)
        return;
    m_accessoryRect = rect;
    emit accessoryRectChanged();
}

} // namespace sq
