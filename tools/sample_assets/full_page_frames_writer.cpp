// The full-page frame art: frame_odd.svg.br and frame_even.svg.br (5220 × 7291 canvas, bare
// fill groups of paths in the art's colour tokens), their outer and box parts precompiled by
// the reader's own split and compiler (frame_odd.vec.gz, frame_odd_box.vec.gz, ...), and the
// margin art of pages 3..602 (margin/NNN.svg.br) with a rosette at each of the page's
// medallions. The odd frame is bound on its left: nothing comes within 60 units of x = 0, its
// fore-edge half (x ≥ 2121.5) is complete, so that a single page can mirror it; the even
// frame is its mirror image. The text box is a ring just outside the centred body, the only
// path that starts inside the box window.
#include "tools/sample_assets/full_page_art.h"

#include "core/compression/compression.h"
#include "packages/mushaf_share/frame_art.h"

#include <QtCore/QStringList>

#include <cmath>
#include <numbers>
#include <functional>
#include <stdexcept>

namespace sq::sample_assets {

namespace {

constexpr int kFrameBrotliQuality = 9;
// Bézier handle length of a quarter circle.
constexpr double kCircleHandle = 0.5522847498;

QString number(double v)
{
    return QString::number(v, 'f', 1);
}

// A rectangle from (x0, y0) to (x1, y1), clockwise (for a ring, the inner one goes the other
// way, so that the non-zero rule leaves it open).
QString rectangle(double x0, double y0, double x1, double y1, bool clockwise = true)
{
    if (clockwise)
        return QStringLiteral("M%1 %2L%3 %2L%3 %4L%1 %4Z").arg(number(x0), number(y0), number(x1), number(y1));
    return QStringLiteral("M%1 %2L%1 %4L%3 %4L%3 %2Z").arg(number(x0), number(y0), number(x1), number(y1));
}

QString ring(double x0, double y0, double x1, double y1, double width)
{
    return rectangle(x0, y0, x1, y1) + rectangle(x0 + width, y0 + width, x1 - width, y1 - width, false);
}

QString circle(double cx, double cy, double r)
{
    const double k = r * kCircleHandle;
    return QStringLiteral("M%1 %2C%1 %3 %4 %5 %6 %5C%7 %5 %8 %3 %8 %2C%8 %9 %7 %10 %6 %10C%4 %10 %1 %9 %1 %2Z")
        .arg(number(cx + r), number(cy), number(cy + k), number(cx + k), number(cy + r), number(cx), number(cx - k),
             number(cx - r), number(cy - k))
        .arg(number(cy - r));
}

struct FillGroup
{
    QString fill; // a colour token expression
    QStringList paths;
};

QString svgOf(const QList<FillGroup>& groups)
{
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 5220 7291\" "
                                 "width=\"5220\" height=\"7291\">");
    for (const FillGroup& g : groups) {
        if (g.paths.isEmpty())
            continue;
        svg += QStringLiteral("<g fill=\"%1\">").arg(g.fill);
        for (const QString& d : g.paths)
            svg += QStringLiteral("<path d=\"%1\"/>").arg(d);
        svg += QStringLiteral("</g>");
    }
    return svg + QStringLiteral("</svg>");
}

// The odd frame in canvas units, x mapped through `x` (the identity for the odd frame, its
// mirror for the even one).
QString frameSvg(const std::function<double(double)>& x)
{
    const auto mirrored = [&](double x0, double x1) { return std::pair(std::min(x(x0), x(x1)), std::max(x(x0), x(x1))); };
    const auto box = [&](double x0, double y0, double x1, double y1, double width) {
        const auto [a, b] = mirrored(x0, x1);
        return ring(a, y0, b, y1, width);
    };
    QList<FillGroup> groups;
    // The text box: a ring just outside the centred body (658..4562 × 893.5..6397.5).
    groups.append({QStringLiteral("var(--mushaf-frame-ink,#4E683E)"),
                   {box(kBodyLeft - 38, kBodyTop - 34, kBodyLeft + kPageWidth + 38, kBodyTop + kPageHeight + 34, 16)}});
    // The outer band and its inner rule, from 90 units off the spine to 120 off the fore edge.
    groups.append({QStringLiteral("var(--mushaf-gold,#B8912F)"), {box(90, 140, 5100, 7151, 46)}});
    groups.append({QStringLiteral("var(--mushaf-rule,#101010)"), {box(260, 320, 4930, 6971, 8)}});
    // Corner pieces of the fore edge, and a paper cut in each.
    QStringList corners, cuts, dots, marks;
    for (double y : {180.0, 6990.0}) {
        const auto [a, b] = mirrored(4960, 5060);
        corners << rectangle(a, y, b, y + 120);
        cuts << circle(x(5010), y + 60, 22);
    }
    groups.append({QStringLiteral("var(--mushaf-green,#5A964D)"), corners});
    groups.append({QStringLiteral("var(--mushaf-bg,#FBF6E9)"), cuts});
    // Beads down the fore edge (the ornament ink) and their centres (a nested token).
    for (double y = 700; y < 6700; y += 500) {
        dots << circle(x(5010), y, 28);
        marks << circle(x(5010), y, 9);
    }
    groups.append({QStringLiteral("var(--mushaf-ink,var(--mushaf-text,#101010))"), dots});
    groups.append({QStringLiteral("var(--mushaf-mark,var(--mushaf-text,#101010))"), marks});
    // Head and foot pieces across the page, outside the box window.
    groups.append({QStringLiteral("var(--mushaf-text,#101010)"),
                   {circle(x(2610), 230, 36), circle(x(2610), 7061, 36)}});
    groups.append({QStringLiteral("var(--mushaf-sajda,#4E683E)"),
                   {circle(x(1800), 230, 18), circle(x(3420), 230, 18)}});
    // A token the reader does not know takes its fallback.
    groups.append({QStringLiteral("var(--mushaf-shade, #C9B98F )"), {box(120, 170, 5070, 7121, 4)}});
    return svgOf(groups);
}

QString rosette(QPointF centre, double r)
{
    QStringList petals;
    for (int k = 0; k < 8; ++k) {
        const double a = k * std::numbers::pi / 4;
        petals << circle(centre.x() + std::cos(a) * r * 0.6, centre.y() + std::sin(a) * r * 0.6, r * 0.38);
    }
    return petals.join(QString());
}

QString marginSvg(const QList<SampleMedallion>& medallions)
{
    QStringList gold, green, paper;
    for (const SampleMedallion& m : medallions) {
        const double r = m.bounds.width() / 2 - 4;
        gold << rosette(m.bounds.center(), r);
        green << circle(m.bounds.center().x(), m.bounds.center().y(), r * 0.42);
        paper << circle(m.bounds.center().x(), m.bounds.center().y(), r * (m.sajda ? 0.12 : 0.22));
    }
    return svgOf({{QStringLiteral("var(--mushaf-gold,#B8912F)"), gold},
                  {QStringLiteral("var(--mushaf-green,#5A964D)"), green},
                  {QStringLiteral("var(--mushaf-bg,#FBF6E9)"), paper}});
}

} // namespace

QByteArray frameArtSvg(bool odd)
{
    if (odd)
        return frameSvg([](double x) { return x; }).toUtf8();
    return frameSvg([](double x) { return kFrameCanvasWidth - x; }).toUtf8();
}

QByteArray marginArtSvg(const AssetBuild& build, int page)
{
    return marginSvg(pageMedallions(build, page)).toUtf8();
}

void writeFullPageFrames(AssetBuild& build, const OutputFolder& out)
{
    for (bool odd : {true, false}) {
        const QByteArray compressed = brotliCompress(frameArtSvg(odd), kFrameBrotliQuality);
        out.write(sdqFrameAsset(odd), compressed);
        for (SdqFramePart part : {SdqFramePart::outer, SdqFramePart::box}) {
            const std::optional<QByteArray> stream = compileSdqFrameLayer(compressed, part);
            if (!stream)
                throw std::runtime_error("full-page frame: the frame has no text box to split off");
            out.write(*sdqPrecompiledFrameAsset(odd, part), gzip(*stream));
        }
    }
    for (const PageLayout& layout : build.layout.pages) {
        if (layout.number >= 3)
            out.write(sdqMarginAsset(layout.number), brotliCompress(marginArtSvg(build, layout.number), kFrameBrotliQuality));
    }
}

} // namespace sq::sample_assets
