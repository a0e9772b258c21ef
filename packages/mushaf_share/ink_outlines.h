#pragma once

// The contours of a page's path text, each read once: the first drawing of a contour reads
// its commands from the text, every later one (on any thread) replays them. A map and its
// copies share one store. The store keeps the text it was first drawn from; a contour of any
// other text (a copy given path data of its own) is read from that text every time.

#include "packages/mushaf_share/path_data.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>

class QPainterPath;

namespace sq {

class MushafInkOutlines
{
public:
    struct Stats
    {
        qsizetype contours = 0; // contours held
        qsizetype bytes = 0;    // their commands and points
        qsizetype reads = 0;    // contours read from the text
    };

    // Appends the contour [start, end) of `pathData` (as splitContours gives it) to `path`,
    // as writeSubpath would.
    void append(const QString& pathData, int start, int end, bool relative, double startX, double startY,
                QPainterPath& path, double offsetX, double offsetY, double scaleX, double scaleY);

    Stats stats() const;

private:
    struct Entry
    {
        int end = 0;
        bool relative = false;
        double startX = 0;
        double startY = 0;
        MushafOutline outline;
    };

    mutable QMutex m_lock;
    // Held so that its characters stay as they were read: a string that shares them is that text.
    QString m_source;
    QHash<int, Entry> m_entries; // by start
    qsizetype m_bytes = 0;
    qsizetype m_reads = 0;
};

} // namespace sq
