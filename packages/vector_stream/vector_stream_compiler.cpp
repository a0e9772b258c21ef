/*
 * Turns SVG text into the binary drawing stream in one forward pass over the XML, writing each
 * drawing command as its element is met. The root element fixes the size and opens the writer, so
 * it has to be handled before anything is drawn. Below it, groups recurse with a copied inherited
 * style, while shapes and images end the descent and write their records. All steps share one XML
 * reader, and each must leave it on the end tag of the element it was given. The result is handed
 * out only when the whole document proved well-formed.
 */
#include "packages/vector_stream/vector_stream_compiler.h"

#include "packages/vector_stream/internal/stream_writer.h"
#include "packages/vector_stream/internal/svg_syntax.h"
#include "packages/vector_stream/vector_stream_decoder.h"

#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtCore/QXmlStreamReader>
#include <QtGui/QImageReader>

#include <cmath>
#include <map>
#include <numbers>

namespace sq {

namespace {

using namespace vector_stream;

struct Paint
{
    // Current stays unresolved until a shape is drawn, so an inherited currentColor takes the
    // colour in force at that shape, and the order of the color and fill attributes does not
    // matter.
    enum class Kind { None, Colour, Current };
    Kind kind = Kind::None;
    QRgb colour = 0;
};

// The inherited drawing state of an element.
struct Style
{
    // With no attributes at all a shape is filled opaque black and has no stroke.
    Paint fill{Paint::Kind::Colour, 0xFF000000u};
    Paint stroke;
    double fillOpacity = 1;
    double strokeOpacity = 1;
    double opacity = 1; // the product of the element's and its groups' opacities
    double strokeWidth = 1;
    Qt::FillRule fillRule = Qt::WindingFill;
    VectorPaint::Cap cap = VectorPaint::Cap::Flat;
    VectorPaint::Join join = VectorPaint::Join::Miter;
    double miterLimit = 4;
    QRgb colour = 0xFF000000u; // what currentColor stands for
    // Inherited like the rest, so a child can turn itself visible again inside a hidden group;
    // that is why only shapes and images test it and groups are still walked.
    bool visible = true;
    QTransform transform;
};

// Reads a fill or stroke value. An empty optional means the value is unusable and the caller keeps
// the inherited paint, while a default Paint means that nothing is painted. The depth limit bounds
// the recursion through nested fallbacks.
std::optional<Paint> parsePaint(QStringView text, int depth = 0)
{
    text = text.trimmed();
    if (text.isEmpty() || depth > 8)
        return std::nullopt;
    if (text == u"none" || text == u"transparent")
        return Paint{};
    if (text == u"currentColor")
        return Paint{Paint::Kind::Current, 0};
    if (text.startsWith(u"var(") || text.startsWith(u"url(")) {
        // An undefined custom property takes its fallback; a paint server that is not drawn
        // here takes the colour written after it, or none.
        const bool isVar = text.startsWith(u"var(");
        // Finds the matching bracket and the first comma directly inside it, starting at index 3,
        // the opening bracket of both prefixes. In "var(--a, rgb(1,2,3))" the comma at 7 is taken,
        // those inside rgb sit at level 2 and are passed over, and the closing bracket is at 19,
        // so the fallback is " rgb(1,2,3)".
        int level = 0;
        qsizetype comma = -1, close = -1;
        for (qsizetype i = 3; i < text.size(); ++i) {
            if (text[i] == u'(')
                ++level;
            else if (text[i] == u')' && --level == 0) {
                close = i;
                break;
            } else if (text[i] == u',' && level == 1 && comma < 0)
                comma = i;
        }
        if (close < 0)
            return std::nullopt;
        if (isVar)
            return comma < 0 ? std::nullopt : parsePaint(text.sliced(comma + 1, close - comma - 1), depth + 1);
        // "url(#g) red" gives red, and "url(#g)" alone paints nothing.
        const QStringView after = text.sliced(close + 1).trimmed();
        if (after.isEmpty())
            return Paint{};
        return parsePaint(after, depth + 1);
    }
    if (const std::optional<QRgb> c = parseSvgColour(text))
        return Paint{Paint::Kind::Colour, *c};
    return std::nullopt;
}

// An absent attribute comes back as an empty view, so callers treat missing and empty alike.
QStringView attr(const QXmlStreamAttributes& a, const char* name)
{
    return a.value(QLatin1StringView(name));
}

// Scales the colour's own alpha and leaves its RGB as it is, not premultiplied. Alpha 255 at
// opacity 0.5 rounds to 128; alpha 128 at 0.5 gives 64.
QRgb withOpacity(QRgb colour, double opacity)
{
    const int alpha = int(std::lround(qAlpha(colour) * std::clamp(opacity, 0.0, 1.0)));
    return (colour & 0x00FFFFFFu) | (quint32(alpha) << 24);
}

// Holds the state of one compilation; run() is called once, since it uses up the reader and takes
// the writer's contents.
class Compiler
{
public:
    // The reader wraps the caller's bytes without copying them and the options are kept by
    // reference, so both must outlive this object.
    Compiler(QByteArrayView svg, const VectorCompileOptions& options)
        : m_xml(QByteArray::fromRawData(svg.data(), svg.size())), m_options(options)
    {
    }

    QByteArray run()
    {
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                if (m_xml.name() != u"svg")
                    throw VectorStreamError(QStringLiteral("svg: the root element is not svg"));
                root();
                break;
            }
        }
        // Everything after the root element must still be well-formed.
        while (!m_xml.atEnd())
            m_xml.readNext();
        // Tested before the missing writer, so that input which breaks off before any element
        // reports the XML error and its line. An error after the last drawing also discards the
        // whole stream.
        if (m_xml.hasError())
            throw VectorStreamError(QStringLiteral("svg: %1 at line %2").arg(m_xml.errorString()).arg(m_xml.lineNumber()));
        if (!m_writer)
            throw VectorStreamError(QStringLiteral("svg: no svg element"));
        return m_writer->take();
    }

private:
    void root()
    {
        const QXmlStreamAttributes a = m_xml.attributes();
        QSizeF size;
        QTransform origin;
        // A valid viewBox wins over width and height. "10 20 100 50" gives a size of 100 by 50 and
        // a shift by (-10, -20), so the user point (10, 20) lands on the stream's origin.
        if (const auto box = parseNumberList(attr(a, "viewBox")); box.size() == 4 && box[2] > 0 && box[3] > 0) {
            size = QSizeF(box[2], box[3]);
            origin = QTransform::fromTranslate(-box[0], -box[1]);
        } else {
            const double w = parseSvgLength(attr(a, "width")).value_or(0);
            const double h = parseSvgLength(attr(a, "height")).value_or(0);
            // Written as !(w > 0) so that NaN is refused along with zero and negative sizes.
            if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
                throw VectorStreamError(QStringLiteral("svg: no usable viewBox or size"));
            size = QSizeF(w, h);
        }
        m_writer.emplace(size);
        Style style;
        // Only the starting value: a color attribute on the root or below replaces it.
        style.colour = m_options.currentColour;
        style.transform = origin;
        applyPresentation(a, style, /*root*/ true);
        children(style);
    }

    // Reads the children of the current element up to its end tag.
    void children(const Style& parent)
    {
        // Stops at the parent's end tag, having consumed it. This holds only while element()
        // leaves the reader on the child's own end tag; otherwise the levels would drift apart.
        while (m_xml.readNextStartElement()) {
            if (m_xml.hasError())
                return;
            element(parent);
        }
    }

    void element(const Style& parent)
    {
        // A view into the reader, valid only until it moves on, so the name must be used before
        // any child is read or skipped.
        const QStringView name = m_xml.name();
        static const QStringView groups[] = {u"g", u"a", u"svg", u"switch"};
        static const QStringView shapes[] = {u"path", u"rect", u"circle", u"ellipse", u"line", u"polyline", u"polygon"};
        const bool isGroup = std::find(std::begin(groups), std::end(groups), name) != std::end(groups);
        const bool isShape = std::find(std::begin(shapes), std::end(shapes), name) != std::end(shapes);
        const bool isImage = name == u"image";
        if (!isGroup && !isShape && !isImage) {
            m_xml.skipCurrentElement(); // defs, clip paths, masks, gradients, text, use, metadata
            return;
        }
        const QXmlStreamAttributes a = m_xml.attributes();
        // A copy for each element, so what it sets reaches its descendants but not its siblings.
        Style style = parent;
        if (!applyPresentation(a, style, false)) {
            m_xml.skipCurrentElement();
            return;
        }
        if (name == u"svg") {
            // A nested viewport: its x and y move it; its own viewBox is not scaled.
            style.transform = QTransform::fromTranslate(parseSvgLength(attr(a, "x")).value_or(0),
                                                        parseSvgLength(attr(a, "y")).value_or(0)) * style.transform;
        }
        if (isGroup) {
            // Reading the children already consumes this group's end tag; skipping here as well
            // would swallow what follows the group.
            children(style);
            return;
        }
        if (isImage)
            image(a, style);
        else
            shape(name, a, style);
        m_xml.skipCurrentElement();
    }

    // Applies an element's presentation attributes and style declarations; false when the
    // element is not displayed at all.
    bool applyPresentation(const QXmlStreamAttributes& a, Style& style, bool root)
    {
        // Opacity does not inherit; a group's opacity is folded into the paints below it.
        std::optional<double> opacity;
        // Serves attributes and style declarations alike. Unknown properties are ignored, and a
        // value that does not parse leaves the inherited one in place.
        auto apply = [&](QStringView property, QStringView value) {
            value = value.trimmed();
            if (property == u"fill") {
                if (auto p = parsePaint(value))
                    style.fill = *p;
            } else if (property == u"stroke") {
                if (auto p = parsePaint(value))
                    style.stroke = *p;
            } else if (property == u"fill-opacity") {
                if (auto v = parseSvgOpacity(value))
                    style.fillOpacity = *v;
            } else if (property == u"stroke-opacity") {
                if (auto v = parseSvgOpacity(value))
                    style.strokeOpacity = *v;
            } else if (property == u"opacity") {
                if (auto v = parseSvgOpacity(value))
                    opacity = *v;
            } else if (property == u"fill-rule") {
                if (value == u"evenodd")
                    style.fillRule = Qt::OddEvenFill;
                else if (value == u"nonzero")
                    style.fillRule = Qt::WindingFill;
            } else if (property == u"stroke-width") {
                if (auto v = parseSvgLength(value); v && *v >= 0)
                    style.strokeWidth = *v;
            } else if (property == u"stroke-linecap") {
                if (value == u"butt")
                    style.cap = VectorPaint::Cap::Flat;
                else if (value == u"round")
                    style.cap = VectorPaint::Cap::Round;
                else if (value == u"square")
                    style.cap = VectorPaint::Cap::Square;
            } else if (property == u"stroke-linejoin") {
                if (value == u"miter")
                    style.join = VectorPaint::Join::Miter;
                else if (value == u"round")
                    style.join = VectorPaint::Join::Round;
                else if (value == u"bevel")
                    style.join = VectorPaint::Join::Bevel;
            } else if (property == u"stroke-miterlimit") {
                if (auto v = parseSvgLength(value); v && *v >= 1)
                    style.miterLimit = *v;
            } else if (property == u"color") {
                if (auto c = parseSvgColour(value))
                    style.colour = *c;
            } else if (property == u"display") {
                if (value == u"none")
                    m_hidden = true;
            } else if (property == u"visibility") {
                if (value == u"hidden" || value == u"collapse")
                    style.visible = false;
                else if (value == u"visible")
                    style.visible = true;
            }
        };
        // Cleared for each element, because the lambda reports display:none through this member;
        // it is read back below before any child can overwrite it.
        m_hidden = false;
        for (const QXmlStreamAttribute& attribute : a) {
            if (attribute.namespaceUri().isEmpty())
                apply(attribute.name(), attribute.value());
        }
        // Applied after the attributes, so a declaration overrides the attribute of the same name.
        const QStringView declarations = attr(a, "style");
        for (QStringView declaration : declarations.split(u';', Qt::SkipEmptyParts)) {
            const qsizetype colon = declaration.indexOf(u':');
            if (colon > 0)
                apply(declaration.left(colon).trimmed(), declaration.sliced(colon + 1));
        }
        if (m_hidden)
            return false;
        // Multiplied once, after both sources are read. An attribute of 0.5 overridden by a
        // declaration of 0.4 under a group at 0.5 gives 0.2, not 0.1.
        if (opacity)
            style.opacity *= *opacity;
        if (!root) {
            if (const QStringView t = attr(a, "transform"); !t.isEmpty()) {
                const std::optional<QTransform> local = parseSvgTransform(t);
                // A transform that does not parse leaves the element undrawn, as SVG says.
                if (!local)
                    return false;
                // In Qt's order the left factor acts first: a point goes through the element's own
                // transform, then its ancestors'.
                style.transform = *local * style.transform;
            }
        }
        return true;
    }

    // Builds the outline with its points already mapped by the element's transform, then writes it
    // once and draws it with up to two paints. Degenerate sizes and empty paths return before
    // anything is written.
    void shape(QStringView name, const QXmlStreamAttributes& a, const Style& style)
    {
        if (!style.visible)
            return;
        PathData path;
        const QTransform& t = style.transform;
        auto length = [&](const char* attribute) { return parseSvgLength(attr(a, attribute)).value_or(0); };
        if (name == u"path") {
            appendSvgPathData(attr(a, "d"), t, path);
        } else if (name == u"rect") {
            const double x = length("x"), y = length("y"), w = length("width"), h = length("height");
            std::optional<double> rx = parseSvgLength(attr(a, "rx")), ry = parseSvgLength(attr(a, "ry"));
            if (!(w > 0) || !(h > 0))
                return;
            // A missing radius copies the other before either is limited to half its side. For a
            // 10 by 4 rectangle with only rx = 3, ry becomes 3 and is then cut to 2, while rx
            // stays 3.
            if (!rx)
                rx = ry;
            if (!ry)
                ry = rx;
            appendSvgRect(QRectF(x, y, w, h), std::clamp(rx.value_or(0), 0.0, w / 2), std::clamp(ry.value_or(0), 0.0, h / 2), t, path);
        } else if (name == u"circle") {
            const double r = length("r");
            if (!(r > 0))
                return;
            appendSvgEllipse(QPointF(length("cx"), length("cy")), r, r, t, path);
        } else if (name == u"ellipse") {
            const double rx = length("rx"), ry = length("ry");
            if (!(rx > 0) || !(ry > 0))
                return;
            appendSvgEllipse(QPointF(length("cx"), length("cy")), rx, ry, t, path);
        } else if (name == u"line") {
            path.moveTo(t.map(QPointF(length("x1"), length("y1"))));
            path.lineTo(t.map(QPointF(length("x2"), length("y2"))));
        } else {
            // Reached by polyline and polygon only, as element() admits no other names; a new
            // shape there needs its own branch here. An odd trailing coordinate is dropped.
            const QList<double> points = parseNumberList(attr(a, "points"));
            for (qsizetype i = 0; i + 1 < points.size(); i += 2) {
                const QPointF p = t.map(QPointF(points[i], points[i + 1]));
                if (i == 0)
                    path.moveTo(p);
                else
                    path.lineTo(p);
            }
            if (name == u"polygon" && !path.isEmpty())
                path.close();
        }
        if (path.isEmpty())
            return;
        // A line encloses no area, so the default black fill must not count for it; without a
        // stroke it writes nothing.
        const bool filled = style.fill.kind != Paint::Kind::None && name != u"line";
        const bool stroked = style.stroke.kind != Paint::Kind::None && style.strokeWidth > 0;
        if (!filled && !stroked)
            return;
        // Fill and stroke share this one path record, and the fill is drawn first so that the
        // stroke lies over it.
        const quint32 id = m_writer->path(path, style.fillRule);
        if (filled) {
            VectorPaint p;
            p.colour = withOpacity(style.fill.kind == Paint::Kind::Current ? style.colour : style.fill.colour,
                                   style.fillOpacity * style.opacity);
            m_writer->drawPath(id, paintId(p));
        }
        if (stroked) {
            // For example, scale(2, 8) has determinant 16, so the mean scale is 4 and a stroke of
            // width 3 is written as 12.
            VectorPaint p;
            p.style = VectorPaint::Style::Stroke;
            p.colour = withOpacity(style.stroke.kind == Paint::Kind::Current ? style.colour : style.stroke.colour,
                                   style.strokeOpacity * style.opacity);
            // The points are already in page space, so the width is scaled by the transform's mean scale.
            p.strokeWidth = float(style.strokeWidth * std::sqrt(std::abs(t.determinant())));
            p.cap = style.cap;
            p.join = style.join;
            p.miterLimit = float(style.miterLimit);
            m_writer->drawPath(id, paintId(p));
        }
    }

    // Embeds a base64 data image. Any failed check leaves the image out silently instead of
    // failing the compilation, and nothing is written until all have passed.
    void image(const QXmlStreamAttributes& a, const Style& style)
    {
        if (!style.visible)
            return;
        QStringView href;
        // Compares the local name, so both href and xlink:href match; the last one present wins.
        for (const QXmlStreamAttribute& attribute : a)
            if (attribute.name() == u"href")
                href = attribute.value();
        if (!href.startsWith(u"data:"))
            return; // external images are never fetched
        const qsizetype comma = href.indexOf(u',');
        if (comma < 0 || !href.left(comma).contains(u";base64"))
            return;
        const QStringView encoded = href.sliced(comma + 1);
        // Four base64 characters carry three bytes, so the size is bounded from the text length
        // before any buffer is allocated.
        if (encoded.size() / 4 * 3 > kVectorStreamMaxImageBytes)
            return;
        // Line breaks and spaces are dropped first, because the strict decoding below would fail
        // on them.
        QByteArray latin;
        latin.reserve(encoded.size());
        for (QChar c : encoded)
            if (!c.isSpace())
                latin.append(char(c.unicode() & 0xff));
        auto decoded = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty())
            return;
        auto length = [&](const char* attribute) { return parseSvgLength(attr(a, attribute)).value_or(0); };
        QRectF rect(length("x"), length("y"), length("width"), length("height"));
        if (!(rect.width() > 0) || !(rect.height() > 0))
            return;
        const QStringView aspect = attr(a, "preserveAspectRatio").trimmed();
        if (!aspect.startsWith(u"none")) {
            QBuffer buffer(&decoded.decoded);
            buffer.open(QIODevice::ReadOnly);
            // Asks only for the image's size. If none can be read, the rectangle stays as given
            // and the image fills it.
            const QSize natural = QImageReader(&buffer).size();
            if (natural.width() > 0 && natural.height() > 0) {
                // xMidYMid meet, the default: the whole image, centred.
                const double scale = std::min(rect.width() / natural.width(), rect.height() / natural.height());
                // A 200 by 100 image in a 100 by 100 rectangle gets scale 0.5 and becomes 100 by
                // 50, starting 25 below the rectangle's top.
                const QSizeF fitted(natural.width() * scale, natural.height() * scale);
                rect = QRectF(rect.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
            }
        }
        const quint32 id = m_writer->image(decoded.decoded);
        // Unlike path points, the rectangle stays in the element's own units and the transform
        // travels with it, so rotation and skew reach the pixels.
        m_writer->drawImage(id, rect, style.transform);
    }

    // Returns the id of an equal paint already written, or writes it now. The paint record
    // therefore comes before the draw that names it. Every field that shape() sets is part of the
    // key; one left out would merge paints that differ.
    quint32 paintId(const VectorPaint& paint)
    {
        const auto key = std::make_tuple(int(paint.style), paint.colour, paint.strokeWidth, int(paint.cap), int(paint.join), paint.miterLimit);
        const auto it = m_paints.find(key);
        if (it != m_paints.end())
            return it->second;
        const quint32 id = m_writer->paint(paint);
        m_paints.emplace(key, id);
        return id;
    }

    QXmlStreamReader m_xml;
    const VectorCompileOptions& m_options;
    // Empty until the root has given a usable size, which also tells run() whether an svg element
    // was found.
    std::optional<StreamWriter> m_writer;
    std::map<std::tuple<int, QRgb, float, int, int, float>, quint32> m_paints;
    bool m_hidden = false;
};

} // namespace

// Throws VectorStreamError when the XML is malformed, the root is not svg or no usable size is
// given. The input and options are borrowed only for the duration of the call.
QByteArray compileSvgToVectorStream(QByteArrayView svgUtf8, const VectorCompileOptions& options)
{
    return Compiler(svgUtf8, options).run();
}

} // namespace sq
