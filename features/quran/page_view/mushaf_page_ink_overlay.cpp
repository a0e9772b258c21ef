/*
 * Builds what it draws through a chain of asynchronous steps: load() asks for the page's ayah
 * regions, feeds them to the ink repository for a map and, in "words" mode, has loadWords() ask
 * for a word index over that map. Each answer is checked against m_generation, which load()
 * raises, so results for an earlier page or mode are dropped. paint() reads just m_map and m_words
 * and draws nothing until they have arrived. Both page and mode changes restart the chain from the
 * beginning.
 */
#include "features/quran/page_view/mushaf_page_ink_overlay.h"

#include "core/async/when_finished.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_words/mushaf_word_repository.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/mushaf_ink/mushaf_ink_repository.h"

#include <QtGui/QPainter>

namespace sq {
namespace {

const QColor kAlternate[] = {QColor(0xD0, 0x3A, 0x2F, 200), QColor(0x1F, 0x6F, 0xC9, 200)};
const QColor kKinds[] = {QColor(0x1F, 0x6F, 0xC9, 200), QColor(0xD0, 0x3A, 0x2F, 220), QColor(0x2E, 0x9B, 0x4A, 200)};
const QColor kNone(0x80, 0x80, 0x80, 160);
const QColor kRoundelGold(0xE0, 0xA0, 0x10, 200);
const QColor kRoundelOrnament(0x7A, 0x3D, 0xB8, 200);
const QColor kRoundelDigits(0xC0, 0x20, 0x90, 230);

// The value a finished future holds, or null when it failed or holds none.
template <class Ptr>
Ptr inkOverlayValueOf(QFuture<Ptr> done)
{
    // waitForFinished() rethrows an exception stored in the future, and result() may be called
    // only when a result exists, hence the try block and the count test. Callers get null in
    // either case and need no error path of their own.
    try {
        done.waitForFinished();
        return done.resultCount() > 0 ? done.result() : nullptr;
    } catch (...) {
        return nullptr;
    }
}

} // namespace

MushafPageInkOverlay::MushafPageInkOverlay(QQuickItem* parent)
    : SparsePaintedItem(parent)
{
}

void MushafPageInkOverlay::ensureServices()
{
    // Repositories already registered are left alone, so a caller's own registrations win. The ink
    // factory looks up the word repository when it runs, so that one has to be registered by then.
    ServiceRegistry& r = ServiceRegistry::global();
    if (!r.isRegistered<LibyanMushafGeometryRepository>())
        r.lazyPut<LibyanMushafGeometryRepository>([] { return std::make_unique<LibyanMushafGeometryRepository>(); });
    if (!r.isRegistered<MushafWordRepository>())
        r.lazyPut<MushafWordRepository>([] { return std::make_unique<MushafWordRepository>(MushafWordStore::appSupport()); });
    if (!r.isRegistered<MushafInkRepository>())
        r.lazyPut<MushafInkRepository>([&r] { return std::make_unique<MushafInkRepository>(r.find<MushafWordRepository>()); });
}

void MushafPageInkOverlay::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
    load();
}

void MushafPageInkOverlay::setMode(const QString& mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    emit modeChanged();
    load();
}

void MushafPageInkOverlay::load()
{
    // Raising the generation first makes the answers of an earlier chain stale, even when this
    // call returns early below. Words are set only while a map is held, so the one mapChanged for
    // the map also covers the loss of the words.
    const int generation = ++m_generation;
    m_words = nullptr;
    if (m_map) {
        m_map = nullptr;
        emit mapChanged();
        update();
    }
    ensureServices();
    ServiceRegistry& r = ServiceRegistry::global();
    auto* geometry = r.tryFind<LibyanMushafGeometryRepository>();
    // Page 0, the initial value, and negative pages end here: the old map is already cleared and
    // nothing is requested.
    if (!geometry || !r.isRegistered<MushafInkRepository>() || m_page < 1)
        return;
    const int page = m_page;
    whenFinished(this, geometry->listAyahsOnPage(page),
                 [generation, page](MushafPageInkOverlay& self, const QFuture<QList<LibyanAyahRegion>>& listed) {
                     // A failed listing has no result either, so the count test covers it and
                     // keeps result() below valid.
                     if (generation != self.m_generation || listed.resultCount() == 0)
                         return;
                     auto& ink = ServiceRegistry::global().find<MushafInkRepository>();
                     whenFinished(&self, ink.mapFor(page, listed.result()),
                                  [generation](MushafPageInkOverlay& self, const QFuture<MushafInkMapPtr>& built) {
                                      if (generation != self.m_generation)
                                          return;
                                      // A failed build stores null and still signals, so hasMap
                                      // reads false and paint() draws nothing.
                                      self.m_map = inkOverlayValueOf(built);
                                      emit self.mapChanged();
                                      self.update();
                                      if (self.m_mode == u"words")
                                          self.loadWords(generation);
                                  });
                 });
}

void MushafPageInkOverlay::loadWords(int generation)
{
    auto* words = ServiceRegistry::global().tryFind<MushafWordRepository>();
    if (!words || !m_map)
        return;
    whenFinished(this, words->indexFor(m_page, m_map),
                 [generation](MushafPageInkOverlay& self, const QFuture<MushafWordIndexPtr>& joined) {
                     if (generation != self.m_generation)
                         return;
                     self.m_words = inkOverlayValueOf(joined);
                     emit self.mapChanged();
                     self.update();
                 });
}

void MushafPageInkOverlay::paint(QPainter* painter)
{
    if (!m_map)
        return;
    const QRectF rect = boundingRect();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (m_mode == u"words") {
        // Every word of the page from the word index, neighbours in alternating tints.
        if (!m_words)
            return;
        // Index parity picks the tint: words 0 and 2 take the first colour, word 1 the second. The
        // return that follows leaves the roundels out of this mode.
        for (int i = 0; i < m_words->size(); ++i)
            painter->fillPath(m_words->pathForWords({i}, rect, {}, true), kAlternate[i % 2]);
        return;
    }
    auto fill = [&](const QColor& colour, const std::function<bool(const MushafInkContour&)>& test) {
        painter->fillPath(m_map->pathWhere(rect, test), colour);
    };
    if (m_mode == u"kinds") {
        // The kind's integer value indexes kKinds, so the loop bound and the array must grow
        // together if a kind is added.
        for (int kind = 0; kind < 3; ++kind)
            fill(kKinds[kind], [kind](const MushafInkContour& c) { return int(c.kind) == kind; });
    } else if (m_mode == u"lines") {
        fill(kNone, [](const MushafInkContour& c) { return c.line < 0; });
        // The test for 0 or more is needed beside the parity: -2 % 2 is 0 in C++, so such a
        // contour would be painted grey and then tinted as well.
        for (int parity = 0; parity < 2; ++parity)
            fill(kAlternate[parity], [parity](const MushafInkContour& c) { return c.line >= 0 && c.line % 2 == parity; });
    } else {
        fill(kNone, [](const MushafInkContour& c) { return c.ayah < 0; });
        for (int parity = 0; parity < 2; ++parity)
            fill(kAlternate[parity], [parity](const MushafInkContour& c) { return c.ayah >= 0 && c.ayah % 2 == parity; });
    }
    // Drawn after the contours, so the roundel colours lie over the tints.
    for (int ayah = 0; ayah < m_map->ayahKeys.size(); ++ayah) {
        painter->fillPath(m_map->roundelPath(ayah, rect, true), kRoundelGold);
        painter->fillPath(m_map->roundelPath(ayah, rect, false), kRoundelOrnament);
        painter->fillPath(m_map->roundelDigits(ayah, rect), kRoundelDigits);
    }
}

} // namespace sq
