#pragma once

// The reflowed text drawn with the printed page's own glyphs: a unit's outlines as one path per
// layer and fill rule (in the page's layer drawing order) and one per piece of a contour it
// shares with a neighbouring word; a laid-out row painted in a set of layer inks; a row
// recorded once into a picture that scrolling replays. Paths are built once per unit while its
// page lives. UI thread only.

#include "packages/mushaf_reflow/reflow_layout.h"
#include "packages/mushaf_reflow/reflow_page.h"
#include "packages/mushaf_share/inks.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtGui/QPainterPath>
#include <QtGui/QPicture>

#include <functional>

class QPainter;

namespace sq {

struct ReflowRolePath
{
    MushafLayerRole role = MushafLayerRole::text;
    QPainterPath path; // unit coordinates: page units, the unit's top-left at the origin
};

// The unit's paths: whole contours first, one path per role and fill rule, roles in the order
// background, tint, gold, green, rule, ornament, literal, text, mark, sajda (a role's rules in
// the order first met); then one path per cut, in the unit's cut order: the shared contour and
// what it encloses, inside the cut polygon for the first word, outside it for the second.
// Built on first use and kept while the page lives.
QList<ReflowRolePath> reflowUnitPaths(const ReflowPageGeomPtr& page, int unit);

// The layer's colour: paper, gold, ornament, green, mark, sajda as such; text, rule and
// literal the text ink; tint the paper 45 % of the way toward the gold.
QColor reflowColour(MushafLayerRole role, const MushafInks& inks);

// Paints the row with its slice's top-left at the painter's origin, one page unit drawn as
// `scale` pixels. `only` picks the units to paint; `recolour` gives one colour for all of a
// unit's paths.
void paintReflowRow(QPainter& painter, const ReflowRow& row, const MushafInks& inks, double scale,
                    const std::function<bool(const ReflowItem&)>& only = {},
                    const std::function<QColor(const ReflowItem&)>& recolour = {});

// The row painted at `scale` into a picture.
QPicture recordReflowRow(const ReflowRow& row, const MushafInks& inks, double scale);

// Units kept in the paths table (tests).
int reflowPathsKeptForTesting();

} // namespace sq
