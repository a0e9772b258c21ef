#pragma once

// The sample's full-page frame art: where each page's body sits on the frame canvas and its
// printed medallions (a thumun, quarter, hizb or sajda beginning on the page) stand in the
// outer margin beside their lines. The placement writer and the margin art read the same
// medallions from here.

#include "tools/sample_assets/asset_build.h"

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

namespace sq::sample_assets {

// The frame canvas and where a 3904 × 5504 body sits on it, centred.
inline constexpr double kFrameCanvasWidth = 5220;
inline constexpr double kFrameCanvasHeight = 7291;
inline constexpr double kBodyLeft = (kFrameCanvasWidth - kPageWidth) / 2.0; // 658
inline constexpr double kBodyTop = (kFrameCanvasHeight - kPageHeight) / 2.0; // 893.5
// A medallion's square, and how far its centre stands from the spine edge on the outer side.
inline constexpr double kMedallionSize = 240;
inline constexpr double kMedallionReach = 4760;

struct SampleMedallion
{
    QRectF bounds; // canvas space
    QRectF dot;
    std::optional<int> thumun;
    std::optional<int> hizb;
    std::optional<int> indexInHizb;
    int surah = 0;
    int ayah = 0;
    bool sajda = false;
    QString label;
};

// The medallions of a page (3..602) in the order of their lines.
QList<SampleMedallion> pageMedallions(const AssetBuild& build, int page);

// "assets/images/mushaf_libya/full_page/placement.json.br"
inline constexpr char kFullPagePlacementKey[] = "assets/images/mushaf_libya/full_page/placement.json.br";

// The placement document (before compression), for the pages 3..602 of the build.
QByteArray placementDocument(const AssetBuild& build);

// The frame SVG of odd or even pages, and a page's margin art (a rosette at each medallion),
// before compression.
QByteArray frameArtSvg(bool odd);
QByteArray marginArtSvg(const AssetBuild& build, int page);

} // namespace sq::sample_assets
