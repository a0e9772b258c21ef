/*
 * Paints a week's bar chart and moves it from one set of values to the next. A setter that gets a
 * new value calls restart(), which takes the drawn values as starting points, and only then writes
 * its target. The ticker raises the shared progress m_t from 0 to 1 and asks for repaints, and
 * paint() mixes start and target at that progress. Places along the width come from
 * layOutReadingWeekChart(); heights are worked out again for each frame.
 */
#include "features/quran/reading_stats/reading_week_chart.h"

#include "core/platform/reduced_motion.h"
#include "features/quran/reading_stats/reading_week_figures.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

constexpr double kChartAxisWidth = 26;
constexpr double kChartTopRoom = 18;
constexpr double kChartDayRow = 22;
constexpr double kChartBarRadius = 5;

// In the week's order from Saturday, so position p, counted from the left, reads entry 6 - p.
const char16_t* const kChartDayNames[7] = {u"سبت", u"أحد", u"اثنين", u"ثلاثاء", u"أربعاء", u"خميس", u"جمعة"};

// Scales the alpha the colour already has: a half transparent colour at 0.15 ends at 0.075.
QColor chartAlpha(QColor c, double alpha)
{
    c.setAlphaF(c.alphaF() * alpha);
    return c;
}

QPainterPath roundedTopBar(const QRectF& r)
{
    // A stub can be lower than the corner radius. Limiting the radius to the height keeps the
    // curves from reaching below the baseline, and half the width keeps the two corners from
    // crossing.
    const double radius = std::min({kChartBarRadius, r.width() / 2, r.height()});
    QPainterPath path;
    path.moveTo(r.bottomLeft());
    path.lineTo(r.left(), r.top() + radius);
    path.quadTo(r.topLeft(), QPointF(r.left() + radius, r.top()));
    path.lineTo(r.right() - radius, r.top());
    path.quadTo(r.topRight(), QPointF(r.right(), r.top() + radius));
    path.lineTo(r.bottomRight());
    path.closeSubpath();
    return path;
}

QFont chartFont(double pixelSize, int weight)
{
    QFont font;
    // QFont takes whole pixels above 0, so 9.5 becomes 10 and 10.5 becomes 11.
    font.setPixelSize(std::max(1, int(std::round(pixelSize))));
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

double ReadingWeekChartLayout::yOf(double value, double top) const
{
    // The clamp keeps values outside 0 to top inside the plot. With the plot's bottom at 168 and
    // its height 150, a value of 2 under a top of 4 stands at 168 - 75 = 93.
    return plot.bottom() - plot.height() * std::clamp(value / top, 0.0, 1.0);
}

ReadingWeekChartLayout layOutReadingWeekChart(QSizeF size, const QList<double>& days, double top)
{
    ReadingWeekChartLayout layout;
    layout.plot = QRectF(kChartAxisWidth, kChartTopRoom, std::max(0.0, size.width() - kChartAxisWidth),
                         std::max(0.0, size.height() - kChartTopRoom - kChartDayRow));
    const double slot = layout.plot.width() / 7.0;
    for (int position = 0; position < 7; ++position) {
        const int day = 6 - position;
        layout.dayOfPosition.append(day);
        const double raw = day < days.size() ? days.at(day) : 0.0;
        const double value = raw > 0 ? raw : kReadingStubValue;
        const double y = layout.yOf(value, top);
        const double x = layout.plot.left() + slot * position + (slot - kReadingBarWidth) / 2;
        layout.bars.append(QRectF(x, y, kReadingBarWidth, layout.plot.bottom() - y));
    }
    for (int value : readingChartAxisLabels(top))
        layout.gridValues.append(value);
    return layout;
}

QString readingChartDayLabel(int position)
{
    if (position < 0 || position > 6)
        return {};
    return QString::fromUtf16(kChartDayNames[6 - position]);
}

ReadingWeekChart::ReadingWeekChart(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // setDays() and paint() index seven entries without checking, so they must exist from the
    // start.
    m_days.resize(7);
    m_ticker.setInterval(16);
    connect(&m_ticker, &QTimer::timeout, this, &ReadingWeekChart::tick);
}

void ReadingWeekChart::tick()
{
    // Measured, not counted in ticks, so late ticks do not lengthen the movement: 150 ms after the
    // change the progress is 0.5.
    m_t = std::min(1.0, double(m_since.elapsed()) / kReadingChartAnimationMs);
    if (m_t >= 1.0) {
        // Stopped before the signal, as animating() reads the ticker.
        m_ticker.stop();
        emit animatingChanged();
    }
    update();
}

QVariantList ReadingWeekChart::days() const
{
    QVariantList out;
    for (const Moving& day : m_days)
        out.append(day.to);
    return out;
}

// Must run before the caller writes a new target, because at(m_t) needs the old one to find the
// drawn value: a bar halfway from 0 to 10 goes on from 5. All values are rebased together because
// they share m_t, even when only the average changes.
void ReadingWeekChart::restart()
{
    // Everything starts moving from where it is drawn now.
    for (Moving& day : m_days)
        day.from = day.at(m_t);
    m_average.from = m_average.at(m_t);
    m_top.from = m_top.at(m_t);
    // Only schedules a paint, so the target the caller sets next is already in it.
    update();
    if (ReducedMotion::enabled()) {
        m_t = 1;
        return;
    }
    m_t = 0;
    m_since.start();
    if (!m_ticker.isActive()) {
        m_ticker.start();
        emit animatingChanged();
    }
}

void ReadingWeekChart::setDays(const QVariantList& days)
{
    bool changed = false;
    // Missing days count as 0 and entries past the seventh are ignored. Equal data must not
    // restart a running movement.
    for (int i = 0; i < 7; ++i)
        changed = changed || m_days.at(i).to != (i < days.size() ? days.at(i).toDouble() : 0.0);
    if (!changed)
        return;
    restart();
    for (int i = 0; i < 7; ++i)
        m_days[i].to = i < days.size() ? days.at(i).toDouble() : 0.0;
    emit daysChanged();
}

void ReadingWeekChart::setAverage(double average)
{
    if (m_average.to == average)
        return;
    restart();
    m_average.to = average;
    emit averageChanged();
}

void ReadingWeekChart::setChartTop(double top)
{
    if (m_top.to == top)
        return;
    restart();
    m_top.to = top;
    emit chartTopChanged();
}

void ReadingWeekChart::setBarColor(const QColor& c)
{
    if (c == m_barColor)
        return;
    m_barColor = c;
    emit colorsChanged();
    update();
}

void ReadingWeekChart::setTextColor(const QColor& c)
{
    if (c == m_textColor)
        return;
    m_textColor = c;
    emit colorsChanged();
    update();
}

void ReadingWeekChart::setSecondaryColor(const QColor& c)
{
    if (c == m_secondaryColor)
        return;
    m_secondaryColor = c;
    emit colorsChanged();
    update();
}

void ReadingWeekChart::paint(QPainter* painter)
{
    const double top = shownTop();
    QList<double> shown;
    for (const Moving& day : m_days)
        shown.append(day.at(m_t));
    // Gives the columns and the grid values; the heights are taken again below with the moving
    // top.
    const ReadingWeekChartLayout layout = layOutReadingWeekChart(size(), shown, m_top.to);
    painter->setRenderHint(QPainter::Antialiasing);

    // The grid and the value axis follow the final top; the bars move towards it.
    QPen grid(chartAlpha(m_secondaryColor, 0.15), 1);
    grid.setDashPattern({4, 4});
    const QFont axisFont = chartFont(10, 500);
    painter->setFont(axisFont);
    for (double value : layout.gridValues) {
        // Half a pixel puts the 1 pixel line on one row; on a whole coordinate antialiasing would
        // smear it over two.
        const double y = std::round(layout.yOf(value, m_top.to)) + 0.5;
        painter->setPen(grid);
        painter->drawLine(QPointF(layout.plot.left(), y), QPointF(layout.plot.right(), y));
        painter->setPen(m_secondaryColor);
        painter->drawText(QRectF(0, y - 8, kChartAxisWidth - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                          readingStatsNumber(value));
    }

    const QFont valueFont = chartFont(9.5, 700);
    const QFont dayFont = chartFont(10.5, 600);
    for (int position = 0; position < 7; ++position) {
        const double value = shown.at(layout.dayOfPosition.at(position));
        // Decided by the target: a bar growing from 0 has its full colour and final count from the
        // first frame.
        const bool read = m_days.at(layout.dayOfPosition.at(position)).to > 0;
        const double y = layout.yOf(std::max(value, kReadingStubValue), top);
        const QRectF bar(layout.bars.at(position).left(), y, kReadingBarWidth, layout.plot.bottom() - y);
        painter->setPen(Qt::NoPen);
        painter->setBrush(read ? m_barColor : chartAlpha(m_barColor, 0.15));
        painter->drawPath(roundedTopBar(bar));
        if (read) {
            painter->setFont(valueFont);
            painter->setPen(m_textColor);
            painter->drawText(QRectF(bar.center().x() - 20, bar.top() - 16, 40, 14), Qt::AlignHCenter | Qt::AlignBottom,
                              readingStatsNumber(m_days.at(layout.dayOfPosition.at(position)).to));
        }
        painter->setFont(dayFont);
        painter->setPen(m_secondaryColor);
        painter->drawText(QRectF(bar.center().x() - 26, layout.plot.bottom() + 4, 52, kChartDayRow - 4),
                          Qt::AlignHCenter | Qt::AlignTop, readingChartDayLabel(position));
    }

    const double average = m_average.at(m_t);
    // Both conditions count: a target of 0 removes the line at once, and a line starting from 0
    // waits until it has left the baseline.
    if (m_average.to > 0 && average > 0) {
        const double y = layout.yOf(average, top);
        QPen line(chartAlpha(m_barColor, 0.8), 1.5);
        // Dash lengths are in pen widths, so dividing by 1.5 gives dashes of 6 and gaps of 4
        // pixels.
        line.setDashPattern({6 / 1.5, 4 / 1.5});
        painter->setPen(line);
        painter->drawLine(QPointF(layout.plot.left(), y), QPointF(layout.plot.right(), y));
        painter->setFont(chartFont(10, 700));
        painter->setPen(m_barColor);
        painter->drawText(QRectF(layout.plot.left() + 2, y - 16, 60, 14), Qt::AlignLeft | Qt::AlignBottom,
                          QString::fromUtf16(u"معدل"));
    }
}

} // namespace sq
