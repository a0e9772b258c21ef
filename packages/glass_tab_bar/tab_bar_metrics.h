#pragma once

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJSEngine;
class QQmlEngine;

namespace sq {

// The tab bar's rectangle in window coordinates and the window size it was measured in.
struct TabBarFrame
{
    QRectF rect;
    QSizeF window;
    friend bool operator==(const TabBarFrame&, const TabBarFrame&) = default;
};

// The last geometry the glass tab bar reported, which floating panels and toasts consult to
// line up with it. Nothing on the desktop reports a frame, so readers use their own layout.
// Setting an equal value notifies nobody. In QML: the singleton TabBarMetrics.
class TabBarMetrics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasFrame READ hasFrame NOTIFY frameChanged)

public:
    static TabBarMetrics* instance();
    static TabBarMetrics* create(QQmlEngine*, QJSEngine*);

    const std::optional<TabBarFrame>& frame() const { return m_frame; }
    void setFrame(const std::optional<TabBarFrame>& frame);
    bool hasFrame() const { return m_frame.has_value(); }

    // The reported rectangle when it was measured in this window size (within half a pixel)
    // and is plausible for it; else none.
    static std::optional<QRectF> forWindow(QSizeF window);
    static std::optional<QRectF> forWindow(const std::optional<TabBarFrame>& frame, QSizeF window);

    // At least 60 % of the width, centred within 12, bottom between 75 % of the height and
    // the height plus one.
    static bool plausible(const QRectF& rect, QSizeF window);

    // QML: the rectangle, or null.
    Q_INVOKABLE QVariant frameForWindow(double width, double height) const;
    Q_INVOKABLE void report(const QRectF& rect, double windowWidth, double windowHeight);
    Q_INVOKABLE void clear() { setFrame(std::nullopt); }

signals:
    void frameChanged();

private:
    std::optional<TabBarFrame> m_frame;
};

// The glass tab bar's platter and accessory rectangles; empty on the desktop.
class IOSGlassTabBar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariant platter READ platterValue NOTIFY platterChanged)
    Q_PROPERTY(QVariant accessoryRect READ accessoryRectValue NOTIFY accessoryRectChanged)

public:
    static IOSGlassTabBar* instance();
    static IOSGlassTabBar* create(QQmlEngine*, QJSEngine*);

    const std::optional<QRectF>& platter() const { return m_platter; }
    const std::optional<QRectF>& accessoryRect() const { return m_accessoryRect; }
    void setPlatter(const std::optional<QRectF>& rect);
    void setAccessoryRect(const std::optional<QRectF>& rect);

    QVariant platterValue() const { return m_platter ? QVariant(*m_platter) : QVariant(); }
    QVariant accessoryRectValue() const { return m_accessoryRect ? QVariant(*m_accessoryRect) : QVariant(); }

signals:
    void platterChanged();
    void accessoryRectChanged();

private:
    std::optional<QRectF> m_platter;
    std::optional<QRectF> m_accessoryRect;
};

} // namespace sq
