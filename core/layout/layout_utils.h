#pragma once

// Two small helpers of the screens: where a view sits in its window (to anchor the share
// sheet to it) and how much the user's text size enlarges body text. QML: import
// Qirfa.Layout and use the LayoutUtils singleton.

#include <QtCore/QObject>
#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

#include <QtQuick/QQuickItem>

namespace sq {

// Maps a font size to the size the user's text setting makes of it. Linear by default;
// a nonlinear scaler enlarges small text more than large text, or the reverse.
class TextScaler
{
public:
    explicit TextScaler(double factor = 1.0);
    explicit TextScaler(std::function<double(double)> scale);

    double scale(double fontSize) const;

    // The scaler of the application's window; linear 1.0 until the root view sets it.
    // UI thread only.
    static TextScaler current();
    static void setCurrent(TextScaler scaler);

private:
    double m_factor = 1.0;
    std::function<double(double)> m_scale;
};

// The scaled size of 14-point text divided by 14.
double bodyTextFactor(const TextScaler& scaler = TextScaler::current());

// The item's rectangle in its window's coordinates (its top-left corner mapped to the
// window, with its own size), clipped to the window; none when the item has no window or
// no size yet, or lies wholly outside the window.
std::optional<QRectF> shareAnchorRect(const QQuickItem* item);

class LayoutUtils : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // A rect, or undefined.
    Q_INVOKABLE QVariant shareAnchorRect(QQuickItem* item) const;
    Q_INVOKABLE double bodyTextFactor() const;
};

} // namespace sq
