#pragma once

// A page's SVG read into role-tagged paths (transforms baked in) and embedded images, by a
// single scan over the markup that understands only groups, paths and images.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringView>
#include <QtGui/QRgb>

#include <memory>
#include <optional>

namespace sq {

// The ink layers; other stages exchange a role as its index, so the order is fixed.
enum class MushafLayerRole {
    background = 0,
    gold = 1,
    ornament = 2,
    green = 3,
    text = 4,
    rule = 5,
    tint = 6,
    mark = 7,
    sajda = 8,
    literal = 9,
};
inline constexpr int kMushafLayerRoleCount = 10;

// One filled path with every transform applied to its data.
struct MushafSvgPath
{
    MushafLayerRole role = MushafLayerRole::text;
    QString d;
    // Even-odd unless the path's own or inherited fill-rule is exactly "nonzero".
    bool evenOdd = true;
    // The element carries a "data-relayered" attribute.
    bool relayered = false;
    // For role literal only: the colour its fill resolves to.
    std::optional<QRgb> literal;
};

// One embedded raster image, drawn just before path `beforePath` (after all paths when it
// equals their number), stretched to `rect`.
struct MushafSvgImage
{
    QRectF rect;
    QByteArray bytes;
    int beforePath = 0;
};

// A page's art; created once by readMushafSvg and shared read-only.
class MushafSvgDocument
{
public:
    MushafSvgDocument(QSizeF size, QList<MushafSvgPath> paths, QList<MushafSvgImage> images);

    QSizeF size;                   // the viewBox's width and height; the user space starts at 0,0
    QList<MushafSvgPath> paths;    // document order, never empty
    QList<MushafSvgImage> images;  // document order

    // A background path whose contours cover the page to within 1 % on every side.
    bool isPaper(const MushafSvgPath& path) const;

    // The paths of one role in document order, filtered anew on each traversal.
    class RolePaths;
    RolePaths withRole(MushafLayerRole role) const;
};

// The paths of one role, for range-for. A plain forward walk rather than a ranges view: clang 14
// (the fuzz build's compiler) cannot compile libstdc++ 12's views over a QList.
class MushafSvgDocument::RolePaths
{
public:
    class iterator
    {
    public:
        iterator(const MushafSvgPath* at, const MushafSvgPath* end, MushafLayerRole role)
            : m_at(at), m_end(end), m_role(role)
        {
            skip();
        }
        const MushafSvgPath& operator*() const { return *m_at; }
        iterator& operator++()
        {
            ++m_at;
            skip();
            return *this;
        }
        bool operator==(const iterator& other) const { return m_at == other.m_at; }

    private:
        void skip()
        {
            while (m_at != m_end && m_at->role != m_role)
                ++m_at;
        }
        const MushafSvgPath* m_at;
        const MushafSvgPath* m_end;
        MushafLayerRole m_role;
    };

    RolePaths(const QList<MushafSvgPath>& paths, MushafLayerRole role) : m_paths(paths), m_role(role) {}
    iterator begin() const { return {m_paths.constData(), m_paths.constData() + m_paths.size(), m_role}; }
    iterator end() const
    {
        const MushafSvgPath* last = m_paths.constData() + m_paths.size();
        return {last, last, m_role};
    }

private:
    const QList<MushafSvgPath>& m_paths;
    MushafLayerRole m_role;
};

inline MushafSvgDocument::RolePaths MushafSvgDocument::withRole(MushafLayerRole role) const
{
    return RolePaths(paths, role);
}

// Largest embedded image the reader keeps (decoded bytes); a larger one is left out.
inline constexpr qsizetype kMushafSvgImageMaxBytes = 16 * 1024 * 1024;

// The document, or nothing when the viewBox is missing or unusable, a transform does not
// parse or cannot be baked, or no path has data. A malformed number in a transformed path's
// data throws MushafFormatError.
std::shared_ptr<const MushafSvgDocument> readMushafSvg(QStringView svg);

// The value of `name="..."` in a tag's text, where the name stands at the start or after a
// space; the value as written, up to the next double quote.
std::optional<QStringView> attributeOf(QStringView tag, QStringView name);

// The layer that a fill selects.
MushafLayerRole roleOfFill(std::optional<QStringView> fill);

// The opaque colour that a literal fill resolves to.
std::optional<QRgb> literalColourOf(std::optional<QStringView> fill);

} // namespace sq
