/*
 * Keeps a recorded picture for each row shown lately, so scrolling replays rows instead of drawing
 * them again. pictureOf first drops pictures of another palette, then finds or records the row's
 * own. m_order and the hash hold the same keys and must change together.
 */
#include "features/quran/reflow/view/reflow_row_pictures.h"

#include "features/quran/reflow/reflow_painting.h"
#include "packages/mushaf_share/inks.h"

namespace sq {

void ReflowRowPictures::notePalette(const MushafPalette& palette)
{
    if (m_palette && *m_palette == palette)
        return;
    drop();
    m_palette = palette;
}

// The scale is not part of the key, so a new scale needs drop() first. The reference points into
// the hash and holds only until the next insert or drop.
const QPicture& ReflowRowPictures::pictureOf(const ReflowEntry& entry, const MushafPalette& palette, double scale)
{
    notePalette(palette);
    const quint64 key = entry.key();
    if (const auto it = m_pictures.find(key); it != m_pictures.end()) {
        m_order.removeOne(key);
        m_order.append(key);
        return *it;
    }
    ++m_recordings;
    m_order.append(key);
    auto it = m_pictures.insert(key, recordReflowRow(entry.row(), MushafInks::of(palette), scale));
    // The new key stands last, so the 241st row pushes out the least recently used one, never
    // itself.
    while (m_order.size() > kKeep) {
        m_pictures.remove(m_order.takeFirst());
        // The insert's iterator may move when another entry leaves.
        it = m_pictures.find(key);
    }
    return *it;
}

void ReflowRowPictures::drop()
{
    m_pictures.clear();
    m_order.clear();
    ++m_epoch;
}

} // namespace sq
