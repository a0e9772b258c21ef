#pragma once

#include "packages/mushaf_share/path_data.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

#include <optional>

// The page art read back through the reader's own page model (readMushafSvg and
// splitContours), flattened for the checks: each path's role and fill rule, and its contours
// with their exact bounds and start points.
namespace sq::sample_assets::testing {

using ScannedRole = MushafLayerRole;

// A contour with its exact bounds and start point, as the toolkit splits it.
using ScannedContour = MushafSubpath;

struct ScannedPath
{
    ScannedRole role = ScannedRole::text;
    bool evenOdd = true;
    QList<ScannedContour> contours;
};

struct ScannedPage
{
    double width = 0;
    double height = 0;
    QList<ScannedPath> paths;
};

QList<ScannedContour> splitContours(const QByteArray& data);
// Nothing when the reader gives no document.
std::optional<ScannedPage> scanPage(const QByteArray& svg);

} // namespace sq::sample_assets::testing
