// An ayah card's ink from a page ink map that may come from a page patch: random contours
// (ranges past the path text, lines and ayahs outside their lists, any bounds) over random
// path text, through the line bounds, the layout, the shape and the drawing of the lines and
// their roundels. Nothing is read past an end; every laid-out line is one the map has.

#include "fuzz/targets/fuzz_support.h"

#include "packages/mushaf_share/card_ink.h"
#include "packages/mushaf_share/svg_document.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

using namespace sq;

namespace {

std::shared_ptr<MushafPageInkMap> cardFuzzMap(sq::fuzz::FuzzInput& in)
{
    auto map = std::make_shared<MushafPageInkMap>();
    map->page = 7;
    map->canvas = QSizeF(in.flag() ? in.real() : 1000, in.flag() ? in.real() : 1500);
    map->linePitch = in.flag() ? in.real() : 0.05;
    const int lines = int(in.whole(0, 16));
    for (int i = 0; i < lines; ++i)
        map->lineCentres << (in.flag() ? in.real() : 0.1 + 0.05 * i);
    const int ayahs = int(in.whole(0, 4));
    for (int a = 1; a <= ayahs; ++a)
        map->ayahKeys << QStringLiteral("9:%1").arg(a);
    const int contours = int(in.whole(0, 24));
    QList<MushafInkContour> list;
    for (int i = 0; i < contours; ++i) {
        MushafInkContour c;
        const double left = in.whole(0, 1000) / 1000.0;
        const double top = in.whole(0, 1000) / 1000.0;
        c.bounds = {left, top, left + in.whole(0, 500) / 1000.0, top + in.whole(0, 100) / 1000.0};
        if (in.flag())
            c.bounds.right = in.real();
        c.kind = MushafInkKind(in.whole(0, 2));
        c.line = int(in.whole(-2, 18));
        c.ayah = int(in.whole(-2, 6));
        c.start = int(in.whole(-4, 400));
        c.end = int(in.whole(-4, 400));
        c.startX = in.whole(0, 1000);
        c.startY = in.whole(0, 1500);
        c.relative = in.flag();
        list << c;
    }
    map->contours = list;
    map->pathData = QString::fromLatin1(in.rest());
    return map;
}

// A page art whose gold and rule layers the roundels are cut from.
std::shared_ptr<const MushafSvgDocument> cardFuzzArt()
{
    static const auto art = readMushafSvg(
        u"<svg viewBox=\"0 0 1000 1500\"><path fill=\"var(--mushaf-gold,#B8912F)\" d=\"M100 100h50v50h-50z\"/>"
        u"<path fill=\"var(--mushaf-text,#101010)\" d=\"M0 0h10v10z\"/></svg>");
    return art;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    sq::fuzz::quietLogs();
    sq::fuzz::FuzzInput in(data, size);
    QList<int> indices;
    const int chosen = int(in.whole(0, 4));
    for (int i = 0; i < chosen; ++i)
        indices << int(in.whole(-2, 6));
    QList<QRectF> markers;
    const int boxes = int(in.whole(0, 3));
    for (int i = 0; i < boxes; ++i)
        markers << QRectF(in.whole(0, 1000) / 1000.0, in.whole(0, 1000) / 1000.0, 0.03, 0.02);
    const bool halo = in.flag();
    const auto map = cardFuzzMap(in);

    const QMap<int, MushafInkRect> lines = cardLineBounds(*map, indices);
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        SQ_FUZZ_CHECK(it.key() >= 0);
    const QRectF area(10, 10, 180, 150);
    const CardInkLayout layout = layoutCardInk(*map, indices, area, 0.92);
    SQ_FUZZ_CHECK(layout.lines.size() <= lines.size());
    for (const CardInkLine& line : layout.lines)
        SQ_FUZZ_CHECK(lines.contains(line.line));
    (void)suggestMushafCardShape(*map, indices);

    MushafCardSubject subject;
    subject.inkMap = map;
    subject.ayahIndices = indices;
    subject.markerBoxes = markers;
    subject.artwork = cardFuzzArt();
    if (subject.isSet())
        return 0;
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintCardAyah(painter, area, subject, MushafCardOptions(),
                  {Qt::black, Qt::darkYellow, halo ? std::optional<QColor>(Qt::white) : std::nullopt});
    return 0;
}
