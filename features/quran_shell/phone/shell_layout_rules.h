#pragma once

// How the shell lays out its tabs away from the desktop: which layout a window gets, the
// phone's bottom bar (its metrics, items and colour), what the toast lift and the tabs' tour
// target are, which tabs make room for the floating player, and where that player floats.
// Pure functions of the window, the platform flag and the selected tab. QML: the singleton
// ShellLayoutRules.

#include <QtCore/QObject>
#include <QtCore/QSizeF>
#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ShellLayoutRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int desktopKind READ desktopKind CONSTANT)
    Q_PROPERTY(int tabletKind READ tabletKind CONSTANT)
    Q_PROPERTY(int phoneKind READ phoneKind CONSTANT)

public:
    enum class Kind { desktop, tablet, phone };
    Q_ENUM(Kind)
    static int desktopKind() { return int(Kind::desktop); }
    static int tabletKind() { return int(Kind::tablet); }
    static int phoneKind() { return int(Kind::phone); }

    static constexpr double kNavContentHeight = 50;
    // Toasts clear the bar's content and a small gap above it.
    static constexpr double kToastGap = 4;
    static constexpr double kPlayerClearance = 104;

    using QObject::QObject;

    // Desktop while the platform flag says so; else a tablet when the window's shorter side
    // is at least 600, else a phone.
    static Kind kindOf(bool desktop, QSizeF window);
    // Whether the bottom bar (or the rail) is part of the layout: always on a tablet, on a
    // phone only in portrait, never on the desktop.
    static bool navInLayout(Kind kind, QSizeF window);
    // The bar's content height plus the window's bottom view padding.
    static double navBarHeight(double bottomViewPadding) { return kNavContentHeight + bottomViewPadding; }
    // The toast overlay's bottom lift the phone layout writes.
    static double toastLift(Kind kind, QSizeF window);
    // The height the tabs' tour target answers at the bottom of the window; 0 for none.
    static double guideNavHeight(Kind kind, QSizeF window, double bottomViewPadding);
    // The bar's background: the chrome's background, its surface in a dark palette while a
    // tab other than the mushaf is selected.
    static QColor barColor(bool dark, int tab, const QColor& background, const QColor& surface);
    // Tabs 1, 3 and 4 make room for the floating player; the mushaf and the reciters do not.
    static bool wrapsInPlayerClearance(int tab);
    // The floating player's lift: the bar's height less 2.
    static double floatingLift(double navBarHeight) { return navBarHeight - 2; }

    // The five bar items from the left (settings, saved, reciters, study, mushaf), each
    // {glyph, regular, label, symbol}; labels in English when asked.
    static QVariantList barItems(bool english);

    Q_INVOKABLE int kind(bool desktop, double width, double height) const
    {
        return int(kindOf(desktop, QSizeF(width, height)));
    }
    Q_INVOKABLE bool navShown(int kind, double width, double height) const
    {
        return navInLayout(Kind(kind), QSizeF(width, height));
    }
    Q_INVOKABLE double barHeight(double bottomViewPadding) const { return navBarHeight(bottomViewPadding); }
    Q_INVOKABLE double toastLiftFor(int kind, double width, double height) const
    {
        return toastLift(Kind(kind), QSizeF(width, height));
    }
    Q_INVOKABLE double guideHeight(int kind, double width, double height, double bottomViewPadding) const
    {
        return guideNavHeight(Kind(kind), QSizeF(width, height), bottomViewPadding);
    }
    Q_INVOKABLE QColor barColorFor(bool dark, int tab, const QColor& background, const QColor& surface) const
    {
        return barColor(dark, tab, background, surface);
    }
    Q_INVOKABLE bool clearsPlayer(int tab) const { return wrapsInPlayerClearance(tab); }
    Q_INVOKABLE double liftFor(double navBarHeight) const { return floatingLift(navBarHeight); }
    Q_INVOKABLE QVariantList items(bool english) const { return barItems(english); }
};

} // namespace sq
