/*
 * Resolves a page number to its SVG asset, pulling 0 up to 1 and 700 down to 602, and gates
 * environment reads on test mode.
 */
#include "features/quran/page_view/page_view_gallery.h"

#include "core/platform/test_mode.h"
#include "features/quran/view/widgets/mushaf/libyan_mushaf_svg.h"

#include <algorithm>

namespace sq {

QString PageViewGallery::pageAsset(int page)
{
    return mushafPageSvgAsset(std::clamp(page, 1, 602));
}

QString PageViewGallery::testEnvironment(const QString& name)
{
    if (!isTestMode())
        return {};
    return qEnvironmentVariable(name.toLocal8Bit().constData());
}

} // namespace sq
