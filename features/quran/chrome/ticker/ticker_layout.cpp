/*
 * Computes where the ticker's panel and bubble stand and what the panel's heading says. The free
 * functions hold the rules and keep no state; the TickerLayout methods expose them to QML, and
 * heading() first turns loosely typed variants into optionals.
 */
#include "features/quran/chrome/ticker/ticker_layout.h"

#include "core/numerals/numerals.h"
#include "features/quran/chrome/ticker/ticker_ruler.h"

#include <algorithm>

namespace sq {

namespace {

QRectF lerpRect(const QRectF& a, const QRectF& b, double t)
{
    const auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return QRectF(QPointF(mix(a.left(), b.left()), mix(a.top(), b.top())),
                  QPointF(mix(a.right(), b.right()), mix(a.bottom(), b.bottom())));
}

} // namespace

QRectF tickerPanelRect(const QRectF& capsule, const QRectF& lane, double open, bool headless, bool hidden)
{
    if (hidden)
        return lane;
    if (headless) {
        const QRectF strip(QPointF(capsule.left() + 14, lane.bottom() - 16), QPointF(capsule.right() - 14, lane.bottom()));
        return lerpRect(strip, lane, std::clamp(open, 0.0, 1.04));
    }
    const QRectF r = lerpRect(capsule, lane, std::clamp(open, 0.0, 1.0));
    // Taking the outer edge on each side keeps the capsule covered even where the lane is smaller:
    // with a capsule from 100 and a lane from 120, the left edge stays at 100.
    return QRectF(QPointF(std::min(r.left(), capsule.left()), std::min(r.top(), capsule.top())),
                  QPointF(std::max(r.right(), capsule.right()), std::max(r.bottom(), capsule.bottom())));
}

QRectF tickerAboveRect(QSizeF overlay, QPointF anchor, QSizeF wanted, double leftMargin, double rightMargin,
                       double gap)
{
    const double maxW = std::max(0.0, overlay.width() - leftMargin - rightMargin);
    const double w = std::min(wanted.width(), maxW);
    const double h = std::min(wanted.height(), overlay.height());
    // The inner max keeps the clamp's bounds in order when the margins exceed the overlay. With
    // width 10 and margins 8 and 12, the upper bound would be -2, below the lower bound 8.
    const double x = std::clamp(anchor.x() - w / 2, leftMargin, std::max(leftMargin, overlay.width() - rightMargin - w));
    const double y = std::max(0.0, anchor.y() - gap - h);
    return QRectF(x, y, w, h);
}

TickerHeading tickerHeading(std::optional<int> preview, int page, const QString& surahName,
                            const std::optional<MushafPageChrome>& chrome)
{
    TickerHeading out;
    out.page = preview.value_or(page);
    const bool counts = chrome && chrome->page == out.page;
    if (counts && !chrome->surahName.isEmpty())
        out.surah = chrome->surahName;
    else if (out.page == page)
        out.surah = surahName;
    if (counts && chrome->juz >= 1)
        out.juzText = QStringLiteral("الجزء ") + formatNumerals(QString::number(chrome->juz));
    return out;
}

QVariantMap TickerLayout::heading(const QVariant& preview, int page, const QString& surahName, const QVariant& chrome)
{
    std::optional<int> p;
    // A JavaScript null arrives as a valid variant, so isNull() is needed as well to fall back to
    // the current page.
    if (preview.isValid() && !preview.isNull())
        p = preview.toInt();
    std::optional<MushafPageChrome> c;
    if (chrome.metaType() == QMetaType::fromType<MushafPageChrome>()) {
        c = chrome.value<MushafPageChrome>();
    } else if (chrome.isValid() && !chrome.isNull()) {
        // A map without a page is no header at all, while a missing juz reads as 0 and yields no
        // juz text.
        const QVariantMap map = chrome.toMap();
        if (map.contains(QStringLiteral("page")))
            c = MushafPageChrome{map.value(QStringLiteral("page")).toInt(), map.value(QStringLiteral("surahName")).toString(),
                                 map.value(QStringLiteral("juz")).toInt()};
    }
    const TickerHeading h = tickerHeading(p, page, surahName, c);
    return {{QStringLiteral("page"), h.page}, {QStringLiteral("surah"), h.surah}, {QStringLiteral("juz"), h.juzText}};
}

QColor TickerLayout::rulerBaseColor(const QColor& background, const QColor& secondary, bool dark)
{
    return tickerRulerBaseColor(background, secondary, dark);
}

double TickerLayout::panelVerticalPadding(double h, double scale)
{
    // The room left after 38 × scale is split in two and bounded: at scale 1, h = 44 gives 3, h =
    // 60 gives 5 instead of 11, and h = 40 gives 2 instead of 1.
    return std::clamp(std::max((h - 16 * scale - 22 * scale) / 2, 2.0), 2.0, 5 * scale);
}

} // namespace sq
