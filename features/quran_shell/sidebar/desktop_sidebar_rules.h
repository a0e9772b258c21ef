#pragma once

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace sq {

// The desktop sidebar's fixed sizes and small rules, for its views (QML singleton
// DesktopSidebarRules).
class DesktopSidebarRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int collapsedWidth MEMBER kCollapsedWidth CONSTANT)
    Q_PROPERTY(int expandedWidth MEMBER kExpandedWidth CONSTANT)
    Q_PROPERTY(int contentWidth MEMBER kContentWidth CONSTANT)
    Q_PROPERTY(int animationMs MEMBER kAnimationMs CONSTANT)
    Q_PROPERTY(int rowHeight MEMBER kRowHeight CONSTANT)
    Q_PROPERTY(int tooltipDelayMs MEMBER kTooltipDelayMs CONSTANT)
    Q_PROPERTY(double dimOpacity MEMBER kDimOpacity CONSTANT)

public:
    static constexpr int kCollapsedWidth = 68;
    static constexpr int kExpandedWidth = 320;
    // Rows lay their content out at this width and are clipped, so icons keep their place.
    static constexpr int kContentWidth = 284;
    static constexpr int kAnimationMs = 220;
    static constexpr int kRowHeight = 38;
    static constexpr int kTooltipDelayMs = 400;
    static constexpr double kDimOpacity = 0.3;

    using QObject::QObject;

    Q_INVOKABLE static int widthFor(bool collapsed) { return collapsed ? kCollapsedWidth : kExpandedWidth; }
    // Labels are hidden while collapsed, so only then does a row explain itself.
    Q_INVOKABLE static bool showsTooltip(bool collapsed) { return collapsed; }
    // The collapse toggle's own destination: icon and label, no hint.
    Q_INVOKABLE static QVariantMap toggleDestination(bool collapsed);
    // The sidebar is dimmed while the reader shows and has an ayah selected.
    Q_INVOKABLE static bool dimmed(int tab, bool selectionActive) { return tab == 0 && selectionActive; }
    // A row's tap: the selection click, then the row's own callback (in the view).
    Q_INVOKABLE static void rowTapped();
};

} // namespace sq
