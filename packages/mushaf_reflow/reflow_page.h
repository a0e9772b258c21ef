#pragma once

// The reflow geometry of one printed page: the page's own glyph art as one contour table, and
// the units cut from it (words, ayah-end roundels, surah headers, basmala), each with its ink
// bounds, its writing line and an ink profile, in reading order. Everything here is a plain
// value that can be copied to and from a worker thread; the result is shared read-only.
// Coordinates are page units (the page art's viewBox, y downwards); the printed line pitch is
// 353 units.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <limits>
#include <memory>

namespace sq {

// One shared contour of two touching words, as the word data lists it.
struct ReflowPageCut
{
    int contour = 0; // in the owner table's order
    int first = 0;   // indexes into the words (3 entries each)
    int second = 0;
    QList<double> polygon; // x, y pairs
};

struct ReflowPageRequest
{
    int page = 0;
    // The page art as stored: gzip (1F 8B) or Brotli.
    QByteArray svg;
    // One entry per contour of the text, mark and sajda layers in document order: 0 owned by no
    // word, 0xFFFF excluded, else the 1-based word index in the low 15 bits and bit 15 set for
    // a secondary contour.
    QList<quint16> owners;
    // 3 per printed word, in page order: surah, ayah, position in the ayah.
    QList<qint32> words;
    QList<ReflowPageCut> cuts;
    // 6 per ayah-end marker: surah, ayah, left, top, right, bottom as fractions of the page.
    QList<double> markers;
};

enum class ReflowUnitKind { word, roundel, header, basmala };

// "ReflowUnitKind.word" and so on.
QString reflowUnitKindText(ReflowUnitKind kind);

// A shared contour seen from one of its two words.
struct ReflowCut
{
    int contour = 0; // row of the contour table
    // The first word keeps the part inside the polygon, the second the part outside.
    bool first = false;
    QList<double> polygon; // x, y pairs
    // Rows enclosed by the shared contour (its counters and marks), split with it.
    QList<qint32> nested;

    bool operator==(const ReflowCut&) const = default;
};

struct ReflowUnitGeom
{
    ReflowUnitKind kind = ReflowUnitKind::word;
    QList<qint32> contours; // rows drawn whole
    QList<ReflowCut> cuts;  // words only
    double left = std::numeric_limits<double>::infinity();
    double top = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    double bottom = -std::numeric_limits<double>::infinity();
    double baseline = 0; // the writing line, tilt corrected
    int line = -1;
    int wordIndex = -1;
    int surah = 0;
    int ayah = 0;
    int word = 0;
    // Ink profile: 2 floats per 8-unit row from profileStart (counted from the baseline), the
    // least and greatest x of the ink in that row measured from `left`; NaN for no ink.
    int profileStart = 0;
    QList<float> profile;

    double width() const { return right - left; }
    double height() const { return bottom - top; }
    double centreX() const { return (left + right) / 2; }
    double centreY() const { return (top + bottom) / 2; }
    // Its left edge is a finite number.
    bool hasInk() const;
};

struct ReflowPageGeom
{
    int page = 0;
    double width = 0;  // the viewBox width W
    double height = 0; // the viewBox height H
    // The path-data texts of the contours' paths, each followed by one space, a text stored once.
    QString pathData;
    // 5 per row: start and end offset in pathData, relative flag, MushafLayerRole index,
    // even-odd flag. Rows 0..T-1 are the text layers' contours in owner order; the rows after
    // them are other layers' contours that roundels and headers took.
    QList<qint32> contours;
    QList<double> starts; // 2 per row: the start point
    QList<ReflowUnitGeom> units; // reading order

    int rowCount() const { return int(contours.size() / 5); }
};

using ReflowPageGeomPtr = std::shared_ptr<const ReflowPageGeom>;

// Builds the page's geometry; null when the page cannot be reflowed (no document, or an owner
// table that does not match the page's text contours). Malformed compressed data throws
// CompressionError, malformed UTF-8 or path data MushafFormatError. Pure: safe on any thread.
ReflowPageGeomPtr buildReflowPage(const ReflowPageRequest& request);

// The outline of one contour as x, y pairs: curves sampled at fixed steps (6 per cubic, 4 per
// quadratic), arcs by their chord, ending with the contour's start again so it is a ring.
// Reads only [start, end) of `data`; throws MushafFormatError for a malformed number.
QList<double> flattenSubpath(QStringView data, qsizetype start, qsizetype end, bool relative, double x, double y);

// Whether (x, y) lies inside the outline (x, y pairs) by the even-odd rule.
bool reflowOutlineContains(const double* points, qsizetype pointCount, double x, double y);
inline bool reflowOutlineContains(const QList<double>& outline, double x, double y)
{
    return reflowOutlineContains(outline.constData(), outline.size() / 2, x, y);
}

} // namespace sq
