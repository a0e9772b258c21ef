#include "packages/mushaf_share/frame_art.h"

#include "packages/mushaf_share/inflate.h"
#include "packages/vector_stream/vector_stream_compiler.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringList>

namespace sq {

QString sdqFramePartName(SdqFramePart part)
{
    switch (part) {
    case SdqFramePart::outer: return QStringLiteral("outer");
    case SdqFramePart::box: return QStringLiteral("box");
    case SdqFramePart::whole: break;
    }
    return QStringLiteral("whole");
}

QString sdqFrameAsset(bool odd)
{
    return QStringLiteral("%1/frame_%2.svg.br")
        .arg(QLatin1String(kSdqFullPageFolder), odd ? QStringLiteral("odd") : QStringLiteral("even"));
}

QString sdqMarginAsset(int page)
{
    // The page number is padded to three digits: page 7 gives margin/007.svg.br.
    return QStringLiteral("%1/margin/%2.svg.br").arg(QLatin1String(kSdqFullPageFolder)).arg(page, 3, 10, QLatin1Char('0'));
}

std::optional<QString> sdqPrecompiledFrameAsset(bool odd, SdqFramePart part)
{
    if (part == SdqFramePart::whole)
        return std::nullopt;
    return QStringLiteral("%1/frame_%2%3.vec.gz")
        .arg(QLatin1String(kSdqFullPageFolder), odd ? QStringLiteral("odd") : QStringLiteral("even"),
             part == SdqFramePart::box ? QStringLiteral("_box") : QString());
}

MushafRecolourMap SdqFrameInks::colours() const
{
    // Paired with kSdqFrameTokens by position alone, so a token added or moved there needs the
    // same change here and in key().
    const QRgb values[9] = {bg, text, gold, ink, green, sajda, mark, rule, frameInk};
    MushafRecolourMap map;
    for (size_t k = 0; k < kSdqFrameTokens.size(); ++k)
        map.insert(kSdqFrameTokens[k].sentinel, values[k]);
    return map;
}

QString SdqFrameInks::key() const
{
    QStringList parts;
    for (QRgb v : {bg, text, gold, ink, green, sajda, mark, rule, frameInk})
        parts << QString::number(v, 16);
    return parts.join(QLatin1Char('.'));
}

QString resolveSdqFrameTokens(QString svg)
{
    // The fallback may hold no parentheses, so only a var() with no other call inside it matches.
    static const QRegularExpression innermost(QStringLiteral("var\\(--mushaf-([a-z-]+),([^()]*)\\)"));
    // Each pass resolves the innermost level and the next sees its parent:
    // var(--mushaf-x,var(--mushaf-gold,#B8912F)) becomes var(--mushaf-x,#000203), then #000203. A
    // pass without a match ends the loop.
    for (;;) {
        QString out;
        out.reserve(svg.size());
        qsizetype at = 0;
        bool changed = false;
        for (auto it = innermost.globalMatch(svg); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += QStringView(svg).mid(at, m.capturedStart() - at);
            QString replacement = m.captured(2).trimmed();
            for (const SdqFrameToken& token : kSdqFrameTokens) {
                if (m.capturedView(1) == token.name) {
                    // The alpha byte is masked off to leave six digits: 0xFF000203 gives #000203.
                    replacement = QStringLiteral("#%1").arg(token.sentinel & 0xFFFFFFu, 6, 16, QLatin1Char('0'));
                    break;
                }
            }
            out += replacement;
            at = m.capturedEnd();
            changed = true;
        }
        if (!changed)
            return svg;
        out += QStringView(svg).mid(at);
        svg = std::move(out);
    }
}

// Copies the SVG group by group into the outer part and lifts out the first path whose opening
// point lies inside the box limits. Without such a path, box stays empty and outer holds the whole
// drawing.
SdqFrameSplit splitSdqFrame(const QString& svg)
{
    static const QRegularExpression group(QStringLiteral("<g fill=\"([^\"]+)\">(.*?)</g>"),
                                          QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression path(
        QStringLiteral("<path d=\"M\\s*(-?[0-9.]+)[\\s,]+(-?[0-9.]+)[^\"]*\"\\s*/>"));
    const qsizetype headEnd = svg.indexOf(QLatin1Char('>'));
    const QString head = headEnd < 0 ? svg : svg.left(headEnd + 1);
    SdqFrameSplit split;
    QString outer;
    outer.reserve(svg.size());
    qsizetype at = 0;
    for (auto groups = group.globalMatch(svg); groups.hasNext();) {
        const QRegularExpressionMatch g = groups.next();
        outer += QStringView(svg).mid(at, g.capturedStart() - at);
        at = g.capturedEnd();
        const QString colour = g.captured(1);
        QString content = g.captured(2);
        // Once the box is found, later groups are copied with their paths untouched.
        if (!split.box) {
            for (auto paths = path.globalMatch(content); paths.hasNext();) {
                const QRegularExpressionMatch p = paths.next();
                bool okX = false, okY = false;
                const double x = p.captured(1).toDouble(&okX);
                const double y = p.captured(2).toDouble(&okY);
                if (!okX || !okY || !(x > kSdqBoxLeft && x < kSdqBoxRight && y > kSdqBoxTop && y < kSdqBoxBottom))
                    continue;
                // The box: out of its group, into a document of its own in the group's colour.
                const QString element = p.captured(0);
                // mid(6) drops the leading "<path " so that the fill can be put in front of the
                // path's own attributes. The group's colour has to be written here because the
                // path leaves its group.
                split.box = head + QStringLiteral("<path fill=\"%1\" ").arg(colour) + element.mid(6) + QStringLiteral("</svg>");
                content.remove(p.capturedStart(), p.capturedLength());
                break;
            }
        }
        outer += QStringLiteral("<g fill=\"%1\">").arg(colour) + content + QStringLiteral("</g>");
    }
    outer += QStringView(svg).mid(at);
    split.outer = std::move(outer);
    return split;
}

std::optional<QByteArray> compileSdqFrameLayer(QByteArrayView compressedSvg, SdqFramePart part)
{
    const QByteArray bytes = inflatePageBytes(compressedSvg);
    // Stateless makes a sequence cut off at the end of the data an error instead of keeping it for
    // a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString svg = utf8(bytes);
    if (utf8.hasError())
        throw SdqFrameArtError(QStringLiteral("frame art is not UTF-8"));
    if (part != SdqFramePart::whole) {
        SdqFrameSplit split = splitSdqFrame(svg);
        if (!split.box)
            return std::nullopt;
        svg = part == SdqFramePart::box ? *split.box : split.outer;
    }
    // Tokens are resolved after the split, so the group colour copied into the box's document is
    // resolved too.
    return compileSvgToVectorStream(resolveSdqFrameTokens(std::move(svg)).toUtf8());
}

} // namespace sq
