/*
 * Reads page art through the reader's own parser and copies the result into the plain structs the
 * checks compare.
 */
#include "read_back.h"

namespace sq::sample_assets::testing {

QList<ScannedContour> splitContours(const QByteArray& data)
{
    // The sq:: prefix picks the reader's function over this one of the same name.
    return sq::splitContours(QString::fromLatin1(data));
}

std::optional<ScannedPage> scanPage(const QByteArray& svg)
{
    const std::shared_ptr<const MushafSvgDocument> document = readMushafSvg(QString::fromUtf8(svg));
    if (!document)
        return std::nullopt;
    ScannedPage page{document->size.width(), document->size.height(), {}};
    for (const MushafSvgPath& path : document->paths)
        page.paths.append({path.role, path.evenOdd, sq::splitContours(path.d)});
    return page;
}

} // namespace sq::sample_assets::testing
