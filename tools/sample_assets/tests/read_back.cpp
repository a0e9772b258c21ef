#include "read_back.h"

#include "packages/mushaf_share/path_data.h"

namespace sq::sample_assets::testing {
namespace {

QList<ScannedContour> contoursOf(QStringView data)
{
    QList<ScannedContour> contours;
    for (const MushafSubpath& c : sq::splitContours(data))
        contours.append({c.left, c.top, c.right, c.bottom, c.startX, c.startY});
    return contours;
}

} // namespace

QList<ScannedContour> splitContours(const QByteArray& data)
{
    return contoursOf(QString::fromLatin1(data));
}

std::optional<ScannedPage> scanPage(const QByteArray& svg)
{
    const std::shared_ptr<const MushafSvgDocument> document = readMushafSvg(QString::fromUtf8(svg));
    if (!document)
        return std::nullopt;
    ScannedPage page{document->size.width(), document->size.height(), {}};
    for (const MushafSvgPath& path : document->paths)
        page.paths.append({path.role, path.evenOdd, contoursOf(path.d)});
    return page;
}

} // namespace sq::sample_assets::testing
