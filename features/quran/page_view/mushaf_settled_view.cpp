/*
 * Carries the zoom at which the reader came to rest down the item tree. MushafRasterView stores
 * the value as given, and its readers clean it: of() looks it up once, while the attached object
 * keeps a cleaned copy and refreshes it in update() on the view's change signal.
 */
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
    // The generation is dropped with a bad zoom, so (-2, 7) is seen as (1, 0).
    if (!(std::isfinite(value.zoom()) && value.zoom() > 0))
        return {};
    return value;
}

MushafRasterView* MushafRasterView::nearest(const QQuickItem* item)
{
    // The walk starts at the parent, so a MushafRasterView asking for itself finds the next one
    // above.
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
    , m_view(this, qobject_cast<QQuickItem*>(attachee), &MushafRasterView::settledViewChanged, [this] { update(); })
{
    m_view.resolve();
}

void MushafRasterViewAttached::update()
{
    const MushafRasterView* view = m_view.get();
    const MushafSettledView value = view ? MushafRasterView::sanitized(view->settledView()) : MushafSettledView();
    // Cleaned values are compared, so going from one unusable zoom to another sends no notice.
    if (value == m_settled)
        return;
    m_settled = value;
    emit settledChanged();
}

} // namespace sq
