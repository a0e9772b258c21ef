#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace sq {

// Whether a colour reads as dark: (relative luminance + 0.05)² ≤ 0.15.
bool estimateIsDark(const QColor& color);
// a → b by t, each channel (alpha too).
QColor lerpColor(const QColor& a, const QColor& b, double t);
// fg painted over bg.
QColor alphaBlend(const QColor& fg, const QColor& bg);
// The colour with its alpha replaced.
QColor atOpacity(const QColor& color, double opacity);

// The colours of a glass surface: judged dark by its tint when there is one, else by the
// theme; tint, base (28 % toward black when dark, 72 % toward white when light), fill (base
// at 0.72 or 0.78), top (white at 0.08 or 0.30 over the fill) and rim (white at 0.14 or 0.55).
struct GlassColors
{
    bool dark = false;
    QColor tint, base, fill, top, rim;
    double rimWidth = 0.8;
};
GlassColors glassSurfaceColors(const std::optional<QColor>& tint, bool themeDark);

// The stops and colours of an edge fade over a band of inset + extent.
struct EdgeFade
{
    QList<double> stops;
    QList<QColor> colors;
};
EdgeFade edgeFade(const QColor& color, double inset, double extent, bool top);

// The kit's rules that views bind to. In QML: the singleton KitRules.
class KitRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Segmented control: the index shown, the width of a segment and the thumb's left edge
    // (the control always runs right to left: index 0 at the right end).
    Q_INVOKABLE static int clampSegment(int index, int count);
    Q_INVOKABLE static double segmentWidth(double width, int count);
    Q_INVOKABLE static double segmentThumbLeft(double width, int count, int index);

    // The group's tooltip: the present tooltips in order, joined with "، ".
    Q_INVOKABLE static QString joinTooltips(const QStringList& tooltips);

    // The order of an alert's buttons: the first cancel-style action, then every other
    // action in list order. Styles: "cancel", "destructive", "primary".
    Q_INVOKABLE static QList<int> alertButtonOrder(const QStringList& styles);

    // Glass surface colours as a map (dark, tint, base, fill, top, rim, rimWidth); `tint` may
    // be undefined.
    Q_INVOKABLE static QVariantMap glassColors(const QVariant& tint, bool themeDark);

    // Edge fade: {stops, alphas} (the alphas of the colour at each stop).
    Q_INVOKABLE static QVariantMap edgeFade(const QColor& color, double inset, double extent, bool top);
    // The fades shown: each where both the surroundings and the window still have an inset.
    Q_INVOKABLE static double visibleInset(double surroundingInset, double windowInset)
    {
        return std::min(surroundingInset, windowInset);
    }

    // Toast band: {left, right, bottom} for the window size.
    Q_INVOKABLE static QVariantMap toastPlacement(double width, double height, double safeBottom,
                                                  double bottomLift);

    // App bar leading width: the given one (≥ 0), else 64 with a leading view, else 56.
    Q_INVOKABLE static double appBarLeadingWidth(double given, bool hasLeading);

    // The blur sigma of a blur radius.
    Q_INVOKABLE static double blurSigma(double blurRadius);

    // Sheets: the snap sizes a presenter makes when given none, and whether the interface is
    // laid out for the desktop (the sheet radius and width follow it).
    Q_INVOKABLE static QList<double> defaultSnapSizes(double initialSize, double minSize, double maxSize);
    Q_INVOKABLE static double clampSize(double size, double minSize, double maxSize);
    // A fixed-height sheet released after a drag of `dragged` pixels down (of its `height`)
    // at `velocity` pixels per second (positive: downwards): a fling down faster than 700
    // carries it away, a fling up keeps it; a slower release carries it away once it has
    // been dragged past half its height.
    static constexpr double kSheetDismissVelocity = 700;
    Q_INVOKABLE static bool sheetDragDismisses(double dragged, double height, double velocity);
    Q_INVOKABLE static bool isDesktop();
    Q_INVOKABLE static bool isIOS26OrHigher();
    // An environment variable, in test mode only (empty otherwise): the gallery's options.
    Q_INVOKABLE static QString testEnvironment(const QString& name);
    Q_INVOKABLE static bool isMacOS26OrHigher();

    // A colour at opacity x (alpha replaced, not multiplied).
    Q_INVOKABLE static QColor opacity(const QColor& color, double x) { return atOpacity(color, x); }
};

} // namespace sq
