#pragma once

// The chrome's measures, inks and font for its views. QML: the singleton ReaderChromeLayout.
// Windows are given as width and height, with the safe-area insets as {left, top, right,
// bottom} where a rule reads them (none on the desktop).

#include "core/theme/mushaf_palette.h"
#include "features/quran/chrome/reader_chrome_ink.h"
#include "features/quran/chrome/reader_chrome_metrics.h"

#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtGui/QFont>
#include <QtQml/qqmlregistration.h>

namespace sq {

class ReaderChromeLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    static ReaderChromeWindow windowOf(double width, double height, const QVariantMap& safe = {});
    // The interface font at a chrome size and weight.
    static QFont chromeFont(double size, int weight);

    Q_INVOKABLE static double tabletScale(double width, double height);
    Q_INVOKABLE static double edgePadding(double width, double height);
    Q_INVOKABLE static double horizontalMargin(double width, double height);
    Q_INVOKABLE static double gutterMargin(double width, double height);
    // {top, bottom}.
    Q_INVOKABLE static QVariantMap portraitOverlayBands(double width, double height, bool chromeEnabled,
                                                        const QVariantMap& safe = {});
    Q_INVOKABLE static double landscapeOverlayHeaderReserve(double width, double height,
                                                            const QVariantMap& safe = {});
    Q_INVOKABLE static double landscapePhonePageItemExtent(double width, double height, bool chromeEnabled,
                                                           const QVariantMap& safe = {});
    Q_INVOKABLE static double bottomChromeBandHeight(double width, double height, double extra);
    Q_INVOKABLE static double autoScrollChromeExtra(double width, double height);
    Q_INVOKABLE static double bottomOverlayReserve(double width, double height, bool autoScrollRowShown,
                                                   double base, const QVariantMap& safe = {});
    Q_INVOKABLE static double sheetHeightFactor(double width, double height, double small, double medium,
                                                double large);
    Q_INVOKABLE static double sheetMaxContentWidth(double width, double height);
    // {left, top, right, bottom}.
    Q_INVOKABLE static QVariantMap sheetPageInsets(double width, double height, double bottom, double top,
                                                   double horizontalBase = 18, const QVariantMap& safe = {});
    // Landscape: the content insets widened on each side by the larger of its safe and view
    // insets; portrait: unchanged. {left, top, right, bottom}.
    Q_INVOKABLE static QVariantMap edgeWrapContentInsets(double width, double height, const QVariantMap& insets,
                                                         const QVariantMap& safe = {},
                                                         const QVariantMap& view = {});

    Q_INVOKABLE static sq::ReaderChromeInk inkOf(const sq::MushafPalette& palette, bool pageIsDark)
    {
        return ReaderChromeInk::of(palette, pageIsDark);
    }
    Q_INVOKABLE static QFont font(double size, int weight) { return chromeFont(size, weight); }
    Q_INVOKABLE static QString testEnvironment(const QString& name);
    // The selection click that taps on chips and small buttons give before their action.
    Q_INVOKABLE static void selectionClick();
};

} // namespace sq
