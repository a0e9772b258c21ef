#pragma once

#include "core/kit/sparse_painted_item.h"
#include "data/mushaf_geometry/libyan_mushaf_map.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

class QPainter;

namespace sq {

// A list of regions as QML carries it: one opaque value, so that the list keeps its identity
// on its way from C++ through a binding into the painter.
struct AyahRegionList
{
    QList<LibyanAyahRegion> regions;
};

// The regions of an AyahRegionList or a QList<LibyanAyahRegion>; anything else is none.
QList<LibyanAyahRegion> ayahRegionsFromValue(const QVariant& value);

// Washes every ayah of a picked range that lies on this page as ONE rounded outline, so that
// consecutive ayahs on a line fuse and the range reads as one shape. The list of regions is
// compared by identity: a list rebuilt with equal content still repaints.
class AyahRangeHighlightItem : public SparsePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // An AyahRegionList or a QList<LibyanAyahRegion>; anything else is an empty list.
    Q_PROPERTY(QVariant regions READ regionsValue WRITE setRegionsValue NOTIFY regionsChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QRectF pageRect READ pageRect WRITE setPageRect NOTIFY pageRectChanged)
    Q_PROPERTY(double washOpacity READ washOpacity WRITE setWashOpacity NOTIFY washOpacityChanged)
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY colourChanged)

public:
    static constexpr double kWashAlpha = 0.14;

    struct Inputs
    {
        QList<LibyanAyahRegion> regions;
        int page = 0;
        QRectF pageRect;
        double opacity = 1;
        QColor colour;
    };

    explicit AyahRangeHighlightItem(QQuickItem* parent = nullptr);

    static void paintWash(QPainter& painter, const Inputs& inputs);
    static bool shouldRepaint(const Inputs& before, const Inputs& after);

    void paint(QPainter* painter) override;

    const Inputs& inputs() const { return m_inputs; }
    int repaintRequests() const { return m_repaintRequests; }

    QVariant regionsValue() const { return QVariant::fromValue(AyahRegionList{m_inputs.regions}); }
    void setRegionsValue(const QVariant& regions);
    void setRegions(const QList<LibyanAyahRegion>& regions);
    int page() const { return m_inputs.page; }
    void setPage(int page);
    QRectF pageRect() const { return m_inputs.pageRect; }
    void setPageRect(const QRectF& rect);
    double washOpacity() const { return m_inputs.opacity; }
    void setWashOpacity(double opacity);
    QColor colour() const { return m_inputs.colour; }
    void setColour(const QColor& colour);

signals:
    void regionsChanged();
    void pageChanged();
    void pageRectChanged();
    void washOpacityChanged();
    void colourChanged();

private:
    void change(Inputs next);
    template <class T>
    bool setInput(T Inputs::*field, const T& value);

    Inputs m_inputs;
    int m_repaintRequests = 0;
};

} // namespace sq
