#pragma once

// A page's ink map: what every contour of the page's text ink is (ayah text, the number in an
// ayah-end roundel, other ink), the text line it sits on and the ayah that owns it, with the
// fitted comb of lines and the outline pieces of each roundel. Maps are built in the ink
// workers from a request and come back as a flat payload; toMap() turns that into the map the
// interface thread shares.

#include "packages/mushaf_share/ink_outlines.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QPainterPath>

#include <functional>
#include <memory>
#include <optional>

class QRectF;

namespace sq {

// Its index is the wire form: it crosses the worker boundary as 0, 1 or 2.
enum class MushafInkKind {
    ayah = 0,    // text ink on a text line inside the text block
    numeral = 1, // the number inside an ayah-end roundel
    other = 2,   // everything else of the text, mark and sajda layers
};

// A rectangle by its edges, page-normalised (the page is the unit square, y downwards).
struct MushafInkRect
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
    double area() const { return width() * height(); }
    // Edges may coincide.
    bool contains(const MushafInkRect& other) const
    {
        return other.left >= left && other.right <= right && other.top >= top && other.bottom <= bottom;
    }
    bool operator==(const MushafInkRect&) const = default;
};

// One closed outline of page ink. Its range addresses the map's pathData (a roundel piece's,
// roundelPathData), exactly as splitContours reports it.
struct MushafInkContour
{
    MushafInkRect bounds;
    MushafInkKind kind = MushafInkKind::ayah;
    int line = -1; // position in lineCentres
    int ayah = -1; // position in ayahKeys
    int start = 0;
    int end = 0;
    double startX = 0; // document units
    double startY = 0;
    bool relative = false;
};

struct MushafRoundelPiece
{
    MushafInkContour contour; // kind other, line -1, ayah the roundel's
    bool gold = false;        // from a gold path, else from an ornament path
};

// Immutable once made; shared as std::shared_ptr<const MushafPageInkMap>. A copy shares the
// path data, the roundel pieces (implicitly shared lists and strings) and the outlines read.
struct MushafPageInkMap
{
    int page = 0;
    QSizeF canvas;          // the viewBox size, document units
    double linePitch = 0;   // page-normalised
    QList<double> lineCentres;
    QStringList ayahKeys;   // "surah:ayah", by surah then ayah
    QList<MushafInkContour> contours; // text, mark and sajda ink in document order
    QString pathData;
    QList<MushafRoundelPiece> roundelPieces; // grouped by roundel, in marker order
    QString roundelPathData;
    // Each contour of pathData (and of roundelPathData) read once, the first time it is drawn;
    // shared with the map's copies.
    std::shared_ptr<MushafInkOutlines> outlines = std::make_shared<MushafInkOutlines>();
    std::shared_ptr<MushafInkOutlines> roundelOutlines = std::make_shared<MushafInkOutlines>();

    // The position of the line centre nearest y (the first on ties); 0 without lines.
    int lineOfCentreNearest(double y) const;
    // The position of "surah:ayah" in ayahKeys; -1 when absent.
    int indexOfAyah(int surah, int ayah) const;
    // Appends the contour's outline (read from pathData) with (x, y) drawn at (x·sx + dx, y·sy + dy).
    void appendContour(QPainterPath& path, const MushafInkContour& contour, double dx, double dy, double sx,
                       double sy) const;
    // The outlines of the contours that pass the test, the page canvas mapped onto rect; even-odd.
    QPainterPath pathWhere(const QRectF& rect, const std::function<bool(const MushafInkContour&)>& test) const;
    // The union of the bounds of the ayah's roundel pieces; none without pieces.
    std::optional<MushafInkRect> roundelBounds(int ayah) const;
    // The ayah's roundel pieces of one layer (gold or ornament), in order; even-odd.
    QPainterPath roundelPath(int ayah, const QRectF& rect, bool gold) const;
    // Every contour of the map whose corners both lie in the roundel bounds (half-open: left ≤ x
    // < right, top ≤ y < bottom), whatever its kind; empty without a roundel. Even-odd.
    QPainterPath roundelDigits(int ayah, const QRectF& rect) const;
};

using MushafInkMapPtr = std::shared_ptr<const MushafPageInkMap>;

// What an ink worker is asked to build.
struct MushafInkRequest
{
    int page = 0;
    QByteArray bytes;      // the page asset as stored (compressed SVG)
    QList<double> regions; // 6 per record: ayah position, marker flag, left, top, right, bottom
    QStringList ayahKeys;
};

// Region table record layout.
inline constexpr int kMushafRegionStride = 6;
// Roundel table record layout: ayah, gold, start, end, relative, startX, startY, l, t, r, b.
inline constexpr int kMushafRoundelStride = 11;

// What an ink worker answers: flat arrays and two strings, copied once to the interface thread.
struct MushafInkPayload
{
    int page = 0;
    double width = 0;
    double height = 0;
    double linePitch = 0;
    QList<double> lineCentres;
    QStringList ayahKeys;
    QString pathData;
    QList<double> bounds;      // 4 per contour
    QList<qint32> contourInts; // 6 per contour: kind, line, ayah, start, end, relative
    QList<double> startPoints; // 2 per contour
    QString roundelPathData;
    QList<double> roundelTable; // kMushafRoundelStride per piece

    bool operator==(const MushafInkPayload&) const = default;

    // The map. Nothing in the payload is trusted: a contour or piece whose range leaves its
    // string, or whose arrays run short, is dropped; a line or ayah outside its list, or a
    // roundel ayah that is not a whole number, reads as -1; an unknown kind reads as other.
    MushafInkMapPtr toMap() const;
};

} // namespace sq
