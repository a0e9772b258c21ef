#pragma once

#include "core/async/clock.h"

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The six mark colours as the swatch views show them, in palette order.
class AyahMarkSwatchSet : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList entries READ entries CONSTANT)
    Q_PROPERTY(double paddingFraction MEMBER kPaddingFraction CONSTANT)
    Q_PROPERTY(int tooltipDelayMs MEMBER kTooltipDelayMs CONSTANT)
    Q_PROPERTY(int checkGlyph MEMBER kCheckGlyph CONSTANT)

public:
    // Horizontal padding on each side of a swatch, as a fraction of its diameter.
    static constexpr double kPaddingFraction = 0.14;
    static constexpr int kTooltipDelayMs = 400;
    static constexpr int kCheckGlyph = 0xF00C;

    using QObject::QObject;

    // Each entry: index, name, solid colour and the accessible label.
    static QVariantList entries();
    // The row's width for a diameter: six swatches with their padding.
    Q_INVOKABLE static double rowWidth(double size);
};

// Where the colour strip of a button goes and when it shows: on hover or a long press, below
// the button when its top is near the top of the screen, else above; a pending hide lets the
// pointer cross from the button onto the strip.
class AyahMarkSwatchHoverState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    Q_PROPERTY(bool below READ below NOTIFY belowChanged)
    Q_PROPERTY(bool hidePending READ hidePending NOTIFY hidePendingChanged)

public:
    // A button whose top lies less than this far from the top of the screen opens below.
    static constexpr double kBelowUnder = 72;
    static constexpr double kGap = 8;
    static constexpr int kHideDelayMs = 280;

    explicit AyahMarkSwatchHoverState(QObject* parent = nullptr);
    explicit AyahMarkSwatchHoverState(Clock& clock, QObject* parent = nullptr);
    ~AyahMarkSwatchHoverState() override;

    static bool opensBelow(double buttonTop) { return buttonTop < kBelowUnder; }
    // The strip's top left: its top centre 8 under the button's bottom centre, or its bottom
    // centre 8 over the button's top centre.
    Q_INVOKABLE static QPointF stripTopLeft(const QRectF& button, const QSizeF& strip, bool below);

    bool shown() const { return m_shown; }
    bool below() const { return m_below; }
    bool hidePending() const { return m_hide.isActive(); }

    // Cancels a pending hide; when hidden, places the strip by the button's top on screen and
    // shows it. A button not laid out (null) shows nothing.
    Q_INVOKABLE void show(const QVariant& buttonTopOnScreen);
    Q_INVOKABLE void hideSoon();
    Q_INVOKABLE void hide();
    // A colour was picked in the strip: `picked`, then hidden.
    Q_INVOKABLE void pick(int index);

signals:
    void shownChanged();
    void belowChanged();
    void hidePendingChanged();
    void picked(int index);

private:
    void cancelHide();

    Clock& m_clock;
    TimerHandle m_hide;
    bool m_shown = false;
    bool m_below = false;
};

} // namespace sq
