#pragma once

#include "core/kit/sparse_painted_item.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtCore/QVariantAnimation>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QPainter;

namespace sq {

// Washes one ayah on the printed page (the recited ayah, or the one the reader navigated to):
// the rounded outline of its line rectangles filled at baseAlpha + progress × peakAlpha.
// Geometry is recomputed on every paint. `fadeKey` drives the entrance: each new non-empty
// key runs progress from 0 to 1 over `fadeDuration` ms (ease-out cubic), so highlighting the
// same ayah again under a new key replays it. The item is as large as the page, so the
// entrance does not repaint it: the wash is painted once at its full alpha and the item's
// opacity carries the progress (the same alpha in the end, and at rest the same pixels).
class AyahHighlightItem : public SparsePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // A LibyanAyahRegion, or null.
    Q_PROPERTY(QVariant region READ regionValue WRITE setRegionValue NOTIFY regionChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QRectF pageRect READ pageRect WRITE setPageRect NOTIFY pageRectChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY colourChanged)
    Q_PROPERTY(double baseAlpha READ baseAlpha WRITE setBaseAlpha NOTIFY alphasChanged)
    Q_PROPERTY(double peakAlpha READ peakAlpha WRITE setPeakAlpha NOTIFY alphasChanged)
    Q_PROPERTY(QString fadeKey READ fadeKey WRITE setFadeKey NOTIFY fadeKeyChanged)
    Q_PROPERTY(int fadeDuration READ fadeDuration WRITE setFadeDuration NOTIFY fadeDurationChanged)

public:
    static constexpr double kDefaultBaseAlpha = 0.1;
    static constexpr double kDefaultPeakAlpha = 0.12;

    struct Inputs
    {
        std::optional<LibyanAyahRegion> region;
        int page = 0;
        QRectF pageRect;
        double progress = 0;
        QColor colour;
        double baseAlpha = kDefaultBaseAlpha;
        double peakAlpha = kDefaultPeakAlpha;
    };

    explicit AyahHighlightItem(QQuickItem* parent = nullptr);

    static double washAlpha(double baseAlpha, double peakAlpha, double progress)
    {
        return baseAlpha + progress * peakAlpha;
    }
    // Whether the point lies on a line stretched as the wash draws it: left ≤ x < right and
    // c − 0.875h ≤ y < c + 0.875h (corners and bridges are not tested).
    static bool hitsLines(const QList<QRectF>& lines, QPointF point);
    static void paintWash(QPainter& painter, const Inputs& inputs);
    // The whole pixels the wash of the region paints on the page drawn in pageRect (its
    // antialiased edge within); empty without ink of the region on that page. An item placed
    // there, handed pageRect moved by its corner, paints the same pixels in a pixmap of that
    // size rather than of the page's.
    static QRectF washBoundsOf(const LibyanAyahRegion& region, int page, const QRectF& pageRect);
    Q_INVOKABLE QRectF washBounds(const QVariant& region, int page, const QRectF& pageRect) const;
    // The region by identity (its list of page regions), every other input but the progress
    // by value.
    static bool shouldRepaint(const Inputs& before, const Inputs& after);
    // The item's opacity at the inputs' progress: the wash's alpha then over its alpha at 1
    // (1 when that is nothing).
    static double fadeOpacity(const Inputs& inputs);

    void paint(QPainter* painter) override;
    // In the item's coordinates, the same as the page rectangle's.
    Q_INVOKABLE bool hits(QPointF point) const;

    const Inputs& inputs() const { return m_inputs; }
    // Repaints asked for, for the tests.
    Q_INVOKABLE int repaintRequests() const { return m_repaintRequests; }

    QVariant regionValue() const;
    void setRegionValue(const QVariant& region);
    void setRegion(std::optional<LibyanAyahRegion> region);
    int page() const { return m_inputs.page; }
    void setPage(int page);
    QRectF pageRect() const { return m_inputs.pageRect; }
    void setPageRect(const QRectF& rect);
    double progress() const { return m_inputs.progress; }
    void setProgress(double progress);
    QColor colour() const { return m_inputs.colour; }
    void setColour(const QColor& colour);
    double baseAlpha() const { return m_inputs.baseAlpha; }
    void setBaseAlpha(double alpha);
    double peakAlpha() const { return m_inputs.peakAlpha; }
    void setPeakAlpha(double alpha);
    QString fadeKey() const { return m_fadeKey; }
    void setFadeKey(const QString& key);
    int fadeDuration() const { return m_fade.duration(); }
    void setFadeDuration(int ms);

signals:
    void regionChanged();
    void pageChanged();
    void pageRectChanged();
    void progressChanged();
    void colourChanged();
    void alphasChanged();
    void fadeKeyChanged();
    void fadeDurationChanged();

private:
    void change(const Inputs& next);
    // Sets one input; false when it already had the value.
    template <class T>
    bool setInput(T Inputs::*field, const T& value);

    Inputs m_inputs;
    QString m_fadeKey;
    QVariantAnimation m_fade;
    int m_repaintRequests = 0;
};

} // namespace sq
