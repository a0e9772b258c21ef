#pragma once

#include <QtCore/QObject>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include "features/quran/controller/quran_controller.h"

#include <optional>

namespace sq {

// Where the open panel stands for an opening value `open` (the panel's spring; may
// overshoot). Hidden: the lane. Headless: rising from a strip at the lane's bottom, the value
// clamped to 0..1.04 (up to 4 % overshoot). Otherwise growing out of the capsule, the value
// clamped to 0..1, never covering less than the capsule.
QRectF tickerPanelRect(const QRectF& capsule, const QRectF& lane, double open, bool headless, bool hidden);

// A box of `wanted` size above `anchor` (a top centre) inside an overlay of `overlay` size:
// narrowed to the room between the margins, kept inside them, `gap` above the anchor.
QRectF tickerAboveRect(QSizeF overlay, QPointF anchor, QSizeF wanted, double leftMargin, double rightMargin,
                       double gap);

// What the open panel's heading shows: the preview page (else the current one), its surah
// (the published header's when it is of that page; the current surah only on the current
// page) and "الجزء n" when the header knows the juz.
struct TickerHeading
{
    int page = 0;
    QString surah;
    QString juzText;
    bool operator==(const TickerHeading&) const = default;
};
TickerHeading tickerHeading(std::optional<int> preview, int page, const QString& surahName,
                            const std::optional<MushafPageChrome>& chrome);

// The rules above for the views.
class TickerLayout : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE static QRectF panelRect(QRectF capsule, QRectF lane, double open, bool headless, bool hidden)
    {
        return tickerPanelRect(capsule, lane, open, headless, hidden);
    }
    Q_INVOKABLE static QRectF aboveRect(QSizeF overlay, QPointF anchor, QSizeF wanted, double leftMargin,
                                        double rightMargin, double gap)
    {
        return tickerAboveRect(overlay, anchor, wanted, leftMargin, rightMargin, gap);
    }
    // {page, surah, juz} of tickerHeading; preview and chrome may be null.
    Q_INVOKABLE static QVariantMap heading(const QVariant& preview, int page, const QString& surahName,
                                           const QVariant& chrome);
    // The ruler ticks' base colour (tickerRulerBaseColor).
    Q_INVOKABLE static QColor rulerBaseColor(const QColor& background, const QColor& secondary, bool dark);
    // The panel's vertical padding for a lane h high.
    Q_INVOKABLE static double panelVerticalPadding(double h, double scale);
};

} // namespace sq
