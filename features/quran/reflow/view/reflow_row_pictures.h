#pragma once

// The reflow view's recorded rows: each row drawn once into a picture at the view's scale and
// palette, then replayed while it scrolls by. The 240 rows shown last are kept (least recently
// used first); all are dropped on a relayout (a new scale), on a palette that draws
// differently, and at the end. UI thread only.

#include "core/theme/mushaf_palette.h"
#include "features/quran/reflow/view/reflow_arrangement.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtGui/QPicture>

namespace sq {

class ReflowRowPictures
{
public:
    static constexpr int kKeep = 240;

    // The entry's picture: the kept one, else recorded at `scale` in the palette's inks.
    const QPicture& pictureOf(const ReflowEntry& entry, const MushafPalette& palette, double scale);
    // Drops every picture when the palette draws differently from the one they were made in.
    void notePalette(const MushafPalette& palette);
    void drop();

    int size() const { return int(m_pictures.size()); }
    bool holds(const ReflowEntry& entry) const { return m_pictures.contains(entry.key()); }
    // Rows recorded so far (a replay records nothing).
    int recordings() const { return m_recordings; }
    // Moves on at every drop: rows painted from an older picture paint again.
    int epoch() const { return m_epoch; }

private:
    QHash<quint64, QPicture> m_pictures;
    QList<quint64> m_order; // least recently used first
    std::optional<MushafPalette> m_palette;
    int m_recordings = 0;
    int m_epoch = 0;
};

} // namespace sq
