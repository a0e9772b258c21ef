// pages_vec/NNN.vec.gz: the opening pages (1 and 2) compiled ahead into the drawing stream
// that the reader would otherwise compile from their SVG, sentinel colours already in
// place, gzip-compressed. The reader's own compiler makes them, so both roads draw alike.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/page_document.h"

#include "packages/mushaf_share/page_compile.h"

namespace sq::sample_assets {

void writePrecompiledPages(AssetBuild& build, const OutputFolder& out)
{
    for (int number : {1, 2}) {
        const PageLayout& page = build.layout.pages[number - 1];
        const QByteArray stream = compileMushafPage(pageSvgz(build.layout, page), pageArtKey(number));
        out.write(precompiledPageKey(number), gzip(stream));
    }
}

} // namespace sq::sample_assets
