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
}

QPainterPath PrintedWordPaths::path(const MushafWordIndexPtr& index, int word, QSizeF page, const QList<int>& skip)
{
    if (!index || word < 0 || word >= index->size() || page.isEmpty())
        return {};
    const Key key{quintptr(index.get()), word, page.width(), page.height(), skip};
    {
        const QMutexLocker lock(&m_lock);
        if (const Entry* held = m_paths.object(key); held && held->index.lock() == index) {
            ++m_reuses;
            return held->path;
        }
    }
    const QSet<int> left(skip.begin(), skip.end());
    QPainterPath outline = index->pathForWords({word}, QRectF(QPointF(0, 0), page), left);
    const QMutexLocker lock(&m_lock);
    ++m_builds;
    // Every outline costs at least one, so an empty one is held too (and not cut again).
    const qsizetype cost = std::max<qsizetype>(1, outline.elementCount());
    m_paths.insert(key, new Entry{index, outline}, cost);
    return outline;
}

PrintedWordPaths::Stats PrintedWordPaths::stats() const
{
    const QMutexLocker lock(&m_lock);
    return {m_paths.count(), m_paths.totalCost(), m_builds, m_reuses};
}

void PrintedWordPaths::clear()
{
    const QMutexLocker lock(&m_lock);
    m_paths.clear();
    m_builds = 0;
    m_reuses = 0;
}

} // namespace sq
