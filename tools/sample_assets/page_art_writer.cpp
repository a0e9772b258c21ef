// pages_svgz/NNN.svgz: the typeset page art, one gzip-compressed SVG document a page.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/page_document.h"
#include "tools/sample_assets/parallel_work.h"

namespace sq::sample_assets {

void writePageArt(AssetBuild& build, const OutputFolder& out)
{
    const MushafLayout& layout = build.layout;
    forEachInParallel(layout.pages, [&](const PageLayout& page) { out.write(pageArtKey(page.number), pageSvgz(layout, page)); });
}

} // namespace sq::sample_assets
