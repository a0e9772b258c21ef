#pragma once

// The ink payload of one printed page: every contour of the page's text, mark and sajda ink
// placed on a text line fitted from the ink itself and given the ayah whose region spans it,
// with the outline pieces of every ayah-end roundel. A pure function of its request (the
// word layer recognises a page's contours by their count, order and start points), run in
// an ink worker.

#include "packages/mushaf_share/ink_map.h"

#include <optional>

namespace sq {

// 353 document units as a fraction of the page height: the line pitch the comb starts from.
double mushafCombPitchFor(double viewBoxHeight);

// The payload, or none when the page has no document, no text path or no contour. Throws
// CompressionError for bytes that do not inflate (capped at kMushafPageInflateCap) and
// MushafFormatError for text that is not UTF-8 or path data that does not parse.
std::optional<MushafInkPayload> buildInkPayload(const MushafInkRequest& request);

} // namespace sq
