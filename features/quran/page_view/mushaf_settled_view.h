#pragma once

#include "core/theme/ancestor_scope.h"

#include <QtCore/QHashFunctions>
#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

// The zoom at which a page view last came to rest, with a generation that every new settle
// moves forward (also one at the same zoom, after a pan), so page views choose their
// snapshots anew.
class MushafSettledView
{
    Q_GADGET
    QML_VALUE_TYPE(mushafSettledView)
    Q_PROPERTY(double zoom READ zoom CONSTANT)
    Q_PROPERTY(int generation READ generation CONSTANT)

public:
    // The rest value: zoom 1, generation 0.
    MushafSettledView() = default;
    MushafSettledView(double zoom, int generation)
        : m_zoom(zoom)
        , m_generation(generation)
    {
    }

    double zoom() const { return m_zoom; }
    int generation() const { return m_generation; }
    // A new value with that zoom and the next generation.
    MushafSettledView settled(double zoom) const { return {zoom, m_generation + 1}; }
    Q_INVOKABLE QString toString() const;

    friend bool operator==(const MushafSettledView& a, const MushafSettledView& b)
    {
        return a.m_zoom == b.m_zoom && a.m_generation == b.m_generation;
    }
    friend bool operator!=(const MushafSettledView& a, const MushafSettledView& b) { return !(a == b); }

private:
    double m_zoom = 1.0;
    int m_generation = 0;
};

size_t qHash(const MushafSettledView& view, size_t seed = 0);

class MushafRasterView;

// What an item sees of the nearest MushafRasterView above it (MushafRasterView.settled in
// QML); follows re-parenting and notifies only when the value it sees changes.
class MushafRasterViewAttached : public QObject
{
    Q_OBJECT
    Q_PROPERTY(sq::MushafSettledView settled READ settled NOTIFY settledChanged)

public:
    explicit MushafRasterViewAttached(QObject* attachee);

    const MushafSettledView& settled() const { return m_settled; }

signals:
    void settledChanged();

private:
    void update();

    MushafSettledView m_settled;
    AncestorScope<MushafRasterView> m_view;
};

// Publishes the settled zoom to the page views below it; the reader places one around its
// zoom viewers and settles it once a zoom or a pan has come to rest.
class MushafRasterView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(sq::MushafRasterViewAttached)
    Q_PROPERTY(sq::MushafSettledView settledView READ settledView WRITE setSettledView NOTIFY settledViewChanged)

public:
    explicit MushafRasterView(QQuickItem* parent = nullptr);

    const MushafSettledView& settledView() const { return m_settled; }
    void setSettledView(const MushafSettledView& value);
    // Publishes the next generation at this zoom.
    Q_INVOKABLE void settle(double zoom) { setSettledView(m_settled.settled(zoom)); }

    // The value published above `item` (not by the item itself): the rest value when there is
    // no view above, or when its zoom is not a positive finite number.
    static MushafSettledView of(const QQuickItem* item);
    static MushafRasterView* nearest(const QQuickItem* item);
    // The rest value for anything that is not a positive finite zoom.
    static MushafSettledView sanitized(const MushafSettledView& value);

    static MushafRasterViewAttached* qmlAttachedProperties(QObject* object);

signals:
    void settledViewChanged();

private:
    MushafSettledView m_settled;
};

} // namespace sq

Q_DECLARE_METATYPE(sq::MushafSettledView)
