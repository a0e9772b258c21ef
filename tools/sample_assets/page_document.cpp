/*
 * Turns a typeset page into an SVG document and computes where each item lands in it. Both pageSvg
 * and documentOrder walk the same list of groups and, within a group, the page's items in their
 * own order, so the path and contour indexes of one hold for the other only while the two loops
 * match. The starts gathered from the text group are hashed into a fingerprint, which changes when
 * a contour is added, moved or reordered.
 */
#include "tools/sample_assets/page_document.h"

#include "tools/sample_assets/output_folder.h"

namespace sq::sample_assets {
namespace {

// The groups of a page after its paper, in drawing order.
constexpr Layer kGroups[] = {Layer::Gold, Layer::Green, Layer::Ornament, Layer::Text};

Layer groupOf(Layer layer)
{
    // Marks and sajda signs are drawn among the text in item order, so their contours are numbered
    // together with the letters.
    return (layer == Layer::Mark || layer == Layer::Sajda) ? Layer::Text : layer;
}

void appendStarts(const MushafLayout& layout, const PrintedItem& item, QList<IntPoint>& starts)
{
    auto add = [&](const Outline& outline, IntPoint origin) {
        // Glyph outlines are shared by all placements at a scale, so the origin is added here to
        // get page coordinates.
        for (const Contour& c : outline.contours)
            starts.append({c.start.x + origin.x, c.start.y + origin.y});
    };
    if (item.kind == ItemKind::Ornament) {
        add(item.shape, {0, 0});
        return;
    }
    for (const GlyphPlacement& g : item.glyphs)
        add(layout.outline(item.scale, g.glyph), g.origin);
}

void appendItemData(QByteArray& data, const MushafLayout& layout, const PrintedItem& item)
{
    if (item.kind == ItemKind::Ornament) {
        appendOutline(data, item.shape, {0, 0}, nullptr, nullptr);
        return;
    }
    for (const GlyphPlacement& g : item.glyphs)
        appendOutline(data, layout.outline(item.scale, g.glyph), g.origin, nullptr, nullptr);
}

void feed(quint32& hash, qint32 value)
{
    // Unsigned, so that negative coordinates split into well-defined bytes: -1 feeds FF four
    // times, and 2 feeds 02 00 00 00.
    const quint32 bits = quint32(value);
    for (int i = 0; i < 4; ++i) {
        hash ^= (bits >> (8 * i)) & 0xFF;
        hash *= 0x01000193u;
    }
}

} // namespace

QByteArray fillOf(Layer layer)
{
    switch (layer) {
    case Layer::Background:
        return "var(--mushaf-bg,#FBF6E9)";
    case Layer::Gold:
        return "var(--mushaf-gold,#B8912F)";
    case Layer::Green:
        return "var(--mushaf-green,#5A964D)";
    case Layer::Ornament:
        return "var(--mushaf-ink,var(--mushaf-text,#101010))";
    case Layer::Text:
        return "var(--mushaf-text,#101010)";
    case Layer::Mark:
        // The nested fallback lets marks follow the text colour when a palette sets no colour of
        // their own.
        return "var(--mushaf-mark,var(--mushaf-text,#101010))";
    case Layer::Sajda:
        return "var(--mushaf-sajda,var(--mushaf-text,#101010))";
    }
    return {};
}

quint32 inkFingerprint(const QList<IntPoint>& starts)
{
    quint32 hash = 0x811C9DC5u;
    feed(hash, qint32(starts.size()));
    for (const IntPoint& p : starts) {
        feed(hash, p.x);
        feed(hash, p.y);
    }
    return hash;
}

PageDocumentOrder documentOrder(const MushafLayout& layout, const PageLayout& page)
{
    PageDocumentOrder order;
    order.placements.resize(page.items.size());
    int path = 1; // the paper comes first
    QList<IntPoint> starts;
    for (Layer group : kGroups) {
        for (int i = 0; i < page.items.size(); ++i) {
            const PrintedItem& item = page.items[i];
            if (groupOf(item.layer) != group)
                continue;
            order.items.append(i);
            ItemPlacement& placement = order.placements[i];
            // Takes a number even when the item has no contours, because pageSvg writes a path
            // element for it all the same.
            placement.path = path++;
            if (group == Layer::Text) {
                // The range is half open: if the first text item has 5 contours and the second 3,
                // they get 0 to 5 and 5 to 8.
                placement.firstContour = order.textContours;
                appendStarts(layout, item, starts);
                order.textContours = int(starts.size());
                placement.endContour = order.textContours;
            }
        }
    }
    order.inkFingerprint = inkFingerprint(starts);
    return order;
}

QByteArray pageSvg(const MushafLayout& layout, const PageLayout& page)
{
    QByteArray svg;
    svg.reserve(512 * 1024);
    const QByteArray w = QByteArray::number(page.width);
    const QByteArray h = QByteArray::number(page.height);
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + w +
           ' ' + h + "\" width=\"" + w + "\" height=\"" + h + "\">\n";
    // This is path 0, which is why documentOrder starts counting items at 1.
    svg += "<g fill=\"" + fillOf(Layer::Background) + "\"><path d=\"M0 0H" + w + 'V' + h + "H0Z\"/></g>\n";
    for (Layer group : kGroups) {
        bool open = false;
        for (const PrintedItem& item : page.items) {
            if (groupOf(item.layer) != group)
                continue;
            // Opened at the first matching item, so a layer without items leaves no empty group.
            if (!open) {
                // Under the nonzero rule a ring keeps its hole because its inner contour runs the
                // opposite way to the outer one.
                svg += "<g fill=\"" + fillOf(group) + "\" fill-rule=\"nonzero\">\n";
                open = true;
            }
            svg += "<path ";
            // A mark or sajda path inside the text group overrides the fill it would inherit.
            if (item.layer != group)
                svg += "fill=\"" + fillOf(item.layer) + "\" ";
            svg += "d=\"";
            appendItemData(svg, layout, item);
            svg += "\"/>\n";
        }
        if (open)
            svg += "</g>\n";
    }
    svg += "</svg>\n";
    return svg;
}

QByteArray pageSvgz(const MushafLayout& layout, const PageLayout& page)
{
    return gzip(pageSvg(layout, page), 6);
}

} // namespace sq::sample_assets
