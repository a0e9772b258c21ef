/*
 * Lays out and paints the page ruler. tickerRulerGeometry() turns size, position, marks and scale
 * into tick rectangles with alphas, and paint() only colours and draws them, which lets the layout
 * be checked without a painter. Every setter ignores an unchanged value and otherwise emits the
 * one changed signal, which schedules the repaint.
 */
#include "features/quran/chrome/ticker/ticker_ruler.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// Shared by all rulers in the process, so the figures are totals and not those of a single item.
TickerRuler::PaintStats g_stats;

} // namespace

TickerRulerGeometry tickerRulerGeometry(QSizeF size, double position, const PageTickerMarks& marks, double scale,
                                        int pageCount)
{
    TickerRulerGeometry out;
    const double w = size.width();
    const double h = size.height();
    if (w <= 0 || h <= 0)
        return out;
    const double g = 14 * scale;
    const double c = w / 2;
    // Enough pages to pass each edge, plus one. For a half width of 180 and 14 px spacing this is
    // 13 + 1 = 14, so position 300 tries pages 286 to 314 and the distance check drops the
    // outermost.
    const int reach = int(std::ceil(c / g)) + 1;
    const int first = std::max(int(std::floor(position)) - reach, 1);
    const int last = std::min(int(std::ceil(position)) + reach, pageCount);
    for (int i = first; i <= last; ++i) {
        const double x = c + (position - i) * g;
        const double l = std::abs(x - c) / c;
        // The 2 % slack keeps a tick whose centre has just left the canvas. Its fade is already 0,
        // as m reaches 1 at the edge.
        if (l > 1.02)
            continue;
        const double m = std::clamp((l - 0.55) / 0.45, 0.0, 1.0);
        const double fade = 1 - m * m * (3 - 2 * m);
        TickerRulerTick tick;
        tick.page = i;
        tick.kind = marks.juzPages.contains(i) ? TickerTickKind::Juz
            : marks.hizbPages.contains(i)      ? TickerTickKind::Hizb
                                               : TickerTickKind::Plain;
        tick.surahStart = isTickerSurahStart(i);
        double height = 0.4, width = 2, weight = 0.85;
        if (tick.kind == TickerTickKind::Juz) {
            height = 0.78, width = 2.8, weight = 1;
        } else if (tick.kind == TickerTickKind::Hizb) {
            height = 0.6, width = 2.4, weight = 0.95;
        }
        height *= h;
        width *= scale;
        tick.rect = QRectF(x - width / 2, h / 2 - height / 2, width, height);
        // The three factors multiply: a plain surah start near the centre gets 0.8 × 1 × 0.85 =
        // 0.68.
        tick.alpha = (tick.surahStart ? 0.8 : 1.0) * fade * weight;
        out.ticks.push_back(tick);
    }
    const double barW = 4 * scale;
    const double barH = 0.96 * h;
    out.centre = QRectF(c - barW / 2, h / 2 - barH / 2, barW, barH);
    return out;
}

QColor tickerRulerBaseColor(const QColor& background, const QColor& secondary, bool dark)
{
    const double t = dark ? 0.62 : 0.45;
    const auto mix = [t](double a, double b) { return a + (b - a) * t; };
    // Alpha is mixed like the colour channels, so a translucent input gives a partly translucent
    // result. A channel going from 0 to 1 ends at 0.62 in dark mode and 0.45 otherwise.
    return QColor::fromRgbF(float(mix(background.redF(), secondary.redF())), float(mix(background.greenF(), secondary.greenF())),
                            float(mix(background.blueF(), secondary.blueF())), float(mix(background.alphaF(), secondary.alphaF())));
}

TickerRuler::TickerRuler(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &TickerRuler::changed, this, [this] { update(); });
}

void TickerRuler::setPosition(double p)
{
    if (p == m_position)
        return;
    m_position = p;
    emit changed();
}

void TickerRuler::setMarksValue(const QVariant& v)
{
    // Parsing comes before comparing, so a new variant that holds the same marks causes no
    // repaint.
    const PageTickerMarks marks = PageTickerMarks::fromVariant(v);
    if (marks == m_marks)
        return;
    m_marks = marks;
    emit changed();
}

void TickerRuler::setRulerScale(double s)
{
    // Zero or negative scales are refused because the tick spacing, 14 × scale, is a divisor in
    // the geometry.
    if (s == m_scale || s <= 0)
        return;
    m_scale = s;
    emit changed();
}

void TickerRuler::setBaseColor(const QColor& c)
{
    if (c == m_base)
        return;
    m_base = c;
    emit changed();
}

void TickerRuler::setMarkColor(const QColor& c)
{
    if (c == m_mark)
        return;
    m_mark = c;
    emit changed();
}

void TickerRuler::paint(QPainter* painter)
{
    QElapsedTimer timer;
    timer.start();
    const TickerRulerGeometry geometry = tickerRulerGeometry(size(), m_position, m_marks, m_scale);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(Qt::NoPen);
    for (const TickerRulerTick& tick : geometry.ticks) {
        QColor colour = tick.surahStart ? m_mark : m_base;
        // The tick's alpha multiplies the colour's own instead of replacing it, so a translucent
        // base colour stays translucent.
        colour.setAlphaF(float(colour.alphaF() * tick.alpha));
        painter->setBrush(colour);
        const double r = tick.rect.width() / 2;
        painter->drawRoundedRect(tick.rect, r, r);
    }
    // A canvas without area yields no ticks and an empty centre, so nothing is drawn.
    if (!geometry.centre.isEmpty()) {
        painter->setBrush(m_mark);
        const double r = geometry.centre.width() / 2;
        painter->drawRoundedRect(geometry.centre, r, r);
    }
    ++g_stats.paints;
    // The time includes computing the geometry as well as the drawing calls.
    g_stats.nanos += timer.nsecsElapsed();
}

TickerRuler::PaintStats TickerRuler::paintStats()
{
    return g_stats;
}

void TickerRuler::resetPaintStats()
{
    g_stats = {};
}

} // namespace sq
