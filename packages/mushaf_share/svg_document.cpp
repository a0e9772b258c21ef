/*
 * Flattens a page's SVG in one forward scan from each '<' to the next '>'. Groups push their fill,
 * fill rule and transform on stacks; a path takes what it does not set itself from them, has its
 * transform baked into its data and its fill turned into a layer role. Images go to a list of
 * their own, tagged with the number of paths kept so far, so the drawing order can be rebuilt.
 * Tags and attributes are views into the caller's text, but the finished document owns its data. A
 * bad viewBox or transform gives up the whole document, an unusable image only itself.
 */
#include "packages/mushaf_share/svg_document.h"

#include "packages/mushaf_share/path_data.h"

#include <algorithm>

namespace sq {

namespace {

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

// The variable that a fill references: "^\s*var\(\s*--([A-Za-z0-9_-]+)".
std::optional<QStringView> varName(QStringView fill)
{
    qsizetype i = 0;
    const qsizetype n = fill.size();
    while (i < n && fill[i].isSpace())
        ++i;
    // Slicing at i is valid even when i equals n; the empty rest then simply fails the test.
    if (!fill.sliced(i).startsWith(u"var("))
        return std::nullopt;
    i += 4;
    while (i < n && fill[i].isSpace())
        ++i;
    if (!fill.sliced(i).startsWith(u"--"))
        return std::nullopt;
    i += 2;
    const qsizetype first = i;
    while (i < n) {
        const char16_t u = fill[i].unicode();
        const bool nameChar = (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') ||
                              u == u'_' || u == u'-';
        if (!nameChar)
            break;
        ++i;
    }
    // "var(--)" has no name and so counts as no variable.
    if (i == first)
        return std::nullopt;
    return fill.sliced(first, i - first);
}

// Takes the text between the first comma and the parenthesis that closes the first open one. In
// "var(--a, var(--b, #fff))" the depth runs 1, 2, 1, 0, so the result is "var(--b, #fff)" with its
// inner parentheses whole.
std::optional<QStringView> fallbackOf(QStringView fill)
{
    const qsizetype open = fill.indexOf(u'(');
    if (open < 0)
        return std::nullopt;
    const qsizetype comma = fill.indexOf(u',', open + 1);
    if (comma < 0)
        return std::nullopt;
    int depth = 0;
    for (qsizetype i = open; i < fill.size(); ++i) {
        if (fill[i] == u'(') {
            ++depth;
        } else if (fill[i] == u')' && --depth == 0) {
            // The comma lies outside the reference, as in "var(--a), x", so there is no fallback.
            if (comma > i)
                return std::nullopt;
            return fill.sliced(comma + 1, i - comma - 1).trimmed();
        }
    }
    return std::nullopt;
}

std::optional<QRgb> hexColour(QStringView text)
{
    text = text.trimmed();
    if (!text.startsWith(u'#'))
        return std::nullopt;
    const QStringView digits = text.sliced(1);
    // Forms with an alpha part, four or eight digits long, are refused here.
    if (digits.size() != 3 && digits.size() != 6)
        return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), isHexDigit))
        return std::nullopt;
    uint value = digits.toUInt(nullptr, 16);
    // For "#1af": 1 × 0x110000, 0xa × 0x1100 and 0xf × 0x11 add up to 0x11AAFF.
    if (digits.size() == 3) // each digit written twice
        value = (value >> 8 & 0xf) * 0x110000 + (value >> 4 & 0xf) * 0x1100 + (value & 0xf) * 0x11;
    return 0xFF000000u | value;
}

std::optional<QSizeF> viewBoxOf(QStringView svg)
{
    static constexpr QStringView marker = u"viewBox=\"";
    // An occurrence with a foreign character or no closing quote is passed over and the search
    // goes on; one with clean characters but unusable numbers ends it with nothing.
    for (qsizetype at = svg.indexOf(marker); at >= 0; at = svg.indexOf(marker, at + 1)) {
        const qsizetype first = at + marker.size();
        qsizetype i = first;
        while (i < svg.size()) {
            const QChar c = svg[i];
            // Commas, plus signs and exponents are not accepted, so "0,0,100,200" does not count
            // as a viewBox value.
            if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'-' || c.isSpace()))
                break;
            ++i;
        }
        if (i == first || i >= svg.size() || svg[i] != u'"')
            continue;
        // The value split on runs of whitespace.
        const QStringView value = svg.sliced(first, i - first);
        QList<QStringView> numbers;
        qsizetype s = 0;
        for (qsizetype k = 0; k <= value.size(); ++k) {
            // k also visits the position past the end, which closes the last number; between two
            // adjacent spaces s equals k and nothing is added.
            if (k == value.size() || value[k].isSpace()) {
                if (k > s)
                    numbers.append(value.sliced(s, k - s));
                s = k + 1;
            }
        }
        if (numbers.size() < 4)
            return std::nullopt;
        // The first two numbers count towards the four but are not parsed.
        const std::optional<double> width = parseMushafDecimal(numbers[2]);
        const std::optional<double> height = parseMushafDecimal(numbers[3]);
        // Written as a negated "greater than" so that a NaN would be refused as well as zero and
        // negatives.
        if (!width || !height || !(*width > 0) || !(*height > 0))
            return std::nullopt;
        return QSizeF(*width, *height);
    }
    return std::nullopt;
}

// A missing or malformed number reads as 0. For x and y that is a position; for width and height
// it makes imageOf drop the image.
double numberAttribute(QStringView tag, QStringView name)
{
    const std::optional<QStringView> value = attributeOf(tag, name);
    if (!value)
        return 0;
    return parseMushafDecimal(*value).value_or(0);
}

std::optional<MushafSvgImage> imageOf(QStringView tag, const MushafAffine& transform, int pathCount)
{
    std::optional<QStringView> href = attributeOf(tag, u"href");
    if (!href)
        href = attributeOf(tag, u"xlink:href");
    if (!href || !href->startsWith(u"data:"))
        return std::nullopt;
    const qsizetype comma = href->indexOf(u',');
    // Only the part before the comma is searched, so the payload cannot pass for the "base64"
    // marker.
    if (comma < 0 || !href->left(comma).contains(u"base64"))
        return std::nullopt;
    const QStringView encoded = href->sliced(comma + 1);
    // Checked before decoding, so an oversized URI costs no allocation of its own size.
    if (encoded.size() / 4 * 3 > kMushafSvgImageMaxBytes)
        return std::nullopt;
    // Decoding is strict: one character outside the alphabet, a line break included, drops the
    // image instead of yielding damaged bytes. Text beyond Latin-1 becomes '?', which fails too.
    auto decoded = QByteArray::fromBase64Encoding(encoded.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    const double x = numberAttribute(tag, u"x");
    const double y = numberAttribute(tag, u"y");
    const double width = numberAttribute(tag, u"width");
    const double height = numberAttribute(tag, u"height");
    if (!(width > 0) || !(height > 0))
        return std::nullopt;
    // The x and y axes are mapped separately, so the box stays upright, but a negative scale swaps
    // its sides. With x 10, width 20 and scale -1 the edges land on -10 and -30, and the min and
    // max below put them back in order.
    const double x1 = transform.mapX(x), y1 = transform.mapY(y);
    const double x2 = transform.mapX(x + width), y2 = transform.mapY(y + height);
    const QRectF rect(QPointF(std::min(x1, x2), std::min(y1, y2)), QPointF(std::max(x1, x2), std::max(y1, y2)));
    return MushafSvgImage{rect, std::move(decoded.decoded), pathCount};
}

// The transform of a group or path: the enclosing one combined with the element's own.
std::optional<MushafAffine> elementTransform(QStringView tag, const MushafAffine& enclosing)
{
    // Without a transform of its own the element keeps the enclosing one; one that does not parse
    // gives nothing, on which readMushafSvg gives up.
    const std::optional<QStringView> own = attributeOf(tag, u"transform");
    if (!own)
        return enclosing;
    const std::optional<MushafAffine> parsed = MushafAffine::parse(*own);
    if (!parsed)
        return std::nullopt;
    return enclosing.combined(*parsed);
}

// Searches from the innermost group outwards. A group that lacks the attribute still holds an
// empty entry, which is skipped, so the nearest group that sets a value wins.
template <typename Stack>
std::optional<QStringView> inherited(const Stack& stack)
{
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (*it)
            return *it;
    return std::nullopt;
}

} // namespace

MushafSvgDocument::MushafSvgDocument(QSizeF size, QList<MushafSvgPath> paths, QList<MushafSvgImage> images)
    : size(size), paths(std::move(paths)), images(std::move(images))
{
}

bool MushafSvgDocument::isPaper(const MushafSvgPath& path) const
{
    if (path.role != MushafLayerRole::background)
        return false;
    const QList<MushafSubpath> contours = splitContours(path.d);
    if (contours.isEmpty())
        return false;
    // The bounds start from the first contour, not from zeros, which would make a small shape in
    // mid-page seem to reach the top left corner.
    double left = contours[0].left, top = contours[0].top, right = contours[0].right, bottom = contours[0].bottom;
    for (const MushafSubpath& c : contours) {
        left = std::min(left, c.left);
        top = std::min(top, c.top);
        right = std::max(right, c.right);
        bottom = std::max(bottom, c.bottom);
    }
    const double w = size.width(), h = size.height();
    // Judged on the joint bounds of all contours. On a 1000 × 1500 page, left may be up to 10 and
    // top up to 15, while right must reach 990 and bottom 1485.
    return left <= w * 0.01 && top <= h * 0.01 && right >= w - w * 0.01 && bottom >= h - h * 0.01;
}

std::optional<QStringView> attributeOf(QStringView tag, QStringView name)
{
    const qsizetype needed = name.size() + 2;
    for (qsizetype at = tag.indexOf(name); at >= 0; at = tag.indexOf(name, at + 1)) {
        // Without this test a search for "d" would stop inside "id", and one for "href" inside
        // "xlink:href".
        if (at > 0 && tag[at - 1] != u' ')
            continue;
        const qsizetype after = at + name.size();
        // The length is checked first so that both indexes stay inside the tag. The '=' test keeps
        // "fill" from matching "fill-rule".
        if (tag.size() - at < needed || tag[after] != u'=' || tag[after + 1] != u'"')
            continue;
        const qsizetype first = after + 2;
        const qsizetype close = tag.indexOf(u'"', first);
        if (close < 0)
            return std::nullopt;
        return tag.sliced(first, close - first);
    }
    return std::nullopt;
}

// No fill, or one that is neither a variable nor a hex colour, falls to text; a hex colour is
// literal; a known variable gives its layer. For any other variable the fallback decides, by
// recursion on an ever shorter piece of the same text.
MushafLayerRole roleOfFill(std::optional<QStringView> fill)
{
    if (!fill)
        return MushafLayerRole::text;
    const std::optional<QStringView> name = varName(*fill);
    if (!name)
        return hexColour(*fill) ? MushafLayerRole::literal : MushafLayerRole::text;
    static const std::pair<QStringView, MushafLayerRole> known[] = {
        {u"mushaf-bg", MushafLayerRole::background}, {u"mushaf-gold", MushafLayerRole::gold},
        {u"mushaf-ink", MushafLayerRole::ornament},  {u"mushaf-green", MushafLayerRole::green},
        {u"mushaf-text", MushafLayerRole::text},     {u"mushaf-rule", MushafLayerRole::rule},
        {u"mushaf-tint", MushafLayerRole::tint},     {u"mushaf-mark", MushafLayerRole::mark},
    };
    for (const auto& [n, role] : known)
        if (*name == n)
            return role;
    const std::optional<QStringView> fallback = fallbackOf(*fill);
    const bool fallbackIsVariable = fallback && varName(*fallback);
    if (*name == u"mushaf-sajda") {
        // The sajda variable follows a fallback variable other than the text one:
        // "var(--mushaf-sajda, var(--mushaf-gold))" becomes gold. With a plain colour, the text
        // variable or no fallback it stays sajda, and so it does when the chain ends in a literal.
        if (fallbackIsVariable && !fallback->contains(u"--mushaf-text")) {
            const MushafLayerRole role = roleOfFill(fallback);
            return role == MushafLayerRole::literal ? MushafLayerRole::sajda : role;
        }
        return MushafLayerRole::sajda;
    }
    // "var(--x, var(--mushaf-rule))" becomes rule, and "var(--x, #123456)" literal.
    return fallbackIsVariable ? roleOfFill(fallback) : MushafLayerRole::literal;
}

// Follows nested fallbacks to the innermost one and reads that as hex. The result can be empty
// even for a literal role: "var(--x)" names an unknown variable and offers no colour.
std::optional<QRgb> literalColourOf(std::optional<QStringView> fill)
{
    if (!fill)
        return std::nullopt;
    if (!varName(*fill))
        return hexColour(*fill);
    const std::optional<QStringView> fallback = fallbackOf(*fill);
    if (!fallback)
        return std::nullopt;
    if (varName(*fallback))
        return literalColourOf(fallback);
    return hexColour(*fallback);
}

std::shared_ptr<const MushafSvgDocument> readMushafSvg(QStringView svg)
{
    const std::optional<QSizeF> size = viewBoxOf(svg);
    if (!size)
        return nullptr;
    QList<std::optional<QStringView>> fills;
    QList<std::optional<QStringView>> fillRules;
    // Starts with the identity at the bottom, so it holds one entry more than the two fill stacks
    // and last() is valid outside any group. The three must be pushed and popped together.
    QList<MushafAffine> transforms{MushafAffine{}};
    QList<MushafSvgPath> paths;
    QList<MushafSvgImage> images;

    qsizetype position = 0;
    while (true) {
        const qsizetype open = svg.indexOf(u'<', position);
        if (open < 0)
            break;
        const qsizetype close = svg.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        const QStringView tag = svg.sliced(open + 1, close - open - 1);
        position = close + 1;

        if (tag.startsWith(u"/g")) {
            // A closing tag without an open group is ignored, which protects the identity at the
            // bottom of the transforms.
            if (!fills.isEmpty()) {
                fills.removeLast();
                fillRules.removeLast();
                transforms.removeLast();
            }
        } else if (tag == u"g" || tag.startsWith(u"g ")) {
            const std::optional<MushafAffine> transform = elementTransform(tag, transforms.last());
            if (!transform)
                return nullptr;
            // A self-closing group has no closing tag to pop it, so pushing it would leak its
            // values into what follows.
            if (!tag.endsWith(u'/')) {
                fills.append(attributeOf(tag, u"fill"));
                fillRules.append(attributeOf(tag, u"fill-rule"));
                transforms.append(*transform);
            }
        } else if (tag.startsWith(u"path")) {
            const std::optional<MushafAffine> transform = elementTransform(tag, transforms.last());
            if (!transform)
                return nullptr;
            const std::optional<QStringView> d = attributeOf(tag, u"d");
            // A path without data is dropped and does not count towards an image's position,
            // though its transform has already had to parse.
            if (!d || d->isEmpty())
                continue;
            QString data;
            // Under the identity the data is copied as written, so its numbers are neither parsed
            // nor rewritten.
            if (transform->isIdentity()) {
                data = d->toString();
            } else {
                std::optional<QString> baked = bakeAffine(*d, *transform);
                if (!baked)
                    return nullptr;
                data = std::move(*baked);
            }
            std::optional<QStringView> fill = attributeOf(tag, u"fill");
            // The path's own attribute takes precedence; the groups are asked only when it is
            // absent.
            if (!fill)
                fill = inherited(fills);
            std::optional<QStringView> fillRule = attributeOf(tag, u"fill-rule");
            if (!fillRule)
                fillRule = inherited(fillRules);
            MushafSvgPath path;
            path.role = roleOfFill(fill);
            if (path.role == MushafLayerRole::literal)
                path.literal = literalColourOf(fill);
            path.d = std::move(data);
            // Without any rule the path is even-odd, although SVG's own default is nonzero.
            path.evenOdd = !(fillRule && *fillRule == u"nonzero");
            path.relayered = attributeOf(tag, u"data-relayered").has_value();
            paths.append(std::move(path));
        } else if (tag.startsWith(u"image")) {
            // After three kept paths an image gets beforePath 3 and is drawn ahead of paths[3].
            if (std::optional<MushafSvgImage> image = imageOf(tag, transforms.last(), int(paths.size())))
                images.append(std::move(*image));
        }
    }
    // Upholds the document's promise that its path list is never empty.
    if (paths.isEmpty())
        return nullptr;
    return std::make_shared<const MushafSvgDocument>(*size, std::move(paths), std::move(images));
}

} // namespace sq
