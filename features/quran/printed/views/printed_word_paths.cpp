#include "features/quran/printed/views/printed_word_paths.h"

#include <QtCore/QSet>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>

namespace sq {

namespace {

// Below the pool's default, which the batches for now take.
constexpr int kLaterPriority = -1;

} // namespace

PrintedWordPaths& PrintedWordPaths::shared()
{
    static PrintedWordPaths paths(kSharedElements);
    return paths;
}

PrintedWordPaths::PrintedWordPaths(qsizetype maxElements, qsizetype maxFillBytes)
    : m_paths(maxElements)
    , m_fills(maxFillBytes)
{
    // One worker: the outlines of a frame's words are cut in turn beside the interface thread.
    m_workers.setMaxThreadCount(1);
}

PrintedWordPaths::Key PrintedWordPaths::keyOf(const MushafWordIndexPtr& index, int word, QSizeF page,
                                              const QList<int>& skip)
{
    return Key{quintptr(index.get()), word, page.width(), page.height(), skip};
}

PrintedWordPaths::FillKey PrintedWordPaths::fillKeyOf(const Request& r)
{
    return FillKey{keyOf(r.index, r.word, r.page, r.skip), r.colour.rgba(), r.at.x() - std::floor(r.at.x()),
                   r.at.y() - std::floor(r.at.y()), r.scale};
}

PrintedWordPaths::Fill PrintedWordPaths::filled(const QPainterPath& outline, const Request& r)
{
    // The outline in device pixels with the page's top left at its fraction of a pixel; the
    // picture covers it whole with a pixel to spare around it.
    const QPointF fraction(r.at.x() - std::floor(r.at.x()), r.at.y() - std::floor(r.at.y()));
    const QRectF bounds = QTransform::fromScale(r.scale, r.scale).map(outline).boundingRect().translated(fraction);
    if (bounds.isEmpty())
        return {};
    const QPoint corner(int(std::floor(bounds.left())) - 1, int(std::floor(bounds.top())) - 1);
    const QSize size(int(std::ceil(bounds.right())) + 1 - corner.x(), int(std::ceil(bounds.bottom())) + 1 - corner.y());
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(fraction - QPointF(corner));
    painter.scale(r.scale, r.scale);
    painter.fillPath(outline, r.colour);
    painter.end();
    return {picture, corner}; // from the whole pixel of the page's top left
}

bool PrintedWordPaths::holdsFill(const FillKey& key, const MushafWordIndexPtr& index)
{
    const FillEntry* held = m_fills.object(key);
    return held && held->index.lock() == index;
}

bool PrintedWordPaths::ready(const QList<Request>& requests)
{
    const QMutexLocker lock(&m_lock);
    for (const Request& r : requests) {
        if (!r.index || r.word < 0 || r.word >= r.index->size() || r.page.isEmpty())
            continue; // nothing to paint
        if (!m_paths.contains(keyOf(r.index, r.word, r.page, r.skip)) ||
            (wantsFill(r) && !m_fills.contains(fillKeyOf(r))))
            return false;
    }
    return true;
}

std::optional<PrintedWordPaths::Fill> PrintedWordPaths::fill(const Request& request)
{
    if (!request.index || !wantsFill(request))
        return std::nullopt;
    const QMutexLocker lock(&m_lock);
    const FillKey key = fillKeyOf(request);
    if (!holdsFill(key, request.index))
        return std::nullopt;
    ++m_fillsGiven;
    // Placed where this request's page lies: the key holds only its fraction of a pixel.
    Fill given = m_fills.object(key)->fill;
    given.topLeft += QPoint(int(std::floor(request.at.x())), int(std::floor(request.at.y())));
    return given;
}

bool PrintedWordPaths::holds(const Key& key, const MushafWordIndexPtr& index)
{
    const Entry* held = m_paths.object(key);
    return held && held->index.lock() == index;
}

void PrintedWordPaths::keep(const Key& key, const MushafWordIndexPtr& index, const QPainterPath& outline)
{
    // Every outline costs at least one, so an empty one is held too (and not cut again).
    const qsizetype cost = std::max<qsizetype>(1, outline.elementCount());
    m_paths.insert(key, new Entry{index, outline}, cost);
}

QPainterPath PrintedWordPaths::path(const MushafWordIndexPtr& index, int word, QSizeF page, const QList<int>& skip)
{
    if (!index || word < 0 || word >= index->size() || page.isEmpty())
        return {};
    const Key key = keyOf(index, word, page, skip);
    {
        QMutexLocker lock(&m_lock);
        // Being cut on the worker: waiting for it costs less than cutting it again.
        while (m_cutting.contains(key))
            m_cut.wait(&m_lock);
        if (holds(key, index)) {
            ++m_reuses;
            return m_paths.object(key)->path;
        }
        m_cutting.insert(key);
    }
    const QSet<int> left(skip.begin(), skip.end());
    const QPainterPath outline = index->pathForWords({word}, QRectF(QPointF(0, 0), page), left);
    const QMutexLocker lock(&m_lock);
    ++m_builds;
    keep(key, index, outline);
    m_cutting.remove(key);
    m_cut.wakeAll();
    return outline;
}

void PrintedWordPaths::prepare(const QList<Request>& requests)
{
    queue(requests, false);
}

void PrintedWordPaths::prepareLater(const QList<Request>& requests)
{
    queue(requests, true);
}

void PrintedWordPaths::queue(const QList<Request>& requests, bool later)
{
    // Each with whether its outline is held already.
    QList<std::pair<Request, bool>> missing;
    {
        const QMutexLocker lock(&m_lock);
        for (const Request& r : requests) {
            if (!r.index || r.word < 0 || r.word >= r.index->size() || r.page.isEmpty())
                continue;
            const bool cut = m_paths.contains(keyOf(r.index, r.word, r.page, r.skip));
            if (!cut || (wantsFill(r) && !m_fills.contains(fillKeyOf(r))))
                missing.append({r, cut});
        }
    }
    if (missing.isEmpty())
        return;
    // A batch for later waits behind every batch for now (the pool takes the higher first).
    m_workers.start([this, missing, later] {
        // From the last word: a view painting before they are all done goes from the first,
        // cutting what it finds missing itself, so the two meet rather than cut the same words.
        for (auto it = missing.crbegin(); it != missing.crend(); ++it) {
            const Request& r = it->first;
            const Key key = keyOf(r.index, r.word, r.page, r.skip);
            QPainterPath outline;
            bool held = false;
            bool painting = false;
            {
                const QMutexLocker lock(&m_lock);
                if (holds(key, r.index)) {
                    outline = m_paths.object(key)->path;
                    held = true;
                } else if (m_cutting.contains(key)) {
                    painting = true;
                } else {
                    m_cutting.insert(key);
                }
            }
            // Cut meanwhile (or being cut) by a view painting it: it has been painted, and
            // needs no fill.
            if (painting || (held && !it->second))
                continue;
            if (!held) {
                const QSet<int> left(r.skip.begin(), r.skip.end());
                outline = r.index->pathForWords({r.word}, QRectF(QPointF(0, 0), r.page), left);
                const QMutexLocker lock(&m_lock);
                if (!holds(key, r.index)) {
                    ++m_prepared;
                    m_later += later ? 1 : 0;
                    keep(key, r.index, outline);
                }
                m_cutting.remove(key);
                m_cut.wakeAll();
            }
            if (!wantsFill(r))
                continue;
            const FillKey fillKey = fillKeyOf(r);
            {
                const QMutexLocker lock(&m_lock);
                if (holdsFill(fillKey, r.index))
                    continue;
            }
            Fill made = filled(outline, r);
            const QMutexLocker lock(&m_lock);
            if (!holdsFill(fillKey, r.index)) {
                const qsizetype cost = std::max<qsizetype>(1, made.picture.sizeInBytes());
                m_fills.insert(fillKey, new FillEntry{r.index, std::move(made)}, cost);
            }
        }
    }, later ? kLaterPriority : 0);
}

void PrintedWordPaths::waitForPrepared()
{
    m_workers.waitForDone();
}

PrintedWordPaths::Stats PrintedWordPaths::stats() const
{
    const QMutexLocker lock(&m_lock);
    return {m_paths.count(), m_paths.totalCost(), m_builds,          m_reuses,
            m_prepared,      m_later,             m_fills.count(), m_fills.totalCost(),
            m_fillsGiven};
}

void PrintedWordPaths::clear()
{
    m_workers.waitForDone();
    const QMutexLocker lock(&m_lock);
    m_paths.clear();
    m_fills.clear();
    m_fillsGiven = 0;
    m_builds = 0;
    m_reuses = 0;
    m_prepared = 0;
    m_later = 0;
}

} // namespace sq
