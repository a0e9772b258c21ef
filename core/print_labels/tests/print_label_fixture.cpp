/*
 * Builds the label and catchword assets for the tests as hand-written JSON, compressed with gzip.
 * The outlines come from laying real text out in a font and writing the resulting painter path as
 * path data. The two asset builders join such labels under number keys, and printLabelAssetBytes
 * picks between them by asset key, so it can serve as the byte source of the loader.
 */
#include "print_label_fixture.h"

#include "core/compression/compression.h"
#include "core/print_labels/mushaf_print_labels.h"
#include "core/print_labels/sura_name_font.h"

#include <QtGui/QFont>
#include <QtGui/QPainterPath>

#include <cmath>

namespace sq::testing {

namespace {

// One decimal keeps the assets small. Comparing with 0 turns a negative zero into a plain one:
// -0.04 rounds to -0.0 and is written as "0.0".
QByteArray number(double v)
{
    const double r = std::round(v * 10) / 10;
    return QByteArray::number(r == 0 ? 0.0 : r, 'f', 1);
}

QByteArray point(const QPointF& p)
{
    return number(p.x()) + ' ' + number(p.y());
}

// Maps the digits to U+0660 onwards, so 12 gives "١٢". It does not follow the numerals setting,
// which keeps the asset the same for all tests. The number must not be negative, as a minus sign
// would be shifted too.
QString arabicDigits(int n)
{
    QString text = QString::number(n);
    for (QChar& c : text)
        c = QChar(char16_t(0x0660 + (c.unicode() - u'0')));
    return text;
}

} // namespace

QByteArray labelJsonOf(const QString& vocalised)
{
    // The marks are left out: a plain outline of the letters serves the tests.
    QString text;
    for (QChar c : vocalised) {
        if (!((c >= QChar(0x064B) && c <= QChar(0x065F)) || c == QChar(0x0670)))
            text += c;
    }
    // QFont substitutes another family when this one is not installed, so tests should not rely on
    // exact outlines.
    QFont font(QStringLiteral("Amiri"));
    font.setPixelSize(188);
    QPainterPath path;
    path.addText(0, 0, font, text);
    QByteArray d;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            // A new subpath starts here, so the one before it is closed first; the last one is
            // closed after the loop.
            if (i > 0)
                d += 'Z';
            d += 'M' + point(e);
        } else if (e.isLineTo()) {
            d += 'L' + point(e);
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            // Qt stores a cubic curve as three elements, the first control point followed by two
            // data elements. All three are written here, and the index then skips the two extra
            // ones.
            d += 'C' + point(e) + ' ' + point(path.elementAt(i + 1)) + ' ' + point(path.elementAt(i + 2));
            i += 2;
        }
    }
    if (!d.isEmpty())
        d += 'Z';
    const QRectF b = path.boundingRect();
    return "{\"b\":[" + number(b.x()) + ',' + number(b.y()) + ',' + number(b.width()) + ',' + number(b.height())
        + "],\"d\":\"" + d + "\"}";
}

QByteArray printLabelsAsset(int pages)
{
    QByteArray json = "{\"surahs\":{";
    for (int s = 1; s <= 114; ++s) {
        if (s > 1)
            json += ',';
        json += '"' + QByteArray::number(s) + "\":" + labelJsonOf(QStringLiteral("سورة ") + surahNamesVocalized()[s - 1]);
    }
    json += "},\"hizbs\":{";
    for (int h = 1; h <= 60; ++h) {
        if (h > 1)
            json += ',';
        json += '"' + QByteArray::number(h) + "\":" + labelJsonOf(QStringLiteral("الحزب ") + arabicDigits(h));
    }
    json += "},\"digits\":{";
    for (int d = 0; d <= 9; ++d) {
        if (d > 0)
            json += ',';
        json += '"' + QByteArray::number(d) + "\":" + labelJsonOf(arabicDigits(d));
    }
    json += "},\"pageHizb\":[";
    for (int p = 1; p <= pages; ++p) {
        if (p > 1)
            json += ',';
        // Ten pages share a hizb: pages 1 to 10 give 1 and pages 11 to 20 give 2.
        json += QByteArray::number(1 + (p - 1) / 10);
    }
    json += "]}";
    return gzipped(json);
}

QByteArray catchwordsAsset(int pages)
{
    QByteArray json = "{\"catchwords\":{";
    // Stops before the last page, which has no following page to announce: 20 pages give 19
    // catchwords.
    for (int p = 1; p < pages; ++p) {
        if (p > 1)
            json += ',';
        json += '"' + QByteArray::number(p) + "\":" + labelJsonOf(QStringLiteral("ٱلَّذِينَ"));
    }
    json += "}}";
    return gzipped(json);
}

// Any key other than the labels asset gets the catchwords. The future is already finished when it
// is returned.
QFuture<QByteArray> printLabelAssetBytes(const QString& assetKey)
{
    return QtFuture::makeReadyFuture(assetKey == QLatin1String(MushafPrintLabels::kLabelsAsset) ? printLabelsAsset()
                                                                                               : catchwordsAsset());
}

QByteArray gzipped(const QByteArray& bytes)
{
    return gzipCompress(bytes);
}

} // namespace sq::testing
