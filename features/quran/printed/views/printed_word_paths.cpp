#include "features/quran/printed/views/printed_word_paths.h"

#include <QtCore/QSet>

#include <algorithm>

namespace sq {

PrintedWordPaths& PrintedWordPaths::shared()
{
    static PrintedWordPaths paths(kSharedElements);
    return paths;
}

PrintedWordPaths::PrintedWordPaths(qsizetype maxElements)
    : m_paths(maxElements)
{
    // One worker: the outlines of a frame's words are cut in turn beside the interface thread.
    m_workers.setMaxThreadCount(1);
}

PrintedWordPaths::Key PrintedWordPaths::keyOf(const MushafWordIndexPtr& index, int word, QSizeF page,
                                              const QList<int>& skip)
{
    return Key{quintptr(index.get()), word, page.width(), page.height(), skip};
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
        const QMutexLocker lock(&m_lock);
        if (holds(key, index)) {
            ++m_reuses;
            return m_paths.object(key)->path;
        }
    }
    const QSet<int> left(skip.begin(), skip.end());
    const QPainterPath outline = index->pathForWords({word}, QRectF(QPointF(0, 0), page), left);
    const QMutexLocker lock(&m_lock);
    ++m_builds;
    keep(key, index, outline);
    return outline;
}

void PrintedWordPaths::prepare(const QList<Request>& requests)
{
    QList<Request> missing;
    {
        const QMutexLocker lock(&m_lock);
        for (const Request& r : requests) {
            if (r.index && r.word >= 0 && r.word < r.index->size() && !r.page.isEmpty() &&
                !m_paths.contains(keyOf(r.index, r.word, r.page, r.skip)))
                missing.append(r);
        }
    }
    if (missing.isEmpty())
        return;
    m_workers.start([this, missing] {
        for (const Request& r : missing) {
            const Key key = keyOf(r.index, r.word, r.page, r.skip);
            {
                const QMutexLocker lock(&m_lock);
                if (holds(key, r.index))
                    continue; // cut meanwhile by a view painting it
            }
            const QSet<int> left(r.skip.begin(), r.skip.end());
            const QPainterPath outline = r.index->pathForWords({r.word}, QRectF(QPointF(0, 0), r.page), left);
            const QMutexLocker lock(&m_lock);
            if (!holds(key, r.index)) {
                ++m_prepared;
                keep(key, r.index, outline);
            }
        }
    });
}

void PrintedWordPaths::waitForPrepared()
{
    m_workers.waitForDone();
}

PrintedWordPaths::Stats PrintedWordPaths::stats() const
{
    const QMutexLocker lock(&m_lock);
    return {m_paths.count(), m_paths.totalCost(), m_builds, m_reuses, m_prepared};
}

void PrintedWordPaths::clear()
{
    m_workers.waitForDone();
    const QMutexLocker lock(&m_lock);
    m_paths.clear();
    m_builds = 0;
    m_reuses = 0;
    m_prepared = 0;
}

} // namespace sq
