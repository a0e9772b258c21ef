#include "features/quran/page_view/mushaf_settled_view.h"

#include <cmath>

namespace sq {

QString MushafSettledView::toString() const
{
    return QStringLiteral("MushafSettledView(zoom: %1, generation: %2)").arg(m_zoom).arg(m_generation);
}

size_t qHash(const MushafSettledView& view, size_t seed)
{
    return qHashMulti(seed, view.zoom(), view.generation());
}

MushafRasterView::MushafRasterView(QQuickItem* parent)
    : QQuickItem(parent)
{
}

void MushafRasterView::setSettledView(const MushafSettledView& value)
{
    if (value == m_settled)
        return;
    m_settled = value;
    emit settledViewChanged();
}

MushafSettledView MushafRasterView::sanitized(const MushafSettledView& value)
{
    if (!(std::isfinite(value.zoom()) && value.zoom() > 0))
        return {};
    return value;
}

MushafRasterView* MushafRasterView::nearest(const QQuickItem* item)
{
    for (QQuickItem* p = item ? item->parentItem() : nullptr; p; p = p->parentItem()) {
        if (auto* view = qobject_cast<MushafRasterView*>(p))
            return view;
    }
    return nullptr;
}

MushafSettledView MushafRasterView::of(const QQuickItem* item)
{
    const MushafRasterView* view = nearest(item);
    return view ? sanitized(view->settledView()) : MushafSettledView();
}

MushafRasterViewAttached* MushafRasterView::qmlAttachedProperties(QObject* object)
{
    return new MushafRasterViewAttached(object);
}

MushafRasterViewAttached::MushafRasterViewAttached(QObject* attachee)
    : QObject(attachee)
    , m_item(qobject_cast<QQuickItem*>(attachee))
{
    resolve();
}

void MushafRasterViewAttached::resolve()
{
    for (const QMetaObject::Connection& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_view = MushafRasterView::nearest(m_item);
    // A re-parenting anywhere up to the view can change which view is nearest.
    for (QQuickItem* p = m_item; p && p != m_view; p = p->parentItem())
        m_connections.append(connect(p, &QQuickItem::parentChanged, this, &MushafRasterViewAttached::resolve));
    if (m_view) {
        m_connections.append(connect(m_view, &MushafRasterView::settledViewChanged, this,
                                     &MushafRasterViewAttached::update));
        m_connections.append(connect(m_view, &QObject::destroyed, this, &MushafRasterViewAttached::resolve,
                                     Qt::QueuedConnection));
    }
    update();
}

void MushafRasterViewAttached::update()
{
    const MushafSettledView value = m_view ? MushafRasterView::sanitized(m_view->settledView()) : MushafSettledView();
    if (value == m_settled)
        return;
    m_settled = value;
    emit settledChanged();
}

} // namespace sq
