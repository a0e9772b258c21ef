#pragma once

// What the reader asks of the reflow view it shows, without linking the view: the view
// registers itself with the reader screen (as a QObject implementing this), and the reader's
// auto-scroll steps it through here; the tray hit-tests words and places itself over ayahs
// through the same door. Points and rectangles are in scene coordinates.

#include "core/async/co_future.h"
#include "data/mushaf_words/mushaf_word_asset.h"
#include "features/quran/reflow/reflow_selection.h"

#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QRectF>

#include <optional>

namespace sq {

// A word found under a point: its key and the printed page it was cut from.
struct ReflowWordHit
{
    MushafWordKey key;
    int page = 0;
    bool operator==(const ReflowWordHit&) const = default;
};

class ReflowColumn
{
public:
    virtual ~ReflowColumn() = default;
    // One step of the auto-scroll, in pixels: true while scrolling can go on (false at the end
    // of the book).
    virtual bool advance(double dy) = 0;
    // The word drawn under a scene point (the rows' shift counted), or none.
    virtual std::optional<ReflowWordHit> wordAt(QPointF scene) const = 0;
    // Where a word's box stands, before the shift; also outside the viewport.
    virtual std::optional<QRectF> wordRect(const MushafWordKey& key) const = 0;
    // One rectangle per row of the ayah, trimmed at top and bottom, before the shift.
    virtual QList<QRectF> ayahLines(int surah, int ayah) const = 0;
    // Brings the ayah into view (loading its surah when needed); ends when it is in view or
    // cannot be shown.
    virtual CoFuture<void> showAyah(int surah, int ayah) = 0;
    // What the reader's tray has selected, marked over the rows.
    virtual void setSelection(const ReflowSelection& selection) = 0;
};

// The column behind a registered object, or null.
inline ReflowColumn* reflowColumnOf(QObject* object);

} // namespace sq

#define SqReflowColumn_iid "sq.ReflowColumn"
Q_DECLARE_INTERFACE(sq::ReflowColumn, SqReflowColumn_iid)

namespace sq {
inline ReflowColumn* reflowColumnOf(QObject* object)
{
    return qobject_cast<ReflowColumn*>(object);
}
} // namespace sq
