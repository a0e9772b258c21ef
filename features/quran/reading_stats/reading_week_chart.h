#pragma once

// The week's bar chart, painted by us: seven bars left to right from Friday to Saturday
// (Saturday at the right end), a value axis on the left with a dashed grid, page counts over
// the bars, stubs for days without reading and the dashed average line. A change of data
// moves linearly over 300 ms.

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <algorithm>

namespace sq {

inline constexpr double kReadingBarWidth = 18;
inline constexpr double kReadingStubValue = 0.05;
inline constexpr int kReadingChartAnimationMs = 300;

// Where everything of the chart stands in an item of `size`. `days`: the seven counts from
// Saturday on (the week's order); the chart's positions run the other way.
struct ReadingWeekChartLayout
{
    QRectF plot;               // the bars' area: value 0 at its bottom, the top at its top
    QList<QRectF> bars;        // by position, left to right (position 6 is Saturday)
    QList<int> dayOfPosition;  // the week's day index (0 = Saturday) at each position
    QList<double> gridValues;  // values of the grid lines and axis labels
    double yOf(double value, double top) const;
};

ReadingWeekChartLayout layOutReadingWeekChart(QSizeF size, const QList<double>& days, double top);

// "جمعة" … "سبت": the label under each position, left to right.
QString readingChartDayLabel(int position);

class ReadingWeekChart : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList days READ days WRITE setDays NOTIFY daysChanged)
    Q_PROPERTY(double average READ average WRITE setAverage NOTIFY averageChanged)
    Q_PROPERTY(double chartTop READ chartTop WRITE setChartTop NOTIFY chartTopChanged)
    Q_PROPERTY(QColor barColor MEMBER m_barColor WRITE setBarColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor textColor MEMBER m_textColor WRITE setTextColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor secondaryColor MEMBER m_secondaryColor WRITE setSecondaryColor NOTIFY colorsChanged)
    // Whether the last change is still moving (tests wait for it).
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)

public:
    explicit ReadingWeekChart(QQuickItem* parent = nullptr);

    QVariantList days() const;
    void setDays(const QVariantList& days);
    double average() const { return m_average.to; }
    void setAverage(double average);
    double chartTop() const { return m_top.to; }
    void setChartTop(double top);
    void setBarColor(const QColor& c);
    void setTextColor(const QColor& c);
    void setSecondaryColor(const QColor& c);
    bool animating() const { return m_ticker.isActive(); }

    void paint(QPainter* painter) override;

signals:
    void daysChanged();
    void averageChanged();
    void chartTopChanged();
    void colorsChanged();
    void animatingChanged();

private:
    struct Moving
    {
        double from = 0, to = 0;
        double at(double t) const { return from + (to - from) * t; }
    };
    void restart();
    void tick();
    double shownTop() const { return std::max(1e-6, m_top.at(m_t)); }

    QList<Moving> m_days;
    Moving m_average;
    Moving m_top{1, 1};
    double m_t = 1;
    // A timer of its own rather than the window's animation driver, which an offscreen or
    // idle window may not advance; the progress is the time since the change.
    QTimer m_ticker;
    QElapsedTimer m_since;
    QColor m_barColor, m_textColor, m_secondaryColor;
};

} // namespace sq
