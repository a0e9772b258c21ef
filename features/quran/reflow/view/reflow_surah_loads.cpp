/*
 * Loads the reflowed text of surahs and lays it out in rows. open finds a page's first word, gets
 * the part of the surah around it, announces it with opened, and then has the whole surah replace
 * the part and announces that with spliced. ensure fetches a surah asked for later and announces
 * loaded. Items go in through store, then layOut makes their rows, and only then is a signal sent.
 * m_partial names the surahs held only in part, and m_generation lets a newer open overrule an
 * older one.
 */
#include "features/quran/reflow/view/reflow_surah_loads.h"

#include "core/async/shared_result.h"
#include "core/platform/debug_log.h"

namespace sq {

ReflowLoadPorts ReflowLoadPorts::of(ReflowSource& source)
{
    // The functions keep a reference to the source, which must outlive these ports and every copy
    // of them.
    ReflowLoadPorts p;
    p.page = [&source](int page) { return source.page(page); };
    p.part = [&source](int surah, int page, ReflowTarget target) { return source.part(surah, page, target); };
    p.surah = [&source](int surah) { return source.surah(surah); };
    return p;
}

ReflowLoadPorts ReflowLoadPorts::ofSharedSource()
{
    // The shared source is looked up at each request, not held.
    ReflowLoadPorts p;
    p.page = [](int page) { return reflowSource().page(page); };
    p.part = [](int surah, int page, ReflowTarget target) { return reflowSource().part(surah, page, target); };
    p.surah = [](int surah) { return reflowSource().surah(surah); };
    return p;
}

ReflowSurahLoads::ReflowSurahLoads(ReflowLoadPorts ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
    if (!m_ports.layout)
        m_ports.layout = [](const QList<ReflowItem>& items, double zoom) {
            return layoutReflow(items, ReflowLayoutParams::forZoom(zoom));
        };
}

ReflowSurahLoads::~ReflowSurahLoads()
{
    m_life.end();
}

bool ReflowSurahLoads::hasRows(int surah) const
{
    const ReflowSurahRowsPtr r = m_rows.value(surah);
    return r && !r->rows.isEmpty();
}

void ReflowSurahLoads::setZoom(double zoom)
{
    if (zoom == m_zoom)
        return;
    // Rows are made again from the kept items, so a zoom change loads nothing. No signal is sent.
    m_zoom = zoom;
    for (const int s : std::as_const(m_order))
        layOut(s);
}

void ReflowSurahLoads::store(int surah, QList<ReflowItem> items)
{
    // A whole surah replacing its part keeps its place in m_order, so setZoom lays each surah out
    // once.
    if (!m_items.contains(surah))
        m_order.append(surah);
    m_items.insert(surah, std::move(items));
}

void ReflowSurahLoads::layOut(int surah)
{
    auto rows = std::make_shared<ReflowSurahRows>();
    // Every layout is a new object with a higher id; anyone holding the old rows keeps them
    // unchanged.
    rows->id = ++m_lastLayout;
    rows->rows = m_ports.layout(m_items.value(surah), m_zoom);
    m_rows.insert(surah, std::move(rows));
}

CoFuture<void> ReflowSurahLoads::open(int page)
{
    // If page 50 is opened while page 10 still loads, the first call holds 1, finds 2 after its
    // wait, and stops.
    const int generation = ++m_generation;
    QElapsedTimer watch;
    watch.start();
    const ReflowPageGeomPtr geom = co_await awaitWhile(m_life, m_ports.page(page));
    if (generation != m_generation || !geom)
        co_return;
    const ReflowUnitGeom* first = nullptr;
    // Units ahead of the first word, of whatever other kind, are passed over; a page without words
    // opens nothing.
    for (const ReflowUnitGeom& u : geom->units)
        if (u.kind == ReflowUnitKind::word) {
            first = &u;
            break;
        }
    if (!first)
        co_return;
    const int s = first->surah;
    const MushafWordKey key{s, first->ayah, first->word};
    std::optional<ReflowSplit> fromPart;
    // A surah held whole needs no part and opens from the rows already there.
    if (!m_items.contains(s) || m_partial.contains(s)) {
        const ReflowPart part = co_await awaitWhile(m_life, m_ports.part(s, page, {key.ayah, key.word}));
        if (generation != m_generation || part.items.isEmpty())
            co_return;
        // A whole load that finished in the meantime keeps the whole surah.
        if (!m_items.contains(s) || m_partial.contains(s)) {
            const ReflowItem head = part.items.first();
            store(s, part.items);
            if (part.whole) {
                m_partial.remove(s);
                m_split.reset();
            } else {
                m_partial.insert(s);
                m_split = ReflowSplit::of(head);
                fromPart = m_split;
            }
            layOut(s);
        }
    }
    if (!hasRows(s))
        co_return;
    const bool partial = m_partial.contains(s);
    ReflowOpening opening{s, std::nullopt, key, page};
    if (partial)
        opening.split = fromPart ? fromPart : m_split;
    const qint64 firstMs = watch.elapsed();
    // Read now, since the whole surah will replace these rows before the log line is written.
    const qsizetype rowCount = m_rows.value(s)->rows.size();
    // Sent before the whole surah is asked for, so the rows of the part can be shown during that
    // load.
    emit opened(opening);
    const QString head = QStringLiteral("opened surah %1 at page %2 in %3 ms").arg(s).arg(page).arg(firstMs);
    if (!partial) {
        debugLog(u"reflow: ", head + QStringLiteral(" (whole)"));
        co_return;
    }
    try {
        co_await awaitWhile(m_life, loadWhole(s));
    } catch (...) {
        co_return; // a later scroll or open tries again
    }
    if (generation == m_generation)
        debugLog(u"reflow: ", head + QStringLiteral(" (%1 rows), whole surah in %2 ms").arg(rowCount).arg(watch.elapsed()));
}

QFuture<void> ReflowSurahLoads::ensure(int surah)
{
    // Checked first, because a part is in m_items too and would pass for a finished surah below.
    if (m_partial.contains(surah))
        return loadWhole(surah);
    // A surah already loading gives a finished future as well, so callers must ask hasRows before
    // using its rows.
    if (m_items.contains(surah) || surah < kFirstSurah || surah > kLastSurah || m_loading.contains(surah))
        return doneFuture();
    return ensureSteps(surah);
}

CoFuture<void> ReflowSurahLoads::ensureSteps(int surah)
{
    m_loading.insert(surah);
    QList<ReflowItem> items;
    try {
        items = co_await awaitWhile(m_life, m_ports.surah(surah));
    } catch (...) {
        // Removed on failure too, or ensure would never ask for this surah again.
        m_loading.remove(surah);
        throw;
    }
    m_loading.remove(surah);
    // An empty sequence is not kept: a later scroll asks again.
    if (!items.isEmpty() && !m_items.contains(surah)) {
        store(surah, std::move(items));
        layOut(surah);
        emit loaded(surah);
    }
}

QFuture<void> ReflowSurahLoads::loadWhole(int surah)
{
    std::shared_ptr<SharedResult<bool>> load = m_whole.value(surah);
    if (!load) {
        load = SharedResult<bool>::follow(wholeSteps(surah));
        // A load that finished at once has already been forgotten: nothing to hold.
        if (!load->isFinished())
            m_whole.insert(surah, load);
    }
    // Callers share one load, and its failure passes through then to each of them.
    return load->future().then([](bool) {});
}

CoFuture<bool> ReflowSurahLoads::wholeSteps(int surah)
{
    // The shared load is forgotten when it ends, also when it fails.
    struct Forget
    {
        ReflowSurahLoads* self;
        int surah;
        // The coroutine can be torn down after the object has gone; the token then reads false and
        // m_whole is not touched.
        std::shared_ptr<const bool> alive;
        ~Forget()
        {
            if (*alive)
                self->m_whole.remove(surah);
        }
    } forget{this, surah, m_life.token()};
    const QList<ReflowItem> items = co_await awaitWhile(m_life, m_ports.surah(surah));
    // If an open got the whole surah in the meantime, there is no part left to replace and spliced
    // is not sent.
    if (items.isEmpty() || !m_partial.contains(surah))
        co_return false;
    m_partial.remove(surah);
    store(surah, items);
    layOut(surah);
    emit spliced(surah);
    co_return true;
}

} // namespace sq
