/*
 * Draws one book page, or a cut of it, in the current inks. Completion or a new page runs
 * reload(), which clears the old state and gets the art from the cache; take() stores it and has
 * decode() build the recoloured picture that paint() draws. New inks keep the art and only queue
 * another decode, while a new cut needs just a repaint, since the picture is decoded whole.
 */
#include "features/books/book_page_view.h"

#include "data/book_pack/book_pack.h"
#include "features/quran/view/widgets/mushaf/mushaf_page_recolor.h"
#include "packages/vector_stream/vector_picture.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QAccessible>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

namespace sq {

BookPageView::BookPageView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

BookPageView::~BookPageView() = default;

void BookPageView::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // setPage() does not load before completion, so the first load happens here, once the initial
    // properties are set.
    reload();
}

void BookPageView::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit pageChanged();
    if (isComponentComplete())
        reload();
}

void BookPageView::setCut(const QRectF& cut)
{
    if (cut == m_clip)
        return;
    m_clip = cut;
    emit cutChanged();
    emit aspectChanged();
    update();
}

void BookPageView::setInks(BookInks inks)
{
    if (inks == m_inks)
        return;
    m_inks = inks;
    emit inksChanged();
    // A palette changes its colours one property at a time: one decode for all of them.
    if (!m_decodePending) {
        m_decodePending = true;
        QMetaObject::invokeMethod(this, [this] {
            m_decodePending = false;
            decode();
            update();
        }, Qt::QueuedConnection);
    }
}

void BookPageView::setPaper(const QColor& c)
{
    BookInks next = m_inks;
    next.paper = c.rgba();
    // The tint follows the paper and the gold.
    next.tint = BookInks::tintOf(next.paper, next.gold);
    // m_inks changes at once though the decode waits, so a setGold() that follows mixes its tint
    // from the new paper.
    setInks(next);
}

void BookPageView::setInk(const QColor& c)
{
    BookInks next = m_inks;
    next.ink = c.rgba();
    setInks(next);
}

void BookPageView::setGold(const QColor& c)
{
    BookInks next = m_inks;
    next.gold = c.rgba();
    next.tint = BookInks::tintOf(next.paper, next.gold);
    setInks(next);
}

double BookPageView::aspect() const
{
    if (!m_clip.isEmpty())
        return m_clip.width() / m_clip.height();
    const QSizeF size = m_art ? m_art->size : QSizeF(481.89, 680.315);
    return size.width() / size.height();
}

void BookPageView::reload()
{
    m_art.reset();
    m_picture.reset();
    // Without this reset the next page would count as decoded already, as the inks are still the
    // same.
    m_decodedFor.reset();
    m_failed = false;
    // Each reload takes a new number and a late answer must match it: after a quick change from
    // page 3 to page 4, the art of page 3 is dropped when it arrives.
    const int request = ++m_request;
    emit stateChanged();
    update();
    if (m_page < 1)
        return;
    BookPack& pack = BookPack::reviv();
    if (BookPageCache::Art hit = BookPageCache::instance().peek(pack, m_page)) {
        take(hit);
        return;
    }
    // The view may be destroyed while the page compiles; the pointer is then null and the answer
    // is ignored.
    QPointer<BookPageView> self(this);
    BookPageCache::instance().load(pack, m_page).then(QCoreApplication::instance(), [self, request](BookPageCache::Art art) {
        if (self && self->m_request == request)
            self->take(art);
    });
}

void BookPageView::take(BookPageCache::Art art)
{
    m_art = std::move(art);
    m_failed = !m_art;
    m_images.clear();
    if (m_art)
        for (const BookPageImage& image : m_art->images)
            m_images.append({image.rect, QImage::fromData(image.encoded)});
    emit aspectChanged();
    decode();
    emit stateChanged();
    update();
}

void BookPageView::decode()
{
    if (!m_art || (m_decodedFor && *m_decodedFor == m_inks))
        return;
    try {
        m_picture = decodeRecolouredMushafPage(m_art->picture, m_inks.sentinelMap());
    } catch (const std::exception&) {
        m_picture.reset();
        m_failed = true;
    }
    // Set after a failure too, so a picture that cannot be decoded is not tried again in the same
    // inks.
    m_decodedFor = m_inks;
    ++m_decodes;
    emit stateChanged();
}

void BookPageView::paint(QPainter* painter)
{
    const QRectF view = boundingRect();
    painter->fillRect(view, paper());
    if (m_failed) {
        // A broken page: a framed picture with a crack, in the ink at 40 %.
        QColor c = ink();
        c.setAlphaF(0.4);
        // In a view of 400 by 600, s is 72: the frame is 72 wide and 57.6 high, with a pen about
        // 5.1 thick.
        const double s = std::min(view.width(), view.height()) * 0.18;
        const QRectF box(view.center().x() - s / 2, view.center().y() - s / 2, s, s * 0.8);
        painter->setPen(QPen(c, std::max(1.5, s / 14)));
        painter->drawRoundedRect(box, s / 10, s / 10);
        QPainterPath crack;
        crack.moveTo(box.left() + box.width() * 0.55, box.top());
        crack.lineTo(box.left() + box.width() * 0.45, box.center().y());
        crack.lineTo(box.left() + box.width() * 0.6, box.center().y());
        crack.lineTo(box.left() + box.width() * 0.5, box.bottom());
        painter->drawPath(crack);
        return;
    }
    if (!m_picture || !m_art)
        return;
    const QSizeF own = m_picture->size();
    if (own.isEmpty())
        return;
    painter->save();
    if (m_clip.isEmpty()) {
        m_picture->paint(*painter, view);
    } else {
        // Set before the transforms, so it is in view coordinates; without it the rest of the page
        // would be drawn around the cut.
        painter->setClipRect(view);
        // One factor serves both axes, so the view should keep aspect(): a cut of 400 by 20 in a
        // view 800 wide gives 2 and fills a height of 40.
        const double k = view.width() / m_clip.width();
        painter->scale(k, k);
        // Points pass through these calls in reverse order: the picture's own units become art
        // units, the cut's corner moves to the origin, and the result is scaled to the view.
        painter->translate(-m_clip.left(), -m_clip.top());
        painter->scale(m_art->size.width() / own.width(), m_art->size.height() / own.height());
        m_picture->paint(*painter);
    }
    painter->restore();
    if (m_clip.isEmpty()) {
        for (const auto& [rect, picture] : m_images) {
            // Bytes that QImage could not read gave a null image in take(); it is skipped and the
            // rest of the page still shows.
            if (picture.isNull())
                continue;
            // Image rectangles are in art units: on a page 500 wide shown at 1000, an image at x
            // 50 is drawn at x 100.
            const double sx = view.width() / m_art->size.width(), sy = view.height() / m_art->size.height();
            painter->drawImage(QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy),
                               picture);
        }
    }
}

} // namespace sq
