#pragma once

#include "features/quran/chrome/ticker/page_ticker_marks.h"

#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <vector>

namespace sq {

enum class TickerTickKind { Juz, Hizb, Plain };

struct TickerRulerTick
{
    int page = 0;
    TickerTickKind kind = TickerTickKind::Plain;
    bool surahStart = false;
    QRectF rect;   // a fully rounded bar
    double alpha;  // of its colour: the accent on surah starts, else the base colour
};

struct TickerRulerGeometry
{
    std::vector<TickerRulerTick> ticks;
    QRectF centre;
};

// The ruler at position p (pages) on a w × h canvas: one tick per page 14 × scale apart,
// higher pages to the left of the centre, fading toward the edges (smoothstep past 0.55 of
// the half width), juz, hizb and plain ticks of falling height; the centre bar over them.
TickerRulerGeometry tickerRulerGeometry(QSizeF size, double position, const PageTickerMarks& marks, double scale,
                                        int pageCount = kTickerPageCount);

// The ticks' base colour: the background moved toward the secondary text colour.
QColor tickerRulerBaseColor(const QColor& background, const QColor& secondary, bool dark);

// The ruler, painted. Repaints when the position, the marks, a colour or the scale change.
class TickerRuler : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double position READ position WRITE setPosition NOTIFY changed)
    Q_PROPERTY(QVariant marks READ marksValue WRITE setMarksValue NOTIFY changed)
    Q_PROPERTY(double tickScale READ rulerScale WRITE setRulerScale NOTIFY changed)
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor NOTIFY changed)
    Q_PROPERTY(QColor markColor READ markColor WRITE setMarkColor NOTIFY changed)

public:
    explicit TickerRuler(QQuickItem* parent = nullptr);

    double position() const { return m_position; }
    void setPosition(double p);
    QVariant marksValue() const { return m_marks.toVariant(); }
    void setMarksValue(const QVariant& v);
    double rulerScale() const { return m_scale; }
    void setRulerScale(double s);
    QColor baseColor() const { return m_base; }
    void setBaseColor(const QColor& c);
    QColor markColor() const { return m_mark; }
    void setMarkColor(const QColor& c);

    void paint(QPainter* painter) override;

    // Paints so far in this process and their total time, for the benchmark.
    struct PaintStats
    {
        qint64 paints = 0;
        qint64 nanos = 0;
    };
    static PaintStats paintStats();
    static void resetPaintStats();

signals:
    void changed();

private:
    double m_position = 1;
    PageTickerMarks m_marks;
    double m_scale = 1;
    QColor m_base = Qt::gray;
    QColor m_mark = Qt::darkYellow;
};

} // namespace sq
