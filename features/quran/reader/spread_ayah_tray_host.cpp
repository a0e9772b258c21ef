/*
 * Builds the tray's value from a leaf's facts and forwards the tray's actions to that leaf. Both
 * factories start from the same copied facts, then move the anchor, focus and ink lines from the
 * leaf's coordinates into those of the spread or window. They leave the weak pointers and
 * stepFromTray unset, so the publisher must fill these in afterwards; until then the actions do
 * nothing.
 */
#include "features/quran/reader/spread_ayah_tray_host.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "features/quran/reader/leaf_ayah_actions.h"
#include "features/quran/reader/leaf_selection.h"

namespace sq {

namespace {

SpreadAyahTrayHost spreadHostBase(const SpreadAyahTrayHost::LeafFacts& leaf, QSizeF size)
{
    SpreadAyahTrayHost host;
    host.page = leaf.page;
    host.size = size;
    host.bookmarked = leaf.bookmarked;
    host.surah = leaf.surah;
    host.ayah = leaf.ayah;
    host.label = leaf.label;
    host.text = leaf.text;
    host.surahName = leaf.surahName;
    host.tafsirAyahs = pageTafsirAyahNumbers(leaf.surah, leaf.ayah);
    return host;
}

void spreadHostMoveLines(SpreadAyahTrayHost& host, const SpreadAyahTrayHost::LeafFacts& leaf, QPointF by)
{
    // Without a box from the leaf, ayahBox stays empty; it is not worked out from the lines.
    if (leaf.wholeAyah)
        host.ayahBox = leaf.wholeAyah->translated(by);
    host.lines.reserve(leaf.lines.size());
    for (const QRectF& line : leaf.lines)
        host.lines << line.translated(by);
}

} // namespace

QRectF SpreadAyahTrayHost::fallbackIn(QSizeF area)
{
    // In an area of 1000 × 600 this gives x = 500 - 24 = 476 and y = 300 - 40 = 260.
    return QRectF(area.width() / 2 - kFallbackWidth / 2, area.height() / 2 - kFallbackHeight / 2, kFallbackWidth,
                  kFallbackHeight);
}

SpreadAyahTrayHost SpreadAyahTrayHost::forSpread(const LeafFacts& leaf, QSizeF spreadSize, QPointF origin)
{
    SpreadAyahTrayHost host = spreadHostBase(leaf, spreadSize);
    // The fallback is centred in the spread, then moved with the leaf like everything else.
    const QRectF fallback = fallbackIn(spreadSize);
    // The press wins, then the anchor's centre, then the fallback's centre. All three are still
    // without the origin, which is added once below.
    const QPointF focus = leaf.focus ? *leaf.focus : leaf.anchor ? leaf.anchor->center() : fallback.center();
    host.focus = focus + origin;
    host.anchor = leaf.anchor.value_or(fallback).translated(origin);
    spreadHostMoveLines(host, leaf, origin);
    host.low = leaf.anchorLow;
    host.topReserve = leaf.topReserve;
    host.bottomReserve = leaf.bottomReserve;
    return host;
}

SpreadAyahTrayHost SpreadAyahTrayHost::forWindow(const LeafFacts& leaf, QSizeF window, QPointF hostOffset)
{
    SpreadAyahTrayHost host = spreadHostBase(leaf, window);
    host.overWindow = true;
    const QRectF fallback = fallbackIn(window);
    // The anchor is moved before it is clipped, as the window's rectangle starts at (0, 0) in
    // window coordinates. The fallback is already centred in the window and takes no offset.
    const QRectF clipped = leaf.anchor ? leaf.anchor->translated(hostOffset).intersected(QRectF(QPointF(), window))
                                       : fallback;
    // An anchor wholly outside the window intersects to an empty rectangle. With a top of 20, a
    // height of 40 and an offset of -100 it spans -80 to -40, so the fallback is used.
    host.anchor = clipped.width() > 0 && clipped.height() > 0 ? clipped : fallback;
    // The focus is not clipped: for an anchor scrolled out of view it still follows the anchor's
    // true centre, while the tray's anchor is the fallback.
    host.focus = leaf.focus ? *leaf.focus + hostOffset
                 : leaf.anchor ? leaf.anchor->center() + hostOffset
                               : fallback.center();
    // Needs the focus in window coordinates, so it comes after it. In a window 800 high the limit
    // is 416: a press at 300 in a leaf offset by 120 lands at 420 and is low.
    host.low = host.focus.y() > kLowFraction * window.height();
    spreadHostMoveLines(host, leaf, hostOffset);
    return host;
}

void SpreadAyahTrayHost::play() const
{
    // The check covers both weak pointers, so the action is dropped when either object has gone,
    // although only `actions` is used here.
    if (leafAlive())
        actions->playFromSelectedAyah();
}

void SpreadAyahTrayHost::pauseResume() const
{
    if (leafAlive())
        actions->toggleAudioPauseResume();
}

void SpreadAyahTrayHost::share() const
{
    if (leafAlive())
        actions->shareSelectedAyahChoosing();
}

void SpreadAyahTrayHost::shareText() const
{
    if (leafAlive())
        actions->shareSelectedAyahText();
}

void SpreadAyahTrayHost::copy() const
{
    if (leafAlive())
        actions->copySelectedAyah();
}

void SpreadAyahTrayHost::bookmark() const
{
    if (leafAlive())
        actions->bookmarkSelectedAyah();
}

void SpreadAyahTrayHost::recite() const
{
    if (leafAlive())
        actions->reciteSelectedAyah();
}

void SpreadAyahTrayHost::mark() const
{
    if (leafAlive())
        actions->markSelectedAyah();
}

void SpreadAyahTrayHost::quickMark(int colour) const
{
    if (leafAlive())
        actions->quickMarkSelectedAyah(colour);
}

void SpreadAyahTrayHost::beginRange() const
{
    if (leafAlive())
        actions->beginRangeFromSelection();
}

void SpreadAyahTrayHost::close() const
{
    // Closing goes straight to the selection, not through the actions.
    if (leafAlive())
        selection->dismiss();
}

void SpreadAyahTrayHost::audioDownloads() const
{
    if (leafAlive())
        actions->openAudioDownloads();
}

void SpreadAyahTrayHost::stepAyah(int step) const
{
    // leafAlive() must come first, since the selection is dereferenced next. The surah is read
    // from the live selection, not from this host's copy, and an inactive selection or an empty
    // step function ends the call quietly.
    if (leafAlive() && selection->active() && stepFromTray)
        stepFromTray(selection->surah(), step);
}

} // namespace sq
