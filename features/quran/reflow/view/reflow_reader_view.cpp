/*
 * Draws the re-laid words as one vertical scroll and turns presses, drags and wheel steps into
 * scrolling and signals. A page or ayah goes to the surah loads; their opened and spliced signals
 * come back to onOpened and onSpliced, which rebuild the arrangement of rows, and growth adds
 * neighbouring surahs near either end. The shared state is the arrangement and m_scroll, an offset
 * over it. Changes to either ask for a polish, and placeRows then matches pooled row items to the
 * rows in view. A new layout or arrangement has to be in place before setScroll runs, since the
 * limits it clamps to come from the arrangement's extents.
 */
#include "features/quran/reflow/view/reflow_reader_view.h"

#include "features/quran/reflow/view/reflow_hits.h"
#include "packages/mushaf_share/inks.h"

#include <QtCore/QTimer>
#include <QtCore/QVariantAnimation>
#include <QtGui/QGuiApplication>
#include <QtGui/QPainter>
#include <QtGui/QPicture>
#include <QtGui/QStyleHints>
#include <QtQuick/QQuickPaintedItem>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGRectangleNode>

#include <algorithm>
#include <cmath>

namespace sq {

// One row in view: its picture replayed, moved right by the column's left edge and margin.
class ReflowRowItem : public QQuickPaintedItem
{
public:
    using QQuickPaintedItem::QQuickPaintedItem;
    // Called for each row in view on every polish, so an unchanged row must return before
    // update(). Scrolling alone moves the item and replays nothing.
    void show(quint64 key, int epoch, const QPicture& picture, double dx)
    {
        // m_set is needed because the default key, epoch and dx are all 0: without it a first row
        // with those values would pass for one already shown.
        if (key == m_key && epoch == m_epoch && dx == m_dx && m_set)
            return;
        m_key = key;
        m_epoch = epoch;
        m_picture = picture;
        m_dx = dx;
        m_set = true;
        update();
    }
    void paint(QPainter* painter) override
    {
        painter->translate(m_dx, 0);
        m_picture.play(painter);
    }
    quint64 key() const { return m_key; }

private:
    QPicture m_picture;
    quint64 m_key = 0;
    int m_epoch = 0;
    double m_dx = 0;
    bool m_set = false;
};

// The paper fading to nothing over the first pixels of the text area.
class ReflowFadeItem : public QQuickPaintedItem
{
public:
    using QQuickPaintedItem::QQuickPaintedItem;
    // placeRows sets the paper on each polish; the comparison keeps a plain scroll step from
    // repainting the gradient.
    void setPaper(QColor paper)
    {
        if (paper == m_paper)
            return;
        m_paper = paper;
        update();
    }
    void paint(QPainter* painter) override
    {
        QLinearGradient g(0, 0, 0, height());
        QColor clear = m_paper;
        // Both stops share the paper's colour and differ in alpha alone.
        clear.setAlpha(0);
        g.setColorAt(0, m_paper);
        g.setColorAt(1, clear);
        painter->fillRect(QRectF(0, 0, width(), height()), g);
    }

private:
    QColor m_paper;
};

// Black at a low alpha over the whole view; its item's opacity fades it in and out.
class ReflowVeilItem : public QQuickPaintedItem
{
public:
    using QQuickPaintedItem::QQuickPaintedItem;
    void paint(QPainter* painter) override
    {
        // The alpha is 255 * 0.14 = 35.7, rounded to 36. That is the veil at item opacity 1;
        // halfway through its fade it counts for about 18.
        painter->fillRect(QRectF(0, 0, width(), height()), QColor(0, 0, 0, qRound(255 * ReflowReaderView::kVeilAlpha)));
    }
};

ReflowReaderView::ReflowReaderView(QQuickItem* parent)
    : ReflowReaderView(ReflowLoadPorts::ofSharedSource(), parent)
{
}

// The loads are connected here but nothing is opened yet: the first page waits for
// componentComplete, when the properties set from QML are known. build() must run in the
// constructor because setters such as setDimmed use the items and animations it creates.
ReflowReaderView::ReflowReaderView(ReflowLoadPorts ports, QQuickItem* parent)
    : QQuickItem(parent)
    , m_loads(std::make_unique<ReflowSurahLoads>(std::move(ports)))
{
    setFlag(ItemHasContents);
    setClip(true);
    setAcceptedMouseButtons(Qt::LeftButton | Qt::RightButton);
    m_loads->setZoom(m_zoom);
    connect(m_loads.get(), &ReflowSurahLoads::opened, this, &ReflowReaderView::onOpened);
    connect(m_loads.get(), &ReflowSurahLoads::spliced, this, &ReflowReaderView::onSpliced);
    build();
    buildHighlights();
}

ReflowReaderView::~ReflowReaderView()
{
    // A state published while the children go must not reach a view half gone.
    if (m_recitation)
        m_recitation->dispose();
    // Ends the lifetime that grow and showAyah hand to awaitWhile, so a load finishing later does
    // not resume them on a destroyed view.
    m_life.end();
    stopFling();
    m_pictures.drop();
}

// Siblings of equal z paint in order of creation, so the order here is the layering: rows, fade,
// veil, highlights. The veil and the highlight slot are disabled, which keeps them out of input
// handling.
void ReflowReaderView::build()
{
    m_content = new QQuickItem(this);
    m_content->setClip(true);
    m_fade = new ReflowFadeItem(this);
    m_fade->setObjectName(QStringLiteral("reflowFade"));
    m_veil = new ReflowVeilItem(this);
    m_veil->setOpacity(0);
    m_veil->setEnabled(false);
    m_highlights = new QQuickItem(this);
    m_highlights->setObjectName(QStringLiteral("reflowHighlights"));
    m_highlights->setClip(true);
    m_highlights->setEnabled(false);
    m_veilFade = new QVariantAnimation(this);
    m_veilFade->setDuration(kVeilMs);
    m_veilFade->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_veilFade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_veil->setOpacity(v.toDouble());
        emit veilOpacityChanged();
    });
    m_holdTimer = new QTimer(this);
    m_holdTimer->setSingleShot(true);
    m_holdTimer->setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(m_holdTimer, &QTimer::timeout, this, &ReflowReaderView::onHoldTimeout);
}

// setPage only stores the page until m_complete is set. The layout runs before the open, so the
// scale and zoom are in place when rows arrive.
void ReflowReaderView::componentComplete()
{
    QQuickItem::componentComplete();
    m_complete = true;
    relayoutIfNeeded();
    if (m_page >= 1)
        m_loads->open(m_page);
}

void ReflowReaderView::setTextTop(double top)
{
    if (top == m_textTop)
        return;
    m_textTop = top;
    emit textTopChanged();
    // The text top changes clipping and hit limits but not the layout, so the scroll offset stays
    // and a polish is enough.
    polish();
}

void ReflowReaderView::setZoom(double zoom)
{
    // NaN would differ from itself on every call and a zoom of 0 or less would give a useless
    // scale, so both are turned away before they reach the layout.
    if (zoom == m_zoom || !std::isfinite(zoom) || zoom <= 0)
        return;
    m_zoom = zoom;
    emit zoomChanged();
    relayoutIfNeeded();
}

void ReflowReaderView::setMushafPalette(const MushafPalette& palette)
{
    // Two palettes that compare equal but carry different ids still go through.
    if (palette == m_palette && palette.id() == m_palette.id())
        return;
    m_palette = palette;
    // An unequal palette records every row anew.
    m_pictures.notePalette(palette);
    emit mushafPaletteChanged();
    // update() recolours the paper node; polish() runs placeRows, which fetches the pictures for
    // the new palette and hands the fade its paper.
    update();
    polish();
}

void ReflowReaderView::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    emit pageInputChanged();
    // A page the scroll reported, one already on screen, or one the recitation turned to while
    // the text follows it does not reopen the view.
    if (m_complete && page >= 1 && page != m_lastReported && !m_recitedWord && !pageInView(page))
        m_loads->open(page);
}

void ReflowReaderView::setMaxTextWidth(double width)
{
    if (width == m_maxTextWidth)
        return;
    m_maxTextWidth = width;
    emit layoutInputChanged();
    relayoutIfNeeded();
}

void ReflowReaderView::setTopInset(double inset)
{
    if (inset == m_topInset)
        return;
    m_topInset = inset;
    emit layoutInputChanged();
    emit scrolled();
    polish();
}

void ReflowReaderView::setBottomInset(double inset)
{
    if (inset == m_bottomInset)
        return;
    m_bottomInset = inset;
    emit layoutInputChanged();
    emit scrolled();
}

// Moves the drawing, not the scroll. Code that goes from a point on screen to an offset has to add
// the shift back: with scroll 1000 and shift 80, a point at y 100 lies at offset 1180.
void ReflowReaderView::setShift(double shift)
{
    if (shift == m_shift)
        return;
    m_shift = shift;
    emit shiftChanged();
    polish();
}

void ReflowReaderView::setDimmed(bool dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    emit dimmedChanged();
    m_veilFade->stop();
    // Starting from the opacity now showing lets a change of mind halfway through the fade turn
    // back without a jump.
    m_veilFade->setStartValue(m_veil->opacity());
    m_veilFade->setEndValue(dimmed ? 1.0 : 0.0);
    m_veilFade->start();
}

void ReflowReaderView::setDoubleTapEnabled(bool on)
{
    if (on == m_doubleTapEnabled)
        return;
    m_doubleTapEnabled = on;
    emit doubleTapEnabledChanged();
}

void ReflowReaderView::setInteractive(bool on)
{
    if (on == m_interactive)
        return;
    m_interactive = on;
    if (!on)
        stopFling();
    emit interactiveChanged();
}

double ReflowReaderView::veilOpacity() const
{
    return m_veil->opacity();
}

double ReflowReaderView::minScroll() const
{
    // The first row starts at -upperExtent, and the top inset is added above it. With an upper
    // extent of 500 and an inset of 60 the limit is -560, which puts that row at y 60.
    return -(m_arr.upperExtent() + m_topInset);
}

double ReflowReaderView::maxScroll() const
{
    // The spacer below the last row: the bottom inset and half the view.
    const double lower = m_arr.lowerExtent() + m_bottomInset + 0.5 * height();
    // With a lower extent of 3000, a bottom inset of 100 and a height of 800, lower is 3500 and
    // the limit 2700, so the last row can rise until it ends at y 300. The outer max keeps the
    // limits in order, which std::clamp in setScroll requires.
    return std::max(minScroll(), std::max(0.0, lower - height()));
}

// A change of height alone leaves the text width as it was, so relayoutIfNeeded returns early; the
// scroll limits and the rows in view still depend on the height, hence the signal and polish here.
void ReflowReaderView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    relayoutIfNeeded();
    emit scrolled();
    polish();
    update();
}

// Lays the text out again when the width or zoom differs from the last layout. Without a width it
// only passes the zoom on and leaves m_layoutZoom alone, so a later width still sees that a layout
// is due.
void ReflowReaderView::relayoutIfNeeded()
{
    if (!(width() > 0)) {
        m_loads->setZoom(m_zoom);
        return;
    }
    const double text = m_maxTextWidth > 0 ? std::min(width(), m_maxTextWidth) : width();
    if (text == m_textWidth && m_zoom == m_layoutZoom)
        return;
    // The reading place: the word at the text top stays where it stands.
    const std::optional<ReflowPlace> place = m_arr.topWord(m_scroll + m_topInset);
    m_layoutZoom = m_zoom;
    m_textWidth = text;
    // The space left at each side of the printed row. For a text width of 976, a quarter of 3904,
    // the row takes 909.86 pixels and each margin is 33.07. Zoom plays no part, so the column
    // keeps its edges at any zoom.
    m_margin = (text - kRowWidth * text / kPrintedWidth) / 2;
    m_pictures.drop();
    m_loads->setZoom(m_zoom);
    // Pixels per row unit: at zoom 1.6 and a text width of 976 this is 1.6 / 4 = 0.4.
    m_arr.setScale(m_zoom * text / kPrintedWidth);
    m_arr.rebuild(m_loads->rows());
    emit arrangementChanged();
    if (place)
        jumpTo(place->key, place->offset);
    emit scrolled();
    polish();
}

void ReflowReaderView::onOpened(const ReflowOpening& opening)
{
    // A running fling aims at an offset of the old arrangement, which means nothing once the rows
    // are recentred.
    stopFling();
    m_arr.recentre(opening.surah, opening.split, m_loads->rows());
    emit arrangementChanged();
    if (opening.fromTop())
        setScroll(-m_topInset);
    else
        jumpTo(opening.key, 0);
    // setScroll does nothing when the offset happens to be the same as before, though the rows
    // under it are new; the signal, polish and growth check are therefore repeated here.
    emit scrolled();
    polish();
    checkGrowth();
}

void ReflowReaderView::onSpliced(int surah)
{
    // Rows for a surah outside the arrangement stay with the loads until grow reaches that surah.
    if (!m_arr.open() || surah < m_arr.first() || surah > m_arr.last())
        return;
    // The split item keeps offset 0: the rows before it go above, nothing in view moves.
    m_arr.rebuild(m_loads->rows());
    emit arrangementChanged();
    emit scrolled();
    polish();
    // grow gives up at a partial end surah, so the arrival of its whole text is the moment to try
    // the neighbour again.
    checkGrowth();
}

// Puts the word's row d pixels below the top inset. A row at offset 1200 with an inset of 60 and d
// of 200 gives scroll 940, so the row stands at y 260. A word that is not placed leaves the scroll
// where it is.
void ReflowReaderView::jumpTo(const MushafWordKey& key, double d)
{
    if (const std::optional<ReflowEntry> entry = m_arr.entryOf(key))
        setScroll(m_arr.offsetOf(*entry) - m_topInset - d);
}

// Clamps, then notifies, reports the page and checks growth. An unchanged offset does none of
// this, so callers that changed the arrangement must do their own signalling.
void ReflowReaderView::setScroll(double offset)
{
    // NaN would pass through std::clamp and spoil the scroll offset.
    if (!std::isfinite(offset))
        return;
    const double to = std::clamp(offset, minScroll(), maxScroll());
    if (to == m_scroll)
        return;
    m_scroll = to;
    emit scrolled();
    polish();
    reportPage();
    checkGrowth();
}

void ReflowReaderView::scrollBy(double dy)
{
    setScroll(m_scroll + dy);
}

// The page in view is that of the row 18 % down: at y 180 in a view 1000 high. Over no row the
// last report stands.
void ReflowReaderView::reportPage()
{
    const std::optional<ReflowEntry> entry = m_arr.entryAt(m_scroll + kPageProbe * height());
    if (!entry)
        return;
    const int page = entry->page();
    if (page == m_lastReported || page < 1)
        return;
    // Stored before the signal, because a receiver may write the page straight back through
    // setPage, which compares it with m_lastReported to avoid reopening.
    m_lastReported = page;
    emit pageChanged(page);
}

bool ReflowReaderView::pageInView(int page) const
{
    if (!m_arr.open())
        return false;
    // Samples nine lines an eighth of the height apart, both edges included; in a view 800 high
    // that is one probe every 100 pixels.
    for (int k = 0; k <= 8; ++k)
        if (const std::optional<ReflowEntry> e = m_arr.entryAt(m_scroll + k * height() / 8); e && e->page() == page)
            return true;
    return false;
}

int ReflowReaderView::pageAt(double y) const
{
    const std::optional<ReflowEntry> e = m_arr.open() ? m_arr.entryAt(m_scroll + m_shift + y) : std::nullopt;
    return e ? e->page() : 0;
}

double ReflowReaderView::rowTopOf(int surah, int ayah, int word) const
{
    const std::optional<ReflowEntry> e = m_arr.entryOf({surah, ayah, word});
    return e ? m_arr.offsetOf(*e) - m_scroll - m_shift : std::nan("");
}

// Keeps two view heights of text ahead in both directions. With a height of 800 and a lower limit
// of 2700, growth below starts past offset 1100. A short arrangement can ask for both ends at
// once.
void ReflowReaderView::checkGrowth()
{
    if (!m_arr.open() || !(height() > 0))
        return;
    if (m_scroll > maxScroll() - 2 * height())
        grow(true);
    if (m_scroll < minScroll() + 2 * height())
        grow(false);
}

// Adds the next surah at one end, waiting for its load if its rows are not there yet. Finishing
// runs checkGrowth again, so surahs keep joining until there is enough text beyond the view.
CoFuture<void> ReflowReaderView::grow(bool down)
{
    const int end = down ? m_arr.last() : m_arr.first();
    // A partial end surah grows by its whole load first.
    if (m_loads->isPartial(end))
        co_return;
    const int next = end + (down ? 1 : -1);
    if (next < ReflowSurahLoads::kFirstSurah || next > ReflowSurahLoads::kLastSurah)
        co_return;
    // Scroll steps call this again while a load is pending; m_growing stops a second wait for the
    // same surah.
    if (m_loads->isLoading(next) || m_growing.contains(next))
        co_return;
    if (!m_loads->hasRows(next)) {
        m_growing.insert(next);
        try {
            co_await awaitWhile(m_life, m_loads->ensure(next));
        } catch (...) {
            // Left as it was; the next scroll or step tries again.
            m_growing.remove(next);
            co_return;
        }
        m_growing.remove(next);
    }
    // A recentre in the meantime leaves this end elsewhere.
    if (!m_loads->hasRows(next) || (down ? m_arr.last() + 1 : m_arr.first() - 1) != next)
        co_return;
    m_arr.extend(next, down, m_loads->rows());
    emit arrangementChanged();
    emit scrolled();
    polish();
    checkGrowth();
}

// Steps the scroll down by dy and tells whether to keep going. At the lower limit it asks for more
// text and still returns true while some may come; false means the last surah is whole, nothing is
// loading and the end is reached.
bool ReflowReaderView::advance(double dy)
{
    if (!m_arr.open())
        return true;
    const double target = std::min(m_scroll + dy, maxScroll());
    // The small margin treats a leftover fraction of a pixel as having arrived, so the end can be
    // recognised.
    if (target > m_scroll + 0.001) {
        setScroll(target);
        return true;
    }
    const int last = m_arr.last();
    const bool more = last < ReflowSurahLoads::kLastSurah || m_loads->isPartial(last) || m_loads->anyLoading();
    if (more)
        grow(true);
    return more;
}

// Qt calls this before rendering a frame, so several polish() calls between frames cost one
// placeRows.
void ReflowReaderView::updatePolish()
{
    placeRows();
}

// Rows still in view keep their items; new rows take the items of rows that left, then pooled
// ones, and a new item is made last.
void ReflowReaderView::placeRows()
{
    const double top = std::max(0.0, m_textTop);
    const double w = width();
    const double h = std::max(0.0, height() - top);
    m_content->setPosition(QPointF(0, top));
    m_content->setSize(QSizeF(w, h));
    m_highlights->setPosition(QPointF(0, top));
    m_highlights->setSize(QSizeF(w, h));
    m_fade->setPosition(QPointF(0, top));
    m_fade->setSize(QSizeF(w, std::min(kFade, h)));
    m_fade->setPaper(QColor::fromRgba(MushafInks::of(m_palette).paper));
    m_fade->setVisible(m_arr.open());
    m_veil->setSize(size());
    placeHighlights();

    QHash<quint64, ReflowRowItem*> shown;
    // Offsets in view: the view's text area with the shift added back.
    const QList<std::pair<ReflowEntry, double>> inView = w > 0
        ? entriesBetween(m_scroll + m_shift + top, m_scroll + m_shift + height())
        : QList<std::pair<ReflowEntry, double>>();
    // Leaving rows are collected before any entering row is served, otherwise new items would be
    // made while old ones were about to come free.
    QList<ReflowRowItem*> free;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        const bool stays = std::any_of(inView.cbegin(), inView.cend(),
                                       [&](const auto& e) { return e.first.key() == it.key(); });
        if (!stays)
            free.append(it.value());
    }
    const double dx = columnLeft();
    for (const auto& [entry, at] : std::as_const(inView)) {
        ReflowRowItem* item = m_shown.value(entry.key());
        if (!item) {
            if (!free.isEmpty())
                item = free.takeLast();
            else if (!m_pool.isEmpty())
                item = m_pool.takeLast();
            else
                item = new ReflowRowItem(m_content);
        }
        item->setVisible(true);
        // The item sits inside m_content, which itself starts at top, so top is taken off. An
        // offset of 1200 with scroll 1000, shift 40 and top 60 gives y 100 there, or 160 in the
        // view.
        item->setPosition(QPointF(0, at - m_scroll - m_shift - top));
        item->setSize(QSizeF(w, entry.row().height * m_arr.scale()));
        const QPicture& picture = m_pictures.pictureOf(entry, m_palette, m_arr.scale());
        item->show(entry.key(), m_pictures.epoch(), picture, dx);
        shown.insert(entry.key(), item);
    }
    // Items left over are hidden and kept, so the number of items settles at the most rows shown
    // at one time.
    for (ReflowRowItem* item : std::as_const(free)) {
        item->setVisible(false);
        m_pool.append(item);
    }
    m_shown = shown;
}

QList<std::pair<ReflowEntry, double>> ReflowReaderView::entriesBetween(double lo, double hi) const
{
    QList<std::pair<ReflowEntry, double>> out;
    if (!m_arr.open())
        return out;
    const QList<double>& up = m_arr.upperPrefix();
    // Upper rows are numbered upwards from the split, so counting j down walks down the screen.
    // With heights 100 and 80 the prefix is 0, 100, 180: row 1 starts at -180 and row 0 at -100.
    if (lo < 0)
        for (int j = ReflowArrangement::search(up, -lo); j >= 0 && j < m_arr.upper().size(); --j) {
            const double at = -up[j + 1];
            if (at >= hi)
                break;
            out.append({m_arr.upper()[j], at});
        }
    const QList<double>& down = m_arr.lowerPrefix();
    for (int i = ReflowArrangement::search(down, std::max(0.0, lo)); i < m_arr.lower().size(); ++i) {
        if (down[i] >= hi)
            break;
        // A row that ends exactly at lo does not overlap the range and is left out.
        if (down[i + 1] > lo)
            out.append({m_arr.lower()[i], down[i]});
    }
    return out;
}

// The upper list is walked backwards so that the result runs top to bottom. It covers the rows of
// all surahs in the arrangement, not just those in view.
QList<std::pair<ReflowEntry, double>> ReflowReaderView::allEntries() const
{
    QList<std::pair<ReflowEntry, double>> out;
    const QList<double>& up = m_arr.upperPrefix();
    for (int j = int(m_arr.upper().size()) - 1; j >= 0; --j)
        out.append({m_arr.upper()[j], -up[j + 1]});
    const QList<double>& down = m_arr.lowerPrefix();
    for (int i = 0; i < m_arr.lower().size(); ++i)
        out.append({m_arr.lower()[i], down[i]});
    return out;
}

// The text column is centred and the row margin added: a view of 1200 with a text width of 976
// gives 112 + 33.07 = 145.07.
double ReflowReaderView::columnLeft() const
{
    return (width() - m_textWidth) / 2 + m_margin;
}

// Scales a box from row units to pixels. The shift is left out, so while one is set the text is
// drawn that much higher than the returned rectangle.
QRectF ReflowReaderView::viewRectOf(const QRectF& rowBox, double top) const
{
    const double k = m_arr.scale();
    const double x0 = columnLeft();
    const double y0 = top - m_scroll;
    return QRectF(QPointF(x0 + rowBox.left() * k, y0 + rowBox.top() * k),
                  QPointF(x0 + rowBox.right() * k, y0 + rowBox.bottom() * k));
}

std::optional<ReflowWordHit> ReflowReaderView::wordAt(QPointF scene) const
{
    if (!(width() > 0 && height() > 0) || !m_arr.open())
        return std::nullopt;
    const QPointF p = mapFromScene(scene);
    // The header band above the text never hits, even where a row is drawn under it.
    if (p.y() < m_textTop)
        return std::nullopt;
    const double y = m_scroll + p.y() + m_shift;
    const std::optional<ReflowEntry> entry = m_arr.entryAt(y);
    if (!entry)
        return std::nullopt;
    const double k = m_arr.scale();
    // Back from pixels to row units: with the column at 145.07 and a scale of 0.4, x 225.07 is 80
    // pixels in, or 200 units. A negative index means no word was hit.
    const int index = reflowHitIndex(entry->row(), (p.x() - columnLeft()) / k, (y - m_arr.offsetOf(*entry)) / k);
    if (index < 0)
        return std::nullopt;
    const ReflowItem& item = entry->row().placed[index].item;
    const ReflowUnitGeom& u = item.geom();
    return ReflowWordHit{{u.surah, u.ayah, u.word}, item.pageNumber()};
}

// A placed word that is scrolled out of view still has a rectangle, lying outside the view.
std::optional<QRectF> ReflowReaderView::wordRect(const MushafWordKey& key) const
{
    if (!(width() > 0 && height() > 0))
        return std::nullopt;
    const std::optional<ReflowEntry> entry = m_arr.entryOf(key);
    if (!entry)
        return std::nullopt;
    const std::optional<QRectF> box = wordBoxIn(*entry, key);
    return box ? std::optional<QRectF>(mapRectToScene(viewRectOf(*box, m_arr.offsetOf(*entry)))) : std::nullopt;
}

QList<QRectF> ReflowReaderView::ayahLinesIn(const QList<std::pair<ReflowEntry, double>>& entries, int surah, int ayah) const
{
    QList<QRectF> out;
    for (const auto& [entry, top] : entries) {
        if (entry.surah != surah)
            continue;
        const QRectF box = reflowAyahBox(entry.row(), ayah);
        if (box.isEmpty())
            continue;
        QRectF r = viewRectOf(box, top);
        // Trimmed so the lines of neighbouring rows never touch.
        const double trim = std::min(0.18 * r.height(), 8.0);
        r.adjust(0, trim, 0, -trim);
        out.append(r);
    }
    return out;
}

QList<QRectF> ReflowReaderView::ayahLines(int surah, int ayah) const
{
    if (!(width() > 0 && height() > 0))
        return {};
    QList<QRectF> out = ayahLinesIn(allEntries(), surah, ayah);
    for (QRectF& r : out)
        r = mapRectToScene(r);
    return out;
}

// Joins the ayah's boxes in the rows in view and cuts the result to the view, so an ayah that
// begins above it has its top at 0.
std::optional<QRectF> ReflowReaderView::ayahRectLocal(int surah, int ayah) const
{
    if (!(width() > 0 && height() > 0))
        return std::nullopt;
    QRectF all;
    bool any = false;
    for (const auto& [entry, top] : entriesBetween(m_scroll, m_scroll + height())) {
        if (entry.surah != surah)
            continue;
        const QRectF box = reflowAyahBox(entry.row(), ayah);
        if (box.isEmpty())
            continue;
        const QRectF r = viewRectOf(box, top);
        all = any ? all.united(r) : r;
        any = true;
    }
    if (!any)
        return std::nullopt;
    const QRectF shown = all.intersected(QRectF(QPointF(0, 0), size()));
    if (shown.isEmpty())
        return std::nullopt;
    return shown;
}

std::optional<QRectF> ReflowReaderView::ayahRectOnScreen(int surah, int ayah) const
{
    const std::optional<QRectF> r = ayahRectLocal(surah, ayah);
    return r ? std::optional<QRectF>(mapRectToScene(*r)) : std::nullopt;
}

QRectF ReflowReaderView::wordRectOf(int surah, int ayah, int word) const
{
    return wordRect({surah, ayah, word}).value_or(QRectF());
}

QVariantList ReflowReaderView::ayahLinesOf(int surah, int ayah) const
{
    QVariantList out;
    for (const QRectF& r : ayahLines(surah, ayah))
        out.append(r);
    return out;
}

// Searches the lower rows first, then the upper ones; none means no arranged row gives a word for
// the ayah.
std::optional<MushafWordKey> ReflowReaderView::firstWordOf(int surah, int ayah) const
{
    for (const QList<ReflowEntry>* list : {&m_arr.lower(), &m_arr.upper()})
        for (const ReflowEntry& e : *list) {
            if (e.surah != surah)
                continue;
            if (const int i = reflowFirstWordOf(e.row(), ayah); i >= 0) {
                const ReflowUnitGeom& u = e.row().placed[i].item.geom();
                return MushafWordKey{u.surah, u.ayah, u.word};
            }
        }
    return std::nullopt;
}

// Scrolls to an ayah, loading its surah first if no word of it is arranged. The word is looked up
// again after the load, since the rows may have been spliced or recentred by then.
CoFuture<void> ReflowReaderView::showAyah(int surah, int ayah)
{
    std::optional<MushafWordKey> key = firstWordOf(surah, ayah);
    if (!key) {
        // A failed load goes on to the caller; a view gone in the meantime never resumes.
        co_await awaitWhile(m_life, m_loads->ensure(surah));
        if (!m_loads->hasRows(surah))
            co_return;
        // The arrangement is one unbroken run of surahs, so one outside its ends cannot simply be
        // added and becomes the new centre.
        if (!m_arr.open() || (surah != m_arr.centre() && (surah < m_arr.first() || surah > m_arr.last())))
            recentre(surah);
        key = firstWordOf(surah, ayah);
        if (!key)
            co_return;
    }
    // Already standing between the text's top and three quarters down: left where it is.
    if (const std::optional<QRectF> r = ayahRectLocal(surah, ayah);
        r && r->height() > 0 && r->top() >= m_topInset && r->top() < 0.75 * height())
        co_return;
    stopFling();
    // jumpTo takes the top inset off as well, so the two cancel: in a view 900 high the row lands
    // at y 300 whatever the inset, unless the scroll limits stop it.
    jumpTo(*key, height() / 3 - m_topInset);
}

void ReflowReaderView::recentre(int surah)
{
    // The whole surah below offset 0; the neighbours grow in as for an opening.
    stopFling();
    // Like the fling, the following scroll aims at an offset that loses its meaning with the old
    // arrangement.
    stopFollow();
    m_arr.recentre(surah, std::nullopt, m_loads->rows());
    emit arrangementChanged();
    setScroll(-m_topInset);
    emit scrolled();
    polish();
    checkGrowth();
}

QList<QQuickItem*> ReflowReaderView::rowItems() const
{
    QList<QQuickItem*> items;
    for (ReflowRowItem* item : m_shown)
        items.append(item);
    // m_shown is a hash without a useful order, so the items are sorted by where they stand.
    std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    return items;
}

QQuickItem* ReflowReaderView::fadeItem() const
{
    return m_fade;
}

// The rectangle is made once and reused; the scene graph owns the returned node and draws it
// beneath the child items.
QSGNode* ReflowReaderView::updatePaintNode(QSGNode* node, UpdatePaintNodeData*)
{
    auto* paper = static_cast<QSGRectangleNode*>(node);
    if (!paper)
        paper = window()->createRectangleNode();
    paper->setRect(boundingRect());
    paper->setColor(QColor::fromRgba(MushafInks::of(m_palette).paper));
    return paper;
}

void ReflowReaderView::stopFling()
{
    if (m_fling) {
        m_fling->stop();
        // A stop can come from a receiver of the animation's own step, so the object must outlive
        // the current call. A finished fling also stays in m_fling until the next stop.
        m_fling->deleteLater();
        m_fling = nullptr;
    }
}

void ReflowReaderView::startFling(double velocity)
{
    stopFling();
    constexpr double kDeceleration = 2500; // px/s²
    constexpr double kMost = 9000;
    const double v = std::clamp(velocity, -kMost, kMost);
    if (std::abs(v) < 120)
        return;
    const double seconds = std::abs(v) / kDeceleration;
    m_fling = new QVariantAnimation(this);
    m_fling->setStartValue(m_scroll);
    // Distance under steady braking: 5000 px/s takes 2 s and covers 5000 pixels. OutQuad starts at
    // twice its mean speed, here 5000 px/s again, so the text leaves the finger without a jolt.
    // Targets past the ends are cut by setScroll.
    m_fling->setEndValue(m_scroll + v * seconds / 2);
    m_fling->setDuration(int(seconds * 1000));
    m_fling->setEasingCurve(QEasingCurve::OutQuad);
    // Offsets do not move when rows are spliced in or grow above, so the fling's target stays.
    connect(m_fling, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        noteUserScroll();
        setScroll(value.toDouble());
    });
    m_fling->start();
}

// Ignored presses go on to the items beneath. An accepted one first stops the fling and the
// following scroll, so the text rests under the finger. A right press is answered at once and
// leaves m_pressed unset, so its moves and release do nothing here.
void ReflowReaderView::mousePressEvent(QMouseEvent* event)
{
    if (!m_interactive || !m_arr.open()) {
        event->ignore();
        return;
    }
    stopFling();
    stopFollow();
    if (event->button() == Qt::RightButton) {
        if (const std::optional<ReflowWordHit> hit = wordAt(event->scenePosition())) {
            emit pressed(hit->key.surah, hit->key.ayah, hit->key.word, hit->page, event->scenePosition());
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_washPress = onAudioWash(event->position());
    m_longPressed = false;
    m_holding = false;
    m_pressScene = event->scenePosition();
    m_holdTimer->start();
    m_pressAt = event->position();
    m_pressScroll = m_scroll;
    m_samples = {{event->timestamp(), event->position().y()}};
    event->accept();
}

void ReflowReaderView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    if (m_holding) {
        emit holdMoved(event->scenePosition());
        return;
    }
    const double dy = event->position().y() - m_pressAt.y();
    if (!m_dragging && std::abs(dy) > QGuiApplication::styleHints()->startDragDistance()) {
        m_holdTimer->stop();
        // From here the press can be neither a tap nor a hold. Keeping the grab stops a parent
        // from taking over the drag, and clearing the tap time keeps an earlier tap from pairing
        // with a later one.
        m_dragging = true;
        setKeepMouseGrab(true);
        m_lastTapTime = -1;
        emit userScrolled();
    }
    if (!m_dragging)
        return;
    noteUserScroll();
    // Measured from the press, not from the last move, so steps cut off at a limit add no drift.
    // Pressed at y 500 with scroll 1000, a finger at y 380 gives 1120.
    setScroll(m_pressScroll - dy);
    m_samples.append({event->timestamp(), event->position().y()});
    // Keeps about the last 100 ms, and at least two samples, so the fling follows the finger's
    // final movement and not the whole drag.
    while (m_samples.size() > 2 && event->timestamp() - m_samples.first().first > 100)
        m_samples.removeFirst();
}

// One release has one meaning, tried in this order: end of a hold, end of a drag, long press away
// from words, tap on the wash, plain tap.
void ReflowReaderView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    m_holdTimer->stop();
    setKeepMouseGrab(false);
    if (m_holding) {
        endHold();
        return;
    }
    if (m_dragging) {
        m_dragging = false;
        const auto& [t0, y0] = m_samples.first();
        const double seconds = double(event->timestamp() - t0) / 1000;
        // A finger that went from y 600 to 510 in 50 ms gives 1800 px/s down the text. The check
        // avoids dividing by zero when both times are equal.
        if (seconds > 0)
            startFling(-(event->position().y() - y0) / seconds);
        return;
    }
    // A long press away from the words is no tap.
    if (m_longPressed)
        return;
    // A tap on the recited ayah's wash hides it and is nobody else's.
    if (m_washPress && onAudioWash(event->position())) {
        m_lastTapTime = -1;
        dismissAudioWash();
        return;
    }
    const qint64 now = event->timestamp();
    // The second tap must fall within the system's double-click interval and 40 pixels of the
    // first. Both taps emit tapped; doubleTapped follows the second, and the reset time makes a
    // third tap start a new pair.
    const bool second = m_lastTapTime >= 0 && now - m_lastTapTime <= QGuiApplication::styleHints()->mouseDoubleClickInterval()
        && QLineF(m_lastTapAt, event->position()).length() < 40;
    emit tapped(event->scenePosition());
    if (second && m_doubleTapEnabled) {
        m_lastTapTime = -1;
        emit doubleTapped();
    } else {
        m_lastTapTime = now;
        m_lastTapAt = event->position();
    }
}

// The grab was lost, so the press ends without a tap or a fling. After a normal release m_holding
// is already false and holdEnded is not sent twice.
void ReflowReaderView::mouseUngrabEvent()
{
    m_pressed = false;
    m_dragging = false;
    m_holdTimer->stop();
    if (m_holding)
        endHold();
}

void ReflowReaderView::onHoldTimeout()
{
    if (!m_pressed || m_dragging)
        return;
    // Set before looking for a word, so that a long press over none is still no tap at release.
    // Such a press can yet become a drag.
    m_longPressed = true;
    m_lastTapTime = -1;
    const std::optional<ReflowWordHit> hit = wordAt(m_pressScene);
    m_holding = hit.has_value();
    if (!m_holding)
        return;
    // The hold's drag picks words, so no flick or parent may take the pointer from it.
    setKeepMouseGrab(true);
    emit holdStarted(hit->key.surah, hit->key.ayah, hit->key.word, hit->page, m_pressScene);
}

void ReflowReaderView::endHold()
{
    m_holding = false;
    emit holdEnded();
}

void ReflowReaderView::wheelEvent(QWheelEvent* event)
{
    if (!m_interactive || !m_arr.open()) {
        event->ignore();
        return;
    }
    stopFling();
    noteUserScroll();
    // Exact pixels are used when the device gives them; otherwise a notch of 120 counts as 90
    // pixels. A step of -120 gives dy -90 and moves the scroll 90 down the text.
    const double dy = !event->pixelDelta().isNull() ? event->pixelDelta().y() : event->angleDelta().y() / 120.0 * 90;
    scrollBy(-dy);
    event->accept();
}

} // namespace sq
