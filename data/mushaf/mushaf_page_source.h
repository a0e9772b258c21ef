#pragma once

// A printed page's SVG text from the asset source (so an active page patch's member first),
// and the page's document read from it. Nothing is cached: every call reads anew.

#include "core/platform/error.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <memory>

namespace sq {

// Page text that is not UTF-8 once inflated.
SQ_DECLARE_ERROR(MushafPageTextError);

// The page's art asset: "assets/images/mushaf_libya/pages_svgz/" + the page in three digits
// + ".svgz", the one key of the page source, the picture cache and the ink repository.
QString mushafPageSvgAsset(int page);

// The SVG text of one page as read from its asset; shared read-only.
struct MushafPageMarkup
{
    QString svg;
};
using MushafPageMarkupPtr = std::shared_ptr<const MushafPageMarkup>;

// None when the asset does not load; bytes that do not inflate (within the page cap) or are
// not UTF-8 fail the future with their error. Inflating and decoding run in a worker.
QFuture<MushafPageMarkupPtr> readBundledMushafPage(int page);
// The markup's document, or none when the reader rejects it.
std::shared_ptr<const MushafSvgDocument> readMushafPageDocument(const MushafPageMarkupPtr& markup);
// readBundledMushafPage, then its document.
QFuture<std::shared_ptr<const MushafSvgDocument>> loadMushafPageArtwork(int page);

} // namespace sq
