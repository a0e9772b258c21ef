/*
 * Draws contours of path text through a store that many threads may use at once. A call first
 * checks under the lock that the text is the one the store holds, then looks the contour up by its
 * start. Reading text and drawing happen outside the lock, so a slow contour does not hold up
 * other threads.
 */
#include "packages/mushaf_share/ink_outlines.h"

#include <QtGui/QPainterPath>

namespace sq {

void MushafInkOutlines::append(const QString& pathData, int start, int end, bool relative, double startX,
                               double startY, QPainterPath& path, double offsetX, double offsetY, double scaleX,
                               double scaleY)
{
    MushafOutline outline;
    bool held = false;
    {
        QMutexLocker lock(&m_lock);
        if (m_source.isNull() && !pathData.isNull())
            m_source = pathData;
        // Compares the buffer address and size, not the characters, so the check costs the same
        // for any length. An equal string in another buffer counts as another text.
        if (m_source.constData() != pathData.constData() || m_source.size() != pathData.size()) {
            // Another text: read in place, nothing kept.
            lock.unlock();
            writeSubpath(pathData, start, end, relative, path, startX, startY, offsetX, offsetY, scaleX, scaleY);
            return;
        }
        const auto it = m_entries.constFind(start);
        if (it != m_entries.constEnd()) {
            // Entries are keyed by start alone, so the rest must match too; otherwise the held
            // outline would be drawn for a different contour.
            if (it->end != end || it->relative != relative || it->startX != startX || it->startY != startY) {
                lock.unlock();
                writeSubpath(pathData, start, end, relative, path, startX, startY, offsetX, offsetY, scaleX, scaleY);
                return;
            }
            // Copied while locked, since another thread's insert may rehash the table and
            // invalidate the iterator.
            outline = it->outline; // shares its lists
            held = true;
        }
    }
    if (!held) {
        // Read outside the lock; two threads reading the same contour keep the first.
        outline = readSubpath(pathData, start, end, relative, startX, startY);
        const QMutexLocker lock(&m_lock);
        // Counts the losing read of a race as well, so reads can exceed the contours held.
        ++m_reads;
        if (!m_entries.contains(start)) {
            m_entries.insert(start, Entry{end, relative, startX, startY, outline});
            m_bytes += outline.bytes();
        }
    }
    outline.draw(path, offsetX, offsetY, scaleX, scaleY);
}

MushafInkOutlines::Stats MushafInkOutlines::stats() const
{
    const QMutexLocker lock(&m_lock);
    return {m_entries.size(), m_bytes, m_reads};
}

} // namespace sq
