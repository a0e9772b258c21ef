// pages_vec/NNN.vec.gz: every page compiled ahead into the drawing stream that the reader
// would otherwise compile from its SVG, sentinel colours already in place, packed for storage
// and gzip-compressed. The reader's own compiler makes them, so both roads draw alike.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/page_document.h"
#include "tools/sample_assets/parallel_work.h"

#include "packages/mushaf_share/page_compile.h"
#include "packages/vector_stream/vector_stream_pack.h"

namespace sq::sample_assets {

void writePrecompiledPages(AssetBuild& build, const OutputFolder& out)
{
    const MushafLayout& layout = build.layout;
    forEachInParallel(layout.pages, [&](const PageLayout& page) {
        const QByteArray stream = compileMushafPage(pageSvgz(layout, page), pageArtKey(page.number));
        out.write(precompiledPageKey(page.number), gzip(packVectorStream(stream)));
    });
}

} // namespace sq::sample_assets
