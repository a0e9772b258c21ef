#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRectF>

#include <optional>

// A small reader of the page art, independent of the writer: it scans the markup tag by tag,
// takes each path's fill (its own or the nearest group's), names its layer role and splits its
// data into contours with exact bounds. It understands what the page art writes: groups,
// paths, viewBox, and the path commands M, m, L, l, H, h, V, v, Q, q, C, c and Z.
namespace sq::sample_assets::testing {

enum class ScannedRole
{
    Background,
    Gold,
    Ornament,
    Green,
    Text,
    Rule,
    Tint,
    Mark,
    Sajda,
    Literal,
};

struct ScannedContour
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double startX = 0;
    double startY = 0;
};

struct ScannedPath
{
    ScannedRole role = ScannedRole::Text;
    bool evenOdd = true;
    QList<ScannedContour> contours;
};

struct ScannedPage
{
    double width = 0;
    double height = 0;
    QList<ScannedPath> paths;
};

// The value of an attribute in a tag's text: the name must start the text or follow a space.
std::optional<QByteArray> attributeOf(const QByteArray& tag, const QByteArray& name);
ScannedRole roleOfFill(const std::optional<QByteArray>& fill);
QList<ScannedContour> splitContours(const QByteArray& data);
// nullopt when the document has no usable viewBox.
std::optional<ScannedPage> scanPage(const QByteArray& svg);

} // namespace sq::sample_assets::testing
