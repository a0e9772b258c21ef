// sdq_print_labels.json.gz (surah names, hizb names, digits, the hizb of each page) and
// sdq_catchwords.json.gz (the catchword at the foot of each page), as outlines in the labels'
// path language: absolute M, L, C and Z, y down, the baseline at y = 0.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/surah_names.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <cmath>

namespace sq::sample_assets {
namespace {

using namespace Qt::Literals::StringLiterals;

// Label units per unit of glyph size: views scale labels by size / 188.
constexpr double kLabelSize = 188;

QByteArray labelNumber(double v)
{
    const double r = std::round(v * 10) / 10;
    return QByteArray::number(r == 0 ? 0.0 : r, 'f', r == std::round(r) ? 0 : 1);
}

void appendPoint(QByteArray& d, QPointF p)
{
    d += labelNumber(p.x());
    d += ' ';
    d += labelNumber(p.y());
}

QJsonObject labelOf(GlyphShaper& shaper, const QString& text)
{
    const ShapedRun& run = shaper.shape(text);
    const double scale = kLabelSize / shaper.unitsPerEm();
    QPainterPath path;
    for (const ShapedGlyph& g : run.glyphs) {
        QPainterPath glyph = shaper.glyphPath(g.glyph);
        glyph.translate(g.position);
        path.addPath(glyph);
    }
    path = QTransform::fromScale(scale, scale).map(path);
    QByteArray d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            if (i > 0)
                d += 'Z';
            d += 'M';
            appendPoint(d, e);
        } else if (e.isLineTo()) {
            d += 'L';
            appendPoint(d, e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            d += 'C';
            appendPoint(d, e);
            d += ' ';
            appendPoint(d, path.elementAt(i + 1));
            d += ' ';
            appendPoint(d, path.elementAt(i + 2));
            i += 2;
        }
    }
    if (!d.isEmpty())
        d += 'Z';
    const QRectF b = path.boundingRect();
    auto round1 = [](double v) { return std::round(v * 10) / 10; };
    return QJsonObject{{u"b"_s, QJsonArray{round1(b.x()), round1(b.y()), round1(b.width()), round1(b.height())}},
                       {u"d"_s, QString::fromLatin1(d)}};
}

// The first word printed on a page (its first ayah word, else its first basmala word).
QString firstWordOf(const AssetBuild& build, const PageLayout& page)
{
    for (const PrintedItem& item : page.items) {
        if (item.kind == ItemKind::Word)
            return build.text.ayah(item.surah, item.ayah).words[item.word - 1].text;
    }
    return {};
}

} // namespace

void writePrintLabels(AssetBuild& build, const OutputFolder& out)
{
    GlyphShaper& shaper = *build.shaper;
    QJsonObject surahs;
    for (int s = 1; s <= 114; ++s)
        surahs.insert(QString::number(s), labelOf(shaper, surahTitle(s)));
    QJsonObject hizbs;
    for (int h = 1; h <= 60; ++h)
        hizbs.insert(QString::number(h), labelOf(shaper, u"الحِزْبُ "_s + arabicIndicNumber(h)));
    QJsonObject digits;
    for (int d = 0; d <= 9; ++d)
        digits.insert(QString::number(d), labelOf(shaper, arabicIndicNumber(d)));
    QJsonArray pageHizb;
    for (const PageLayout& page : build.layout.pages) {
        int hizb = 0;
        for (const PrintedItem& item : page.items) {
            if (item.kind == ItemKind::Word) {
                hizb = build.divisions.thumunOf(item.surah, item.ayah).hizb();
                break;
            }
        }
        pageHizb.append(hizb);
    }
    const QJsonObject labels{{u"surahs"_s, surahs}, {u"hizbs"_s, hizbs}, {u"digits"_s, digits},
                             {u"pageHizb"_s, pageHizb}};
    out.write(QString::fromLatin1(kPrintLabelsKey), gzip(QJsonDocument(labels).toJson(QJsonDocument::Compact)));

    // The catchword of a page is the first word of the next one; the last page has none.
    QJsonObject catchwords;
    const QList<PageLayout>& pages = build.layout.pages;
    for (int i = 0; i + 1 < pages.size(); ++i) {
        const QString word = firstWordOf(build, pages[i + 1]);
        if (!word.isEmpty())
            catchwords.insert(QString::number(pages[i].number), labelOf(shaper, word));
    }
    out.write(QString::fromLatin1(kCatchwordsKey),
              gzip(QJsonDocument(QJsonObject{{u"catchwords"_s, catchwords}}).toJson(QJsonDocument::Compact)));
}

} // namespace sq::sample_assets
