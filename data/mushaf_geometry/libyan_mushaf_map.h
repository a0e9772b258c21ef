#pragma once

// The ayah geometry of the printed pages: for every ayah, the pages it occupies and, on each,
// its polygons in page-normalised coordinates (x 0..1 from the left edge, y 0..1 from the
// top). Plain immutable values; copies share their lists.

#include <QtCore/QByteArrayView>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

namespace sq {

class JsonValue;

// The size of one page's artwork; width / height is the page's aspect ratio.
struct LibyanPageMetrics
{
    int page = 0;
    int width = 0;
    int height = 0;

    bool operator==(const LibyanPageMetrics&) const = default;
};

// One polygon of an ayah on a page, closed implicitly from its last point to its first.
class LibyanRegionSegment
{
public:
    // What the hit test and the ink queries make of the kind.
    enum class Role {
        Text,   // no kind: ayah text ink
        Marker, // "marker": the ayah's end marker
        Hit,    // "hit": an extra touch area that is not ink
        Other,  // any other kind: text for the hit test, skipped by the ink queries
    };

    LibyanRegionSegment() = default;
    explicit LibyanRegionSegment(QList<QPointF> polygon, std::optional<QString> kind = {});

    const QList<QPointF>& polygon() const { return m_polygon; }
    const std::optional<QString>& kind() const { return m_kind; }
    Role role() const { return m_role; }
    // Ink: no kind, or "marker".
    bool isInk() const { return m_role == Role::Text || m_role == Role::Marker; }

    // The axis-aligned box of the points; the zero rectangle for an empty polygon. Kept with
    // the segment because the polygon never changes.
    const QRectF& bounds() const { return m_bounds; }

    // Whether the segment accepts the point. With a positive tolerance: every point of the
    // bounding box and, beyond it, every point within the tolerance of an edge. With zero or
    // less: only points inside the polygon (even-odd rule).
    bool contains(QPointF point, double tolerance) const;

    bool operator==(const LibyanRegionSegment& other) const
    {
        return m_polygon == other.m_polygon && m_kind == other.m_kind;
    }

    // The reads of the asset's objects; each throws JsonFormatError on a missing required key
    // or a value of another type (an integer key given 3.0 included).
    static LibyanRegionSegment fromJson(const JsonValue& json);

private:
    bool insidePolygon(QPointF point) const;
    bool isNearPolygonEdge(QPointF point, double tolerance) const;

    QList<QPointF> m_polygon;
    std::optional<QString> m_kind;
    Role m_role = Role::Text;
    QRectF m_bounds;
};

// The part of an ayah on one page.
struct LibyanPageRegion
{
    int page = 0;
    QList<LibyanRegionSegment> segments;

    static LibyanPageRegion fromJson(const JsonValue& json);
    bool operator==(const LibyanPageRegion&) const = default;
};

// One ayah of the print. Entries built without regions stand for an ayah whose geometry the
// caller does not need; every query accepts them.
struct LibyanAyahRegion
{
    int surah = 0;
    int ayah = 0;
    // The page the file assigns to the ayah.
    int page = 0;
    QList<LibyanPageRegion> regions;

    // The earliest page before `page` on which the ayah has a real piece of text: a segment
    // that is not a marker and is at least 0.03 of the page wide. Otherwise `page`.
    int startPage() const;
    // "2:255".
    QString key() const;

    static LibyanAyahRegion fromJson(const JsonValue& json);
    bool operator==(const LibyanAyahRegion&) const = default;
};

// One element of an ayah's "canonical_ayahs": read and checked, not kept on the entry.
struct LibyanCanonicalAyah
{
    int surah = 0;
    int ayah = 0;

    static LibyanCanonicalAyah fromJson(const JsonValue& json);
};

// The parsed geometry asset. Only a verified map is served.
class LibyanMushafMap
{
public:
    // The empty map of a failed load: not verified, no metrics, no ayahs.
    LibyanMushafMap() = default;
    // Without a declared count, the number of distinct ayah keys.
    LibyanMushafMap(bool verified, std::optional<int> declaredAyahCount,
                    QHash<int, LibyanPageMetrics> pageMetrics,
                    const QList<LibyanAyahRegion>& ayahsInFileOrder);

    bool isVerified() const { return m_verified; }
    // Informational; no query reads it.
    int declaredAyahCount() const { return m_declaredAyahCount; }
    const QHash<int, LibyanPageMetrics>& pageMetrics() const { return m_pageMetrics; }

    // The entries in the order their keys first occur in the file; a later entry of the same
    // key replaced the earlier one in its place.
    const QList<LibyanAyahRegion>& ayahs() const { return m_ayahs; }
    const LibyanAyahRegion* find(int surah, int ayah) const;
    // The entries with a piece on the page, in file order (a scan of every entry).
    QList<LibyanAyahRegion> ayahsOnPage(int page) const;

    // The map of a parsed tree: the reference reading, which the text reading is checked against.
    static LibyanMushafMap fromJson(const JsonValue& json);
    // The same map and the same faults, read from the JSON text without building its tree (a
    // tree of the asset is some eleven times its text). Throws JsonFormatError.
    static LibyanMushafMap fromJsonText(QByteArrayView utf8);

private:
    static qint64 keyOf(int surah, int ayah) { return (qint64(surah) << 32) | quint32(ayah); }

    bool m_verified = false;
    int m_declaredAyahCount = 0;
    QHash<int, LibyanPageMetrics> m_pageMetrics;
    QList<LibyanAyahRegion> m_ayahs;
    QHash<qint64, qsizetype> m_indexByKey;
};

// Inflates the asset (gzip) and reads the map from its UTF-8 JSON text (fromJsonText). Throws
// on any fault: CompressionError for the stream, JsonFormatError for the text and its shape.
LibyanMushafMap parseLibyanMushafMap(const QByteArray& gzippedJson);

} // namespace sq
