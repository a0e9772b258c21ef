#pragma once

// A small writer of synthetic page art for the reflow build's tests: paths of any layer by
// their fill, either fill rule, rectangles, rings with counters and curved glyph-like shapes,
// with the word data (owners, words, cuts, markers) that goes with them, gzip or Brotli.

#include "core/compression/compression.h"
#include "packages/mushaf_reflow/reflow_page.h"
#include "packages/mushaf_share/path_data.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

namespace sq::testing {

class ReflowPageFixture
{
public:
    static constexpr quint16 kSecondary = 0x8000;
    static constexpr quint16 kExcluded = 0xFFFF;

    double width = 3904;
    double height = 5504;
    bool brotli = false;
    bool paper = true; // a full-page background path first

    static QString num(double v) { return QString::number(v, 'g', 15); }

    // One closed rectangle contour.
    static QString rect(double l, double t, double r, double b)
    {
        return QStringLiteral("M%1 %2H%3V%4H%1Z").arg(num(l), num(t), num(r), num(b));
    }
    // The same rectangle drawn the other way round (a counter under the non-zero rule).
    static QString rectReversed(double l, double t, double r, double b)
    {
        return QStringLiteral("M%1 %2V%4H%3V%2Z").arg(num(l), num(t), num(r), num(b));
    }
    // A ring of two square contours around (cx, cy): the outer of half-size `outer`, the
    // counter of half-size `inner`.
    static QString ring(double cx, double cy, double outer, double inner)
    {
        return rect(cx - outer, cy - outer, cx + outer, cy + outer)
            + rectReversed(cx - inner, cy - inner, cx + inner, cy + inner);
    }
    // A curved glyph-like contour: a lens of two cubic arcs from (l, y) to (r, y), `rise`
    // above and `drop` below the line y.
    static QString lens(double l, double r, double y, double rise, double drop)
    {
        const double third = (r - l) / 3;
        return QStringLiteral("M%1 %2C%3 %4 %5 %4 %6 %2C%5 %7 %3 %7 %1 %2Z")
            .arg(num(l), num(y), num(l + third), num(y - rise * 4 / 3), num(r - third), num(r),
                 num(y + drop * 4 / 3));
    }

    // The number of contours (movetos) of path data.
    static int contoursIn(const QString& d) { return int(splitContours(d).size()); }

    // A path of the layer named by its fill variable ("text", "gold", "ink", "bg", "mark",
    // "sajda", "tint", "rule", "green"); an empty name leaves the fill unset (text).
    void path(const QString& layer, const QString& d, bool evenOdd = false)
    {
        QString fill = layer.isEmpty() ? QString() : QStringLiteral(" fill=\"var(--mushaf-%1)\"").arg(layer);
        m_body += QStringLiteral("<path%1 fill-rule=\"%2\" d=\"%3\"/>\n")
                      .arg(fill, evenOdd ? QStringLiteral("evenodd") : QStringLiteral("nonzero"), d);
    }

    // A text-layer path whose every contour gets `owner` in the owner table.
    void text(const QString& d, quint16 owner, const QString& layer = QStringLiteral("text"), bool evenOdd = false)
    {
        path(layer, d, evenOdd);
        for (int i = 0; i < contoursIn(d); ++i)
            owners.append(owner);
    }

    // A printed word; answers its owner entry (1-based index).
    quint16 word(int surah, int ayah, int position)
    {
        words << surah << ayah << position;
        return quint16(words.size() / 3);
    }

    // An ayah-end marker given in page units.
    void marker(int surah, int ayah, double l, double t, double r, double b)
    {
        markers << surah << ayah << l / width << t / height << r / width << b / height;
    }

    // The next text contour's row.
    int nextRow() const { return int(owners.size()); }

    QString svg() const
    {
        QString out = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\">\n")
                          .arg(num(width), num(height));
        if (paper)
            out += QStringLiteral("<path fill=\"var(--mushaf-bg,#FBF6E9)\" d=\"%1\"/>\n").arg(rect(0, 0, width, height));
        return out + m_body + QStringLiteral("</svg>\n");
    }

    QByteArray bytes() const
    {
        const QByteArray plain = svg().toUtf8();
        return brotli ? brotliCompress(plain, 5) : gzipCompress(plain);
    }

    ReflowPageRequest request(int page = 3) const { return {page, bytes(), owners, words, cuts, markers}; }

    QList<quint16> owners;
    QList<qint32> words;
    QList<ReflowPageCut> cuts;
    QList<double> markers;

private:
    QString m_body;
};

} // namespace sq::testing
