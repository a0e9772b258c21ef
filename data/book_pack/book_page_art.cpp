/*
 * Turns a compressed SVG page into a drawing stream plus a list of raster images. compileBookPage
 * unpacks the page, takes its size from the viewBox, cuts out each image element, and replaces the
 * theme's colour tokens in what is left before compiling it. The size is settled first because
 * images without their own width or height take the page's.
 */
#include "data/book_pack/book_page_art.h"

#include "core/compression/compression.h"
#include "packages/vector_stream/vector_stream_compiler.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QString>

namespace sq {

namespace {

constexpr qint64 kMaxPageBytes = 64ll * 1024 * 1024;
constexpr double kDefaultWidth = 481.89;
constexpr double kDefaultHeight = 680.315;

// The name must follow white space, so asking for "width" does not pick up "stroke-width". A value
// with a unit, such as "10px" or "100%", does not match and gives the fallback.
double attribute(const QString& element, const char* name, double fallback)
{
    const QRegularExpression re(QStringLiteral("\\s%1=\"([0-9.\\-]+)\"").arg(QLatin1String(name)));
    const QRegularExpressionMatch m = re.match(element);
    if (!m.hasMatch())
        return fallback;
    bool ok = false;
    const double v = m.captured(1).toDouble(&ok);
    return ok ? v : fallback;
}

} // namespace

// For "0 0 481.89 680.315" the last two numbers are the size; the origin is matched but ignored. A
// width or height of zero gives the default, so callers get a positive size.
QSizeF bookPageSize(const QString& svg)
{
    static const QRegularExpression viewBox(QStringLiteral(
        R"(viewBox="\s*[-0-9.]+[\s,]+[-0-9.]+[\s,]+([0-9.]+)[\s,]+([0-9.]+)\s*")"));
    const QRegularExpressionMatch m = viewBox.match(svg);
    if (m.hasMatch()) {
        bool w = false, h = false;
        const double width = m.captured(1).toDouble(&w);
        const double height = m.captured(2).toDouble(&h);
        if (w && h && width > 0 && height > 0)
            return {width, height};
    }
    return {kDefaultWidth, kDefaultHeight};
}

// Replaces "var(--mushaf-gold, #c90)" with "#0001b3", the opaque colour of kGold. Names other than
// bg, gold and tint become ink. These strings must stay equal to the constants in book_sentinels,
// or views will not find the colours to swap.
QString withBookSentinels(const QString& svg)
{
    static const QRegularExpression token(QStringLiteral(R"(var\(--mushaf-([a-z-]+)(?:,[^()]*)?\))"));
    QString out;
    out.reserve(svg.size());
    qsizetype at = 0;
    for (const QRegularExpressionMatch& m : token.globalMatch(svg)) {
        out += QStringView(svg).sliced(at, m.capturedStart() - at);
        const QStringView name = m.capturedView(1);
        out += name == u"bg" ? u"#0001b1" : name == u"gold" ? u"#0001b3" : name == u"tint" ? u"#0001b4" : u"#0001b2";
        at = m.capturedEnd();
    }
    out += QStringView(svg).sliced(at);
    return out;
}

BookPageArt compileBookPage(QByteArrayView pageFile)
{
    QString svg = QString::fromUtf8(unbrotli(pageFile, kMaxPageBytes));
    BookPageArt art;
    art.size = bookPageSize(svg);

    static const QRegularExpression imageElement(QStringLiteral(R"(<image\b[^>]*?/>|<image\b[^>]*?>.*?</image>)"),
                                                 QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression dataHref(QStringLiteral(R"re(href="data:image/[a-z+]+;base64,([^"]*)")re"));
    static const QRegularExpression blanks(QStringLiteral(R"(\s+)"));
    QString kept;
    qsizetype at = 0;
    // Copies the text between image elements into kept, so the elements vanish from the drawing
    // whether or not their data is used.
    for (const QRegularExpressionMatch& m : imageElement.globalMatch(svg)) {
        kept += QStringView(svg).sliced(at, m.capturedStart() - at);
        at = m.capturedEnd();
        const QString element = m.captured(0);
        const QRegularExpressionMatch href = dataHref.match(element);
        if (!href.hasMatch())
            continue; // a link to an outside file: never fetched, never drawn
        QString data = href.captured(1);
        // Base64 in an SVG is often wrapped over lines, and the strict decoding below would stop
        // at the first blank.
        data.remove(blanks);
        auto decoded = QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            throw BookPageError(QStringLiteral("image data that is not base64"));
        const double x = attribute(element, "x", 0), y = attribute(element, "y", 0);
        const double w = attribute(element, "width", art.size.width()), h = attribute(element, "height", art.size.height());
        art.images.append({QRectF(x, y, w, h), *decoded});
    }
    kept += QStringView(svg).sliced(at);
    art.picture = compileSvgToVectorStream(withBookSentinels(kept).toUtf8());
    return art;
}

} // namespace sq
