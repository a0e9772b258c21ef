/*
 * Passes a leaf's selection to the tray host and turns the host's presses back into calls on that
 * selection. A change in the leaf's selection or in the followed range leads to publish(), which
 * builds a fresh ReflowSelection and hands it over while the leaf is mounted. Queries and presses
 * cross between scene and leaf coordinates by adding or subtracting origin(). Without a host, the
 * queries answer empty and publishing does nothing.
 */
#include "features/quran/reader/leaf_reflow_hosting.h"

#include "features/quran/controller/ayah_range.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/leaf_tray_room.h"

namespace sq {

LeafReflowHosting::LeafReflowHosting(LeafSelection* selection, LeafTrayRoom* room, Ports ports, QObject* parent)
    : QObject(parent)
    , m_selection(selection)
    , m_room(room)
    , m_ports(std::move(ports))
{
    connect(m_selection, &LeafSelection::changed, this, &LeafReflowHosting::publish);
    connect(m_room, &LeafTrayRoom::shiftChanged, this, [this] {
        if (m_host)
            m_host->setSlide(m_room->shift());
    });
}

LeafReflowHosting::~LeafReflowHosting()
{
    // Detaches here, while the leaf is still whole, so the host is not left holding a pointer to a
    // destroyed leaf.
    setHost(nullptr);
}

// The old host is detached while m_host still names it. The new one is stored and its range
// followed before attach(), so a call back from attach() already finds both in place.
void LeafReflowHosting::setHost(ReflowTrayHost* host)
{
    if (host == m_host)
        return;
    if (m_host)
        m_host->detach(this);
    m_host = host;
    followRange();
    if (m_host)
        m_host->attach(this);
}

void LeafReflowHosting::followRange()
{
    // Drops the earlier subscription first, otherwise a replaced range would go on triggering
    // publish().
    disconnect(m_rangeSub);
    m_range = m_host && m_ports.range ? m_ports.range() : nullptr;
    if (m_range)
        m_rangeSub = connect(m_range, &AyahRangeSelection::changed, this, &LeafReflowHosting::publish);
}

void LeafReflowHosting::laidOut()
{
    if (!m_host || !m_ports.afterFrame)
        return;
    // The callback may run after the leaf is gone or has lost its host, so everything is checked
    // again then.
    QPointer<LeafReflowHosting> self(this);
    m_ports.afterFrame([self] {
        if (!self || !self->m_host || !self->hostedMounted())
            return;
        // The selection goes out before the flush, so the host has the current one when it
        // delivers a waiting press.
        self->publish();
        self->m_host->flush();
    });
}

ReflowSelection LeafReflowHosting::selectionOf(const LeafSelection& selection, const AyahRangeSelection* range)
{
    ReflowSelection out;
    // A finished range wins over a lone anchor; an anchor at surah 2, ayah 255 becomes the range
    // 2, 255 to 255.
    if (range && range->range())
        out.range = range->range();
    else if (range && range->anchor())
        out.range = AyahRange{range->anchor()->surah, range->anchor()->ayah, range->anchor()->ayah};
    // The words show while their ink does on the printed page.
    if (selection.wordInkShown()) {
        for (int word : selection.selectedWords())
            out.words.append((*selection.wordIndex())[word].key);
    }
    if (selection.active())
        out.ayah = ReflowAyah{selection.surah(), selection.ayah()};
    return out;
}

void LeafReflowHosting::publish()
{
    if (!m_host || !hostedMounted())
        return;
    // The port may return another range object later, so each publish compares and resubscribes if
    // needed.
    if (m_ports.range && m_ports.range() != m_range)
        followRange();
    m_host->setSelection(selectionOf(*m_selection, m_range.data()));
}

std::optional<MushafWordKey> LeafReflowHosting::wordAt(QPointF local) const
{
    if (!m_host)
        return std::nullopt;
    // With the origin at (100, 40), the leaf point (10, 5) is asked as (110, 45); results go back
    // by subtraction.
    const std::optional<ReflowWordHit> hit = m_host->wordAt(local + origin());
    return hit ? std::optional(hit->key) : std::nullopt;
}

QList<QRectF> LeafReflowHosting::ayahLines(int surah, int ayah) const
{
    QList<QRectF> lines = m_host ? m_host->ayahLines(surah, ayah) : QList<QRectF>();
    const QPointF o = origin();
    for (QRectF& line : lines)
        line.translate(-o);
    return lines;
}

std::optional<QRectF> LeafReflowHosting::wordRect(const MushafWordKey& key) const
{
    const std::optional<QRectF> box = m_host ? m_host->wordRect(key) : std::nullopt;
    return box ? std::optional(box->translated(-origin())) : std::nullopt;
}

QFuture<void> LeafReflowHosting::reveal(int surah, int ayah)
{
    if (!m_host)
        return QtFuture::makeReadyFuture();
    return m_host->reveal(surah, ayah);
}

int LeafReflowHosting::hostedPage() const
{
    return m_ports.page ? m_ports.page() : 0;
}

bool LeafReflowHosting::hostedMounted() const
{
    // A missing port counts as not mounted, which also stops publishing.
    return m_ports.mounted && m_ports.mounted();
}

bool LeafReflowHosting::hostedReady() const
{
    return m_ports.ready && m_ports.ready();
}

void LeafReflowHosting::reflowPress(QPointF point, bool hold)
{
    if (!hostedReady())
        return;
    const QPointF local = point - origin();
    if (hold)
        m_selection->startHold(local);
    m_selection->openAt(point, local);
}

void LeafReflowHosting::reflowHoldMove(QPointF point)
{
    if (m_selection->holding())
        m_selection->moveHold(point - origin());
}

void LeafReflowHosting::reflowHoldEnd()
{
    if (m_selection->holding())
        m_selection->endHold();
}

} // namespace sq
