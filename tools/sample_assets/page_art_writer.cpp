// pages_svgz/NNN.svgz: the typeset page art, one gzip-compressed SVG document a page.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/page_document.h"

#include <QtConcurrent/QtConcurrentMap>

#include <exception>
#include <mutex>
#include <stdexcept>

namespace sq::sample_assets {

void writePageArt(AssetBuild& build, const OutputFolder& out)
{
    const MushafLayout& layout = build.layout;
    std::mutex failureMutex;
    std::string failure;
    // Errors never leave a worker: the first one is kept and raised after the map.
    QtConcurrent::blockingMap(layout.pages.cbegin(), layout.pages.cend(), [&](const PageLayout& page) {
        try {
            out.write(pageArtKey(page.number), pageSvgz(layout, page));
        } catch (const std::exception& e) {
            std::lock_guard lock(failureMutex);
            if (failure.empty())
                failure = e.what();
        }
    });
    if (!failure.empty())
        throw std::runtime_error(failure);
}

} // namespace sq::sample_assets
