/*
 * Turns presses, held drags, taps and key requests on a page leaf into a selected ayah, its verse
 * and word indices, or an ayah range. A point is mapped to an ayah or word, the verse and word
 * index are awaited, then the selection's state is written in one go, followed by its geometry,
 * the signals and the selectionChanged port. Waiting callbacks in the opening paths carry
 * m_generation, which clearSelection raises, so a dismissal or page reset makes them stale. A hold
 * runs startHold, moveHold, endHold; openAt during it leaves the tray closed until release.
 */
#include "features/quran/reader/leaf_selection.h"

#include "core/async/when_finished.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/platform/haptics.h"
#include "data/mushaf_geometry/libyan_ayah_hit_test.h"
#include "features/quran/controller/ayah_range.h"
#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/page_view/mushaf_transformation_controller.h"

#include <QtCore/QPointer>
#include <QtCore/QPromise>
#include <QtCore/QEasingCurve>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cmath>
#include <memory>

namespace sq {

namespace {

constexpr int kLeafSelectionInfoIcon = 0xF05A;

// Identity is the surah and ayah pair alone, so two regions with different shapes still count as
// the same ayah.
bool sameAyah(const LibyanAyahRegion& a, const LibyanAyahRegion& b)
{
    return a.surah == b.surah && a.ayah == b.ayah;
}

// Accepts ASCII and Arabic-Indic digits (U+0660 to U+0669), mixed or not. The empty check is
// needed because all_of over nothing is true, which would make an empty token a number.
bool digitsOnly(const QString& token)
{
    if (token.isEmpty())
        return false;
    return std::all_of(token.cbegin(), token.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c.unicode() >= 0x0660 && c.unicode() <= 0x0669);
    });
}

// Folds the ways a finished future can lack an answer into nullopt: cancelled, no result stored,
// or an exception, which result() rethrows. Callers then handle failure and "nothing found" alike.
// Call it on a finished future, since result() blocks while one is still running.
template <class T>
std::optional<T> resultOf(const QFuture<std::optional<T>>& done)
{
    if (done.isCanceled() || done.resultCount() == 0)
        return std::nullopt;
    try {
        return done.result();
    } catch (...) {
        return std::nullopt;
    }
}

// The same folding for the word index, with a null pointer as the empty answer. A null index means
// the page is handled ayah by ayah, without words.
MushafWordIndexPtr indexOf(const QFuture<MushafWordIndexPtr>& done)
{
    if (done.isCanceled() || done.resultCount() == 0)
        return nullptr;
    try {
        return done.result();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

// The page, regions, imageRect, size, hitTest and verse ports are called without a test, so they
// must be set: calling an empty std::function throws. The other ports are tested before use and
// may be left empty.
LeafSelection::LeafSelection(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

QVariantList LeafSelection::selectedWordsValue() const
{
    QVariantList out;
    for (int w : m_words)
        out.append(w);
    return out;
}

// ---------------------------------------------------------------------------------------
// The coordinate chain.

QPointF LeafSelection::sceneOf(QPointF local) const
{
    // At a scale of 1.01 or less the point passes unchanged, so rounding in a resting zoom does
    // not shift it. Above that the inverse undoes the zoom: with a plain scale of 2, a press at
    // (200, 300) becomes (100, 150). A matrix that cannot be inverted also leaves the point as it
    // was.
    const QMatrix4x4 zoom = m_ports.zoom ? m_ports.zoom() : QMatrix4x4();
    if (mushafMaxAxisScale(zoom) <= kZoomedFrom)
        return local;
    bool invertible = false;
    const QMatrix4x4 inverse = zoom.inverted(&invertible);
    return invertible ? inverse.map(local) : local;
}

std::optional<QPointF> LeafSelection::normalizedOf(QPointF scene) const
{
    // Without the body or frameAmount port, a default transform and an amount of 0 are used. The
    // result is empty for a point outside the page image, and callers treat that as a press on
    // nothing.
    const LeafBodyTransform body = m_ports.body ? m_ports.body() : LeafBodyTransform();
    const double amount = m_ports.frameAmount ? m_ports.frameAmount() : 0.0;
    return PageLeafGeometry::normalizedPoint(scene, m_ports.imageRect(),
                                             [&](QPointF p) { return body.toBody(p, amount); });
}

const LibyanAyahRegion* LeafSelection::regionPointer(int surah, int ayah) const
{
    // Returns the first match as a pointer into the list the regions port refers to, so it is good
    // only while that list is unchanged. Code that keeps a region past the current call copies it,
    // as regionFor and startHold do.
    for (const LibyanAyahRegion& region : m_ports.regions()) {
        if (region.surah == surah && region.ayah == ayah)
            return &region;
    }
    return nullptr;
}

// The immediate lookup that a moving hold needs, where openAt awaits the hitTest port instead. A
// hosted leaf has no page geometry, so the ayah is taken from the word under the point, and is
// null if this page's regions do not hold it.
const LibyanAyahRegion* LeafSelection::ayahAtLocal(QPointF local) const
{
    if (hosted()) {
        const std::optional<MushafWordKey> key = m_ports.hostWordAt ? m_ports.hostWordAt(local) : std::nullopt;
        return key ? regionPointer(key->surah, key->ayah) : nullptr;
    }
    const auto point = normalizedOf(sceneOf(local));
    if (!point)
        return nullptr;
    const QList<LibyanAyahRegion>& regions = m_ports.regions();
    if (regions.isEmpty())
        return nullptr;
    return hitTestLibyanAyahs(regions, *point, m_ports.page());
}

std::optional<int> LeafSelection::wordAtLocal(QPointF local) const
{
    // m_index is filled when a selection completes and survives dismiss(), so this gives nothing
    // on a fresh page until a first selection has loaded the words. A returned value therefore
    // also tells the caller that m_index is not null.
    if (!m_index)
        return std::nullopt;
    if (hosted()) {
        const std::optional<MushafWordKey> key = m_ports.hostWordAt ? m_ports.hostWordAt(local) : std::nullopt;
        return key ? m_index->indexOf(*key) : std::nullopt;
    }
    const auto point = normalizedOf(sceneOf(local));
    if (!point)
        return std::nullopt;
    return m_index->wordAt(*point);
}

std::optional<LibyanAyahRegion> LeafSelection::regionFor(int surah, int ayah) const
{
    const LibyanAyahRegion* region = regionPointer(surah, ayah);
    return region ? std::optional(*region) : std::nullopt;
}

// ---------------------------------------------------------------------------------------
// Opening a selection.

QFuture<void> LeafSelection::openAt(QPointF global, QPointF local)
{
    if (hosted())
        return openHostedAt(global, local);
    // The promise is shared because QPromise can only be moved, while several callbacks need to
    // finish it. Each path that ends the press must call finish(); if the last holder lets go
    // without it, QPromise's destructor cancels the future.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    const QFuture<void> future = done->future();
    if (m_ports.clearTrayCard)
        m_ports.clearTrayCard();
    const QPointF scene = sceneOf(local);
    // The full-page frame's medallions come first.
    if (m_ports.medallionAt && m_ports.openDivisionCard) {
        if (const std::optional<SdqMedallion> medallion = m_ports.medallionAt(scene)) {
            Haptics::selectionClick();
            m_ports.openDivisionCard(*medallion);
            done->finish();
            return future;
        }
    }
    const auto normalized = normalizedOf(scene);
    if (!normalized) {
        done->finish();
        return future;
    }
    // Asked for before the hit test answers, so both can run at the same time; finishOpen waits
    // for it later. Without the port, a ready null index keeps the chain the same and the ayah
    // opens with no word picked.
    const QFuture<MushafWordIndexPtr> words =
        m_ports.wordIndex ? m_ports.wordIndex() : QtFuture::makeReadyFuture(MushafWordIndexPtr());
    // Taken before waiting and compared on arrival: if clearSelection has run in between, the
    // numbers differ and the answer is dropped.
    const quint64 generation = m_generation;
    const int page = m_ports.page();
    whenFinished(this, m_ports.hitTest(page, *normalized),
                 [done, global, local, scene, normalized, words, generation, page](
                     LeafSelection& self, QFuture<std::optional<LibyanAyahRegion>> hit) {
                     // The two tests cover different events: the generation catches a dismissal or
                     // page reset, m_rangeDrag a hold that has become a range. The promise is
                     // still finished, so whoever waits on openAt is released.
                     if (generation != self.m_generation || self.m_rangeDrag) {
                         done->finish();
                         return;
                     }
                     const auto region = resultOf(hit);
                     if (!region) {
                         self.openHeaderOrSay(page, *normalized, generation, done);
                         return;
                     }
                     // The word is looked up later, once the index is there, so the point is
                     // captured by value. The printed page finds it by position; the hosted press
                     // finds it by key.
                     const WordPicker pick = [normalized](const MushafWordIndex& index) {
                         return index.wordAt(*normalized);
                     };
                     self.finishOpen(*region, global, local, scene, pick, words, generation, done);
                 });
    return future;
}

QFuture<void> LeafSelection::openHostedAt(QPointF global, QPointF local)
{
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    const QFuture<void> future = done->future();
    if (m_ports.clearTrayCard)
        m_ports.clearTrayCard();
    // The word under the point decides the ayah, and regionFor copies the region so it can outlive
    // this call in the callbacks that follow.
    const std::optional<MushafWordKey> key = m_ports.hostWordAt ? m_ports.hostWordAt(local) : std::nullopt;
    const std::optional<LibyanAyahRegion> region = key ? regionFor(key->surah, key->ayah) : std::nullopt;
    // No word there, or a word whose ayah this page does not hold: nothing opens.
    if (!region || (m_ports.laidOut && !m_ports.laidOut())) {
        done->finish();
        return future;
    }
    const QFuture<MushafWordIndexPtr> words =
        m_ports.wordIndex ? m_ports.wordIndex() : QtFuture::makeReadyFuture(MushafWordIndexPtr());
    const WordPicker pick = [key = *key](const MushafWordIndex& index) { return index.indexOf(key); };
    // The leaf point is passed as both local and scene, since this path applies no zoom inverse.
    // Nothing has been awaited yet, so the current m_generation is the right one to hand on.
    finishOpen(*region, global, local, local, pick, words, m_generation, done);
    return future;
}

void LeafSelection::openHeaderOrSay(int page, QPointF normalized, quint64 generation, std::shared_ptr<QPromise<void>> done)
{
    // The hint depends on why nothing was hit: a page with no regions at all gets the message
    // about the missing map, a page that has them gets the one on how to press.
    const auto say = [](LeafSelection& self) {
        self.toast(self.m_ports.regions().isEmpty() ? noRegionsToast() : blankPaperToast());
    };
    if (!m_ports.surahHeaderAt || !m_ports.openSurahCard) {
        say(*this);
        done->finish();
        return;
    }
    whenFinished(this, m_ports.surahHeaderAt(page, normalized),
                 [say, page, generation, done](LeafSelection& self, QFuture<std::optional<int>> header) {
                     // The page is compared as well, because the header answer was worked out for
                     // the page passed in, and its card must not open over another.
                     if (generation != self.m_generation || self.m_rangeDrag || page != self.m_ports.page()) {
                         done->finish();
                         return;
                     }
                     const std::optional<int> surah = resultOf(header);
                     if (surah)
                         self.m_ports.openSurahCard(*surah, page);
                     else
                         say(self);
                     done->finish();
                 });
}

// Feedback comes at once (haptic, hover cleared, highlight), but no member is written until both
// the verse and the word index have answered. Listeners thus do not see an ayah paired with the
// verse or words of the one before. A verse that fails to load leaves m_verse empty and the ayah
// is still selected.
void LeafSelection::finishOpen(const LibyanAyahRegion& region, QPointF global, QPointF local, QPointF scene,
                               WordPicker pick, QFuture<MushafWordIndexPtr> words, quint64 generation,
                               std::shared_ptr<QPromise<void>> done)
{
    Haptics::selectionClick();
    if (m_ports.clearHover)
        m_ports.clearHover();
    if (m_ports.highlight)
        m_ports.highlight(region);
    whenFinished(this, m_ports.verse(region.surah, region.ayah),
                 [=](LeafSelection& self, QFuture<std::optional<VerseModel>> verseDone) {
                     if (generation != self.m_generation || self.m_rangeDrag) {
                         done->finish();
                         return;
                     }
                     const auto verse = resultOf(verseDone);
                     whenFinished(&self, words, [=](LeafSelection& leaf, QFuture<MushafWordIndexPtr> wordsDone) {
                         LeafSelection& self = leaf;
                         // Tested again because a second wait has passed since the last check, and
                         // a dismissal or a range drag may have come during it.
                         if (generation != self.m_generation || self.m_rangeDrag) {
                             done->finish();
                             return;
                         }
                         const MushafWordIndexPtr index = indexOf(wordsDone);
                         std::optional<int> picked;
                         // The ayah and the word come from separate lookups and can disagree near
                         // a border. If the press hit ayah 5 but the nearest word belongs to ayah
                         // 6, the word is dropped and ayah 5 is selected with no word.
                         if (index) {
                             picked = pick(*index);
                             if (picked) {
                                 const MushafWordKey& key = (*index)[*picked].key;
                                 if (key.surah != region.surah || key.ayah != region.ayah)
                                     picked.reset();
                             }
                         }
                         self.m_index = index;
                         self.m_words = picked ? QList<int>{*picked} : QList<int>();
                         self.m_ayah = region;
                         self.m_verse = verse;
                         // During a hold the tray stays shut and endHold opens it. If the finger
                         // was lifted before the answers came, m_holding is already false and the
                         // tray opens here instead.
                         self.m_trayOpen = !self.m_holding;
                         self.m_point = scene;
                         self.m_globalShift = global - local;
                         self.m_global = global;
                         // Geometry must be set before announce(), whose listeners read the anchor
                         // and lines, and publish(true) follows once the state is complete.
                         self.applyGeometry(region, scene);
                         self.announce();
                         self.publish(true);
                         done->finish();
                     });
                 });
}

void LeafSelection::selectAyahByKey(const LibyanAyahRegion& region, int attempt)
{
    // The reflowed text first brings the ayah into view, so its lines stand on the screen.
    if (attempt == 0 && hosted() && m_ports.hostReveal) {
        // The reveal may take a while, so a dismissal during it cancels the selection. Its result
        // is not looked at, only that it ended. Passing attempt 0 on gives selectAyahNow its full
        // count of tries.
        const quint64 generation = m_generation;
        whenFinished(this, m_ports.hostReveal(region.surah, region.ayah),
                     [region, generation](LeafSelection& self, QFuture<void>) {
                         if (generation == self.m_generation)
                             self.selectAyahNow(region, 0);
                     });
        return;
    }
    selectAyahNow(region, attempt);
}

void LeafSelection::selectAyahNow(const LibyanAyahRegion& region, int attempt)
{
    // Attempts run from 0 to 3: the first three reschedule themselves after a frame, and the
    // fourth gives up silently. The QPointer is needed because the queued frame callback may run
    // after this object is gone.
    const bool ready = m_ports.laidOut ? m_ports.laidOut() : true;
    if (!ready) {
        if (attempt < kSelectByKeyTries - 1 && m_ports.afterFrame) {
            QPointer<LeafSelection> self(this);
            m_ports.afterFrame([self, region, attempt] {
                if (self)
                    self->selectAyahNow(region, attempt + 1);
            });
        }
        return;
    }
    // With no press to go by, the middle of the ayah's first ink line serves as the point, or the
    // middle of the image if it has no lines. The lines are in body space, hence fromBody. When
    // toGlobal gives nothing, the leaf point stands in for the global one and the shift becomes
    // (0, 0).
    const LeafBodyTransform body = m_ports.body ? m_ports.body() : LeafBodyTransform();
    const double amount = m_ports.frameAmount ? m_ports.frameAmount() : 0.0;
    const QList<QRectF> lines = ayahInkLines(region);
    const QPointF point = body.fromBody(lines.isEmpty() ? m_ports.imageRect().center() : lines.first().center(), amount);
    const QPointF global = m_ports.toGlobal ? m_ports.toGlobal(point).value_or(point) : point;

    if (m_ports.clearHover)
        m_ports.clearHover();
    if (m_ports.highlight)
        m_ports.highlight(region);
    const quint64 generation = m_generation;
    whenFinished(this, m_ports.verse(region.surah, region.ayah),
                 [=](LeafSelection& self, QFuture<std::optional<VerseModel>> verseDone) {
                     if (generation != self.m_generation)
                         return;
                     const auto verse = resultOf(verseDone);
                     const QFuture<MushafWordIndexPtr> words = self.m_ports.wordIndex
                                                                   ? self.m_ports.wordIndex()
                                                                   : QtFuture::makeReadyFuture(MushafWordIndexPtr());
                     whenFinished(&self, words, [=](LeafSelection& leaf, QFuture<MushafWordIndexPtr> wordsDone) {
                         LeafSelection& self = leaf;
                         if (generation != self.m_generation)
                             return;
                         // A failed load keeps the index already held, whereas finishOpen replaces
                         // it even with null.
                         if (MushafWordIndexPtr index = indexOf(wordsDone))
                             self.m_index = index;
                         // Selecting by key means the whole ayah, so no word is marked and the
                         // tray opens at once, whether or not a hold is on.
                         self.m_words.clear();
                         self.m_ayah = region;
                         self.m_verse = verse;
                         self.m_trayOpen = true;
                         self.m_point = point;
                         self.m_globalShift = global - point;
                         self.m_global = global;
                         self.applyGeometry(region, point);
                         self.announce();
                         self.publish(true);
                     });
                 });
}

// ---------------------------------------------------------------------------------------
// Geometry.

QList<QRectF> LeafSelection::ayahInkLines(const LibyanAyahRegion& region) const
{
    // A hosted leaf has no page image to measure, so its lines come from the host, and the list is
    // empty if the port is not set. Callers must cope with an empty list: anchorFor then falls
    // back to its square.
    if (hosted())
        return m_ports.hostAyahLines ? m_ports.hostAyahLines(region.surah, region.ayah) : QList<QRectF>();
    return mergedInkLineRectsForLibyanAyah(region, m_ports.imageRect(), m_ports.page());
}

QRectF LeafSelection::anchorFor(const QList<QRectF>& bodyLines, QPointF scene, QPointF bodyPoint, QSizeF size,
                                const LeafBodyTransform& body, double amount)
{
    // The fallback for an ayah without lines or a cut that leaves nothing. It is centred on the
    // press, so a press at (100, 200) gives the square from (74, 174) to (126, 226), and it is not
    // cut at the leaf's bounds.
    const QRectF square(scene.x() - kAnchorSquare / 2, scene.y() - kAnchorSquare / 2, kAnchorSquare, kAnchorSquare);
    const auto line = mergedLineRectContainingOrNearestDy(bodyLines, bodyPoint.y());
    if (!line)
        return square;
    const QRectF grown = line->adjusted(-kAnchorGrow, -kAnchorGrow, kAnchorGrow, kAnchorGrow);
    const QRectF cut = stretchRectVertically(body.rectFromBody(grown, amount), kAnchorStretch)
                           .intersected(QRectF(QPointF(0, 0), size));
    return cut.width() > 0 && cut.height() > 0 ? cut : square;
}

void LeafSelection::applyGeometry(const LibyanAyahRegion& region, QPointF scene)
{
    const LeafBodyTransform body = m_ports.body ? m_ports.body() : LeafBodyTransform();
    const double amount = m_ports.frameAmount ? m_ports.frameAmount() : 0.0;
    const QSizeF size = m_ports.size();
    // The same body-space lines are used twice: mapped to leaf coordinates for m_lines, and
    // unmapped for anchorFor, which does its own mapping. Passing m_lines to it would apply the
    // body transform twice.
    const QList<QRectF> bodyLines = ayahInkLines(region);
    m_lines.clear();
    for (const QRectF& line : bodyLines)
        m_lines.append(body.rectFromBody(line, amount));
    m_anchor = anchorFor(bodyLines, scene, body.toBody(scene, amount), size, body, amount);
    // On a leaf 1000 high the limit is 520: an anchor centred at 530 is low, and trayCardOrigin
    // then puts the card above it.
    m_low = m_anchor->center().y() > kLowFraction * size.height();
}

// ---------------------------------------------------------------------------------------
// The hold.

void LeafSelection::startHold(QPointF local)
{
    // Remembers where the hold began, so moveHold can measure from it. The word is often unknown
    // here because the index is not loaded yet; moveHold fills it in later. m_holding must be set
    // before openAt's answers arrive, or finishOpen would open the tray under the finger.
    const LibyanAyahRegion* under = ayahAtLocal(local);
    m_holdAyah = under ? std::optional(*under) : std::nullopt;
    m_holdWord = wordAtLocal(local);
    m_rangeDrag = false;
    m_holding = true;
    announce();
}

void LeafSelection::moveHold(QPointF local)
{
    if (!m_holdAyah)
        return;
    // Once openAt has loaded the index and picked a word, that single word becomes the start of
    // the drag. Until then the drag goes ayah by ayah.
    if (!m_holdWord && m_index && m_words.size() == 1)
        m_holdWord = m_words.first();
    const std::optional<int> current = m_holdWord ? wordAtLocal(local) : std::nullopt;
    AyahRangeSelection* picks = range();

    if (!m_index || !m_holdWord || !current) {
        // Without words the hold works ayah by ayah.
        const LibyanAyahRegion* under = ayahAtLocal(local);
        if (!under)
            return;
        // Copied, since the pointer leads into the page's list and dismiss() below calls out to
        // ports and listeners.
        const LibyanAyahRegion target = *under;
        // Nothing happens until the finger leaves the ayah it started in. Then the selection gives
        // way to a range: dismiss() also makes a pending openAt stale, and begin() follows it.
        // Later moves skip this block and just move the range's end, even back onto the starting
        // ayah.
        if (!m_rangeDrag) {
            if (sameAyah(target, *m_holdAyah))
                return;
            m_rangeDrag = true;
            Haptics::selectionClick();
            dismiss();
            if (picks)
                picks->begin(*m_holdAyah);
        }
        if (picks)
            picks->complete(target);
        return;
    }

    const MushafWordKey& held = (*m_index)[*m_holdWord].key;
    const MushafWordKey& now = (*m_index)[*current].key;
    // A drag into another surah is ignored, so the last span stays as it was until the finger
    // comes back.
    if (held.surah != now.surah)
        return;
    QList<int> span;
    // The span runs upward whichever way the finger moved: held at 12 and now at 9 gives 9, 10,
    // 11, 12. That keeps m_words in order, with its first entry the lowest.
    for (int i = std::min(*m_holdWord, *current); i <= std::max(*m_holdWord, *current); ++i)
        span.append(i);
    const MushafWordKey& first = (*m_index)[span.first()].key;
    const MushafWordKey& last = (*m_index)[span.last()].key;
    const bool oneAyah = first.surah == last.surah && first.ayah == last.ayah;
    // For an unbroken run, the first index and the length settle the whole, so comparing those two
    // is enough and repeated moves over one word cause no haptic or signal.
    const bool spanChanged =
        !(span.size() == m_words.size() && !m_words.isEmpty() && span.first() == m_words.first());

    // Once a drag has become a range it stays one until endHold, even if the span shrinks back
    // into a single ayah.
    if (!oneAyah || m_rangeDrag) {
        if (!m_rangeDrag) {
            m_rangeDrag = true;
            dismiss();
        }
        // The second test starts the range afresh when the controller holds none, though the words
        // have not changed. If the page has no region for an end of the span, the ayah where the
        // hold began is used for it.
        if (spanChanged || !(picks && picks->range())) {
            Haptics::selectionClick();
            if (picks) {
                picks->begin(regionFor(first.surah, first.ayah).value_or(*m_holdAyah));
                picks->complete(regionFor(last.surah, last.ayah).value_or(*m_holdAyah));
            }
            // Must come after the dismiss() above, which empties m_words; these words keep their
            // ink through the controller's range, with no ayah selected.
            m_words = span;
            announce();
        }
        return;
    }
    // Inside one ayah the span just widens or narrows. m_ayah is still empty while openAt waits
    // for its answers, and words are not set without it.
    if (spanChanged && m_ayah) {
        Haptics::selectionClick();
        m_words = span;
        announce();
    }
}

void LeafSelection::endHold()
{
    // After a range drag m_ayah is empty, because dismiss() cleared it, so no tray opens on
    // release. It is also empty when the answers are still on their way, and finishOpen then opens
    // the tray itself.
    m_holdAyah.reset();
    m_holdWord.reset();
    m_rangeDrag = false;
    m_holding = false;
    // A held ayah opens its tray on release.
    if (m_ayah && !m_trayOpen)
        m_trayOpen = true;
    announce();
}

// ---------------------------------------------------------------------------------------
// Taps.

bool LeafSelection::switchWordAt(QPointF local)
{
    // Returns true when the tap belongs to the selected ayah, including a tap on the word already
    // selected, which changes nothing. False means no word there or a word of another ayah, and
    // tapWordWhileOpen then dismisses.
    const std::optional<int> word = wordAtLocal(local);
    if (!word || !m_ayah)
        return false;
    const MushafWordKey& key = (*m_index)[*word].key;
    if (key.surah != m_ayah->surah || key.ayah != m_ayah->ayah)
        return false;
    if (m_words.size() == 1 && m_words.first() == *word)
        return true;
    Haptics::selectionClick();
    m_words = {*word};
    announce();
    return true;
}

void LeafSelection::tapWordWhileOpen(QPointF local)
{
    if (!switchWordAt(local))
        dismiss();
}

QFuture<bool> LeafSelection::handleRangeTap(QPointF local)
{
    AyahRangeSelection* picks = range();
    const auto normalized = normalizedOf(sceneOf(local));
    // False leaves the tap to the caller: there is no range waiting for its second end, or the
    // point is off the page image.
    if (!picks || !picks->isArming() || !normalized)
        return QtFuture::makeReadyFuture(false);
    auto done = std::make_shared<QPromise<bool>>();
    done->start();
    const QFuture<bool> future = done->future();
    whenFinished(this, m_ports.hitTest(m_ports.page(), *normalized),
                 [done](LeafSelection& self, QFuture<std::optional<LibyanAyahRegion>> hit) {
                     const auto region = resultOf(hit);
                     // Fetched again because the controller's range may have changed while the hit
                     // test ran; without an anchor there is nothing to complete.
                     AyahRangeSelection* picks = self.range();
                     if (!region || !picks || !picks->anchor()) {
                         done->addResult(false);
                         done->finish();
                         return;
                     }
                     // Read before complete(), so the comparison below does not depend on the
                     // state complete() leaves behind. A tap in another surah shows the toast and
                     // still counts as taken.
                     const int anchorSurah = picks->anchor()->surah;
                     if (picks->complete(*region)) {
                         Haptics::selectionClick();
                         self.announce();
                     }
                     if (region->surah != anchorSurah)
                         self.toast(crossSurahRangeToast());
                     done->addResult(true);
                     done->finish();
                 });
    return future;
}

void LeafSelection::selectWords(QList<int> words)
{
    if (!m_ayah)
        return;
    // Other methods read m_words.first() as the start of the selection, so the order matters. The
    // values are positions in the page's word index, not word numbers within the ayah, and must be
    // valid for it.
    std::sort(words.begin(), words.end());
    m_words = words;
    announce();
}

void LeafSelection::beginRange(const LibyanAyahRegion& region)
{
    if (AyahRangeSelection* picks = range())
        picks->begin(region);
}

void LeafSelection::dismiss(bool clearHighlight)
{
    if (m_ports.clearHover)
        m_ports.clearHover();
    if (clearHighlight && m_ports.clearHighlight)
        m_ports.clearHighlight();
    // State is cleared before anyone is told, so listeners read an empty selection. The hold's own
    // members and m_index are left alone, which lets moveHold dismiss in the middle of a drag and
    // carry on.
    clearSelection();
    announce();
    publish(false);
}

void LeafSelection::clearSelection()
{
    // Raising the number is what makes the waiting callbacks stale, so code that drops the
    // selection should come through here. m_index is kept because it belongs to the page, not to
    // the ayah.
    ++m_generation;
    m_ayah.reset();
    m_verse.reset();
    m_anchor.reset();
    m_point.reset();
    m_global.reset();
    m_lines.clear();
    m_low = false;
    m_trayOpen = false;
    m_words.clear();
    m_trayPagerPage.reset();
    // Last, because it may emit pagerDriftChanged, and a listener should then find the rest
    // already cleared.
    setDrift(0);
}

void LeafSelection::announce()
{
    emit changed();
    // After every other fact of the selection is out: a tray that opens on this one reads
    // them all from its host as it starts.
    if (m_trayOpen != m_trayOpenTold) {
        // Stored before the signal, so a listener that leads back into announce() does not cause
        // the same change to be told twice.
        m_trayOpenTold = m_trayOpen;
        emit trayOpenChanged();
    }
}

void LeafSelection::resetForPage()
{
    // Read before clearing, so that publish(false) is sent only if an ayah was selected. The word
    // index goes too, since its positions mean nothing on another page.
    const bool was = m_ayah.has_value();
    clearSelection();
    m_index.reset();
    m_holding = false;
    m_holdAyah.reset();
    m_holdWord.reset();
    m_rangeDrag = false;
    announce();
    if (was)
        publish(false);
}

// ---------------------------------------------------------------------------------------
// The pager's drift.

void LeafSelection::notePagerPage(std::optional<double> pagerPage, bool scrolling, bool rightToLeft)
{
    // The page the tray belongs to is fixed once, at the first report where the pager is at rest,
    // and drift is measured from it. Taking it in mid-swipe could round to the wrong page.
    if (!m_trayOpen)
        m_trayPagerPage.reset();
    else if (!m_trayPagerPage && pagerPage && !scrolling)
        m_trayPagerPage = std::round(*pagerPage);

    if (!m_trayOpen || !pagerPage || !m_trayPagerPage) {
        if (m_drift != 0)
            setDrift(0);
        return;
    }
    // Drift is signed by reading direction: from page 5, a pager at 5.3 gives 0.3 right to left
    // and -0.3 left to right. It is held within -1 to 1, and anything under 0.002 counts as 0, so
    // tiny offsets at rest cause no fade.
    double d = *pagerPage - *m_trayPagerPage;
    if (!rightToLeft)
        d = -d;
    d = std::clamp(d, -1.0, 1.0);
    if (std::abs(d) < kDriftSnap)
        d = 0;
    setDrift(d);
    // At 5.998 from page 5 the drift is 0.998 and the swipe counts as complete. The dismissal
    // waits a frame and tests again, so a pager that has come back by then keeps its selection.
    if (std::abs(d) >= kDriftDismiss && m_ports.afterFrame) {
        QPointer<LeafSelection> self(this);
        m_ports.afterFrame([self] {
            if (!self || !self->m_trayOpen || std::abs(self->m_drift) < kDriftDismiss)
                return;
            self->setDrift(0);
            self->dismiss();
        });
    }
}

double LeafSelection::swipeFadeOf(double progress)
{
    static const QEasingCurve easeOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
        return curve;
    }();
    // The fade is complete about a third of the way through the swipe: a drift of 0.17 enters the
    // curve at 0.5, and 0.34 or more gives 1 in either direction.
    return easeOut.valueForProgress(std::min(std::abs(progress) / kSwipeFadeSpan, 1.0));
}

QPointF LeafSelection::trayCardOrigin(QSizeF card) const
{
    constexpr double kMargin = 8;
    const QSizeF size = m_ports.size();
    // With no anchor, an 80 by 48 box in the middle of the leaf takes its place.
    const QRectF anchor = m_anchor.value_or(QRectF(size.width() / 2 - 40, size.height() / 2 - 24, 80, 48));
    // On a leaf 800 wide, a card of 300 centred on 700 would start at 550 and is pulled back to
    // 492. The inner max keeps the upper limit from falling below the lower one when the card is
    // wider than the leaf, as std::clamp requires.
    const double x = std::clamp(anchor.center().x() - card.width() / 2, kMargin,
                                std::max(kMargin, size.width() - card.width() - kMargin));
    const double y = m_low ? anchor.top() - card.height() - kMargin : anchor.bottom() + kMargin;
    return QPointF(x, std::clamp(y, kMargin, std::max(kMargin, size.height() - card.height() - kMargin)));
}

void LeafSelection::setDrift(double drift)
{
    if (drift == m_drift)
        return;
    m_drift = drift;
    emit pagerDriftChanged();
}

// ---------------------------------------------------------------------------------------
// Facts.

QStringList LeafSelection::tokensOf(const QString& text)
{
    // Any white space (a no-break or thin space too), not ASCII alone.
    static const QRegularExpression space(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    QStringList tokens;
    for (const QString& piece : text.split(space, Qt::SkipEmptyParts)) {
        // The mark is dropped when it stands alone as a token. Together with the number removed
        // below, this leaves just the words, so that token n - 1 matches word position n in
        // selectedWordText.
        if (piece != QStringLiteral("۞"))
            tokens.append(piece);
    }
    if (!tokens.isEmpty() && digitsOnly(tokens.last()))
        tokens.removeLast();
    return tokens;
}

QStringList LeafSelection::selectedTokens() const
{
    return m_verse ? tokensOf(m_verse->textAr) : QStringList();
}

std::optional<QRectF> LeafSelection::selectedWholeAyah() const
{
    if (m_lines.isEmpty())
        return std::nullopt;
    // The lines are already in leaf coordinates, so the box is too.
    QRectF box = m_lines.first();
    for (const QRectF& line : m_lines)
        box = box.united(line);
    return box;
}

QVariantList LeafSelection::tafsirAyahNumbers() const
{
    QVariantList out;
    for (const int n : pageTafsirAyahNumbers(surah(), ayah()))
        out << n;
    return out;
}

std::optional<int> LeafSelection::selectedWordPosition() const
{
    if (!m_index || m_words.isEmpty())
        return std::nullopt;
    return (*m_index)[m_words.first()].key.word;
}

QString LeafSelection::selectedWordText() const
{
    if (!m_index || m_words.isEmpty())
        return QString();
    const QStringList tokens = selectedTokens();
    QStringList picked;
    for (int w : m_words) {
        // m_words holds page-wide indices, while key.word counts from 1 within the ayah: position
        // 3 reads tokens.at(2). Positions past the text are skipped. After a range drag m_verse is
        // empty, so there are no tokens and the text is empty.
        const int position = (*m_index)[w].key.word;
        if (position >= 1 && position <= tokens.size())
            picked.append(tokens.at(position - 1));
    }
    return picked.join(u' ');
}

std::optional<QPointF> LeafSelection::selectedWordCentre() const
{
    if (!m_index || m_words.isEmpty() || !m_ports.laidOut || !m_ports.laidOut())
        return std::nullopt;
    if (hosted()) {
        const std::optional<QRectF> box =
            m_ports.hostWordRect ? m_ports.hostWordRect((*m_index)[m_words.first()].key) : std::nullopt;
        return box ? std::optional(box->center()) : std::nullopt;
    }
    // The bounds are fractions of the page image. With the image at (20, 40) sized 400 by 600, a
    // word from 0.5 to 0.6 across and 0.1 to 0.2 down has its centre at (240, 130), which is then
    // mapped from body to leaf.
    const MushafInkRect bounds = m_index->boundsOf(m_words.first());
    const QRectF image = m_ports.imageRect();
    const QPointF centre(image.x() + (bounds.left + bounds.right) / 2 * image.width(),
                         image.y() + (bounds.top + bounds.bottom) / 2 * image.height());
    const LeafBodyTransform body = m_ports.body ? m_ports.body() : LeafBodyTransform();
    return body.fromBody(centre, m_ports.frameAmount ? m_ports.frameAmount() : 0.0);
}

QList<LibyanAyahRegion> LeafSelection::rangeRegionsOnPage() const
{
    QList<LibyanAyahRegion> out;
    AyahRangeSelection* picks = range();
    if (!picks)
        return out;
    for (const LibyanAyahRegion& region : m_ports.regions()) {
        // A finished range takes both its end ayahs in; while just the first end is set, that one
        // ayah is returned so it can already be shown.
        if (picks->range()) {
            const AyahRange& r = *picks->range();
            if (region.surah == r.surah && region.ayah >= r.fromAyah && region.ayah <= r.toAyah)
                out.append(region);
        } else if (picks->anchor() && sameAyah(region, *picks->anchor())) {
            out.append(region);
        }
    }
    return out;
}

bool LeafSelection::wordInkShown() const
{
    if (!m_index || m_words.isEmpty())
        return false;
    const AyahRangeSelection* picks = range();
    // Three states show the ink: an open tray, a hold whose ayah has arrived, and a finished
    // range, the last covering a drag that has dismissed the ayah but kept its words.
    return m_trayOpen || (m_holding && m_ayah) || (picks && picks->range());
}

QString LeafSelection::wordInkKey() const
{
    // The key follows the first word alone, so lengthening a span at its end keeps the key, while
    // a new starting word changes it.
    return m_words.isEmpty() ? QString() : QStringLiteral("word-%1").arg(m_words.first());
}

// ---------------------------------------------------------------------------------------

void LeafSelection::publish(bool active)
{
    if (m_ports.selectionChanged)
        m_ports.selectionChanged(active);
}

void LeafSelection::toast(const QString& message)
{
    if (m_ports.toast)
        m_ports.toast(ToastRequest{message, kLeafSelectionInfoIcon});
}

} // namespace sq
