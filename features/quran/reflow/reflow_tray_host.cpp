/*
 * Holds at most one press until a leaf can take it. press() and attach() both end in flush(),
 * which hands the press over only when the attached leaf matches it; a leaf that becomes ready
 * after attaching needs another flush(). move() and release() are stored while a press waits and
 * otherwise go to the leaf, or nowhere without one. The column is given the selection when either
 * of them changes.
 */
#include "features/quran/reflow/reflow_tray_host.h"

namespace sq {

ReflowTrayHost::ReflowTrayHost(QObject* parent)
    : QObject(parent)
{
}

void ReflowTrayHost::setSlide(double slide)
{
    if (slide == m_slide)
        return;
    m_slide = slide;
    emit slideChanged();
}

void ReflowTrayHost::setSelection(const ReflowSelection& selection)
{
    if (selection == m_selection)
        return;
    m_selection = selection;
    // The column gets the marks before the signal goes out, so a listener that queries it finds
    // both in step.
    if (ReflowColumn* c = column())
        c->setSelection(m_selection);
    emit selectionChanged();
}

void ReflowTrayHost::setColumn(QObject* column)
{
    if (column == m_column)
        return;
    m_column = column;
    if (ReflowColumn* c = this->column())
        c->setSelection(m_selection);
}

ReflowColumn* ReflowTrayHost::column() const
{
    return reflowColumnOf(m_column.data());
}

void ReflowTrayHost::press(int page, QPointF point, bool hold)
{
    m_pending = Pending{point, hold, page};
    // A stored move or release belongs to the press being replaced and must not be replayed after
    // this one.
    m_pendingMove.reset();
    m_pendingRelease = false;
    flush();
}

void ReflowTrayHost::flush()
{
    if (!m_pending)
        return;
    if (!m_leaf || !m_leaf->hostedMounted() || m_leaf->hostedPage() != m_pending->page || !m_leaf->hostedReady())
        return;
    // Copied and cleared before the leaf is called, so a flush() reached from inside reflowPress()
    // finds nothing waiting and cannot hand the press over twice.
    const Pending press = *m_pending;
    const std::optional<QPointF> moved = m_pendingMove;
    const bool released = m_pendingRelease;
    m_pending.reset();
    m_pendingMove.reset();
    m_pendingRelease = false;
    ReflowHostedLeaf* leaf = m_leaf;
    leaf->reflowPress(press.point, press.hold);
    // The leaf may have detached while it opened its tray.
    if (leaf != m_leaf)
        return;
    if (moved)
        leaf->reflowHoldMove(*moved);
    // A tap has no hold for a stored release to end.
    if (press.hold && released && leaf == m_leaf)
        leaf->reflowHoldEnd();
}

void ReflowTrayHost::move(QPointF point)
{
    if (m_pending) {
        m_pendingMove = point;
        return;
    }
    if (m_leaf)
        m_leaf->reflowHoldMove(point);
}

void ReflowTrayHost::release()
{
    if (m_pending) {
        m_pendingRelease = true;
        return;
    }
    if (m_leaf)
        m_leaf->reflowHoldEnd();
}

void ReflowTrayHost::attach(ReflowHostedLeaf* leaf)
{
    m_leaf = leaf;
    flush();
}

void ReflowTrayHost::detach(ReflowHostedLeaf* leaf)
{
    // A leaf of an earlier page ending after its successor attached changes nothing.
    if (!leaf || leaf != m_leaf)
        return;
    // Cleared first, so listeners to the two signals below already see no leaf.
    m_leaf = nullptr;
    setSlide(0);
    setSelection({});
}

std::optional<ReflowWordHit> ReflowTrayHost::wordAt(QPointF point) const
{
    ReflowColumn* c = column();
    return c ? c->wordAt(point) : std::nullopt;
}

std::optional<QRectF> ReflowTrayHost::wordRect(const MushafWordKey& key) const
{
    ReflowColumn* c = column();
    return c ? c->wordRect(key) : std::nullopt;
}

QList<QRectF> ReflowTrayHost::ayahLines(int surah, int ayah) const
{
    ReflowColumn* c = column();
    return c ? c->ayahLines(surah, ayah) : QList<QRectF>();
}

CoFuture<void> ReflowTrayHost::reveal(int surah, int ayah)
{
    if (ReflowColumn* c = column())
        co_await c->showAyah(surah, ayah);
}

} // namespace sq
