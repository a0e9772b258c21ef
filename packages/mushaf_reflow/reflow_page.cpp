// The page build: decode the art, gather its contours, analyse words and lines, cut the units
// and pack the result into flat lists that cross back from the worker cheaply.

#include "packages/mushaf_reflow/reflow_page.h"

#include "packages/mushaf_reflow/internal/reflow_analysis.h"
#include "packages/mushaf_share/inflate.h"

#include <QtCore/QHash>
#include <QtCore/QStringDecoder>

#include <cmath>

namespace sq {

// Builds the geometry of one page from its compressed art and the word, owner and marker lists of
// the request. analyseReflowPage decodes the art, sorts its contours into text and other, and
// fills a PageAnalysis step by step, each step working on what the earlier ones left there.
// packReflowPage then flattens that into number lists over one shared path string. Contours are
// known by row number, text first and then those added through take, and packing must keep that
// order.
QString reflowUnitKindText(ReflowUnitKind kind)
{
    switch (kind) {
    case ReflowUnitKind::word:
        return QStringLiteral("ReflowUnitKind.word");
    case ReflowUnitKind::roundel:
        return QStringLiteral("ReflowUnitKind.roundel");
    case ReflowUnitKind::header:
        return QStringLiteral("ReflowUnitKind.header");
    case ReflowUnitKind::basmala:
        return QStringLiteral("ReflowUnitKind.basmala");
    }
    return {};
}

bool ReflowUnitGeom::hasInk() const
{
    // Relies on a unit without ink having a left edge that is not finite.
    return std::isfinite(left);
}

namespace reflow {
namespace {

bool isTextLayer(MushafLayerRole role)
{
    return role == MushafLayerRole::text || role == MushafLayerRole::mark || role == MushafLayerRole::sajda;
}

QString decodeStrictUtf8(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error too, instead of holding it for a next
    // call. Errors can be asked for only after decoding.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw MushafFormatError(QStringLiteral("reflow page: the page art is not UTF-8"));
    return text;
}

} // namespace

const std::vector<double>& PageAnalysis::outlineOf(const Contour& contour,
                                                   std::vector<std::optional<std::vector<double>>>& cache,
                                                   int index) const
{
    std::optional<std::vector<double>>& slot = cache[size_t(index)];
    // An empty slot means not yet computed, so each contour is flattened once, on first use. The
    // returned reference points into the cache and lasts until that is resized.
    if (!slot) {
        slot.emplace();
        flattenInto(*slot, document->paths[contour.path].d, contour.sub.start, contour.sub.end, contour.sub.relative,
                    contour.sub.startX, contour.sub.startY);
    }
    return *slot;
}

const std::vector<double>& PageAnalysis::textOutline(int row) const
{
    if (m_textOutlines.size() != size_t(text.size()))
        m_textOutlines.resize(size_t(text.size()));
    return outlineOf(text[row], m_textOutlines, row);
}

const std::vector<double>& PageAnalysis::otherOutline(int index) const
{
    if (m_otherOutlines.size() != size_t(other.size()))
        m_otherOutlines.resize(size_t(other.size()));
    return outlineOf(other[index], m_otherOutlines, index);
}

bool PageAnalysis::textContains(int row, double x, double y) const
{
    const std::vector<double>& pts = textOutline(row);
    return reflowOutlineContains(pts.data(), qsizetype(pts.size() / 2), x, y);
}

int PageAnalysis::take(int otherIndex)
{
    // Taken contours are numbered after the text rows: with 120 text rows the first gets 120 and
    // the next 121. Taking the same index twice yields two rows.
    taken.append(otherIndex);
    return textRows() + int(taken.size()) - 1;
}

double cutX(const ReflowCut& cut, const MushafSubpath& contour)
{
    bool found = false;
    double best = 0;
    for (qsizetype i = 0; i + 1 < cut.polygon.size(); i += 2) {
        const double x = cut.polygon[i];
        // Only polygon points strictly within the contour's width count. For a contour from 10 to
        // 50 and points at 5, 30, 34 and 60, the first piece gets 30 and the other 34; with none
        // inside, the middle, 30, is used.
        if (!(x > contour.left && x < contour.right))
            continue;
        if (!found || (cut.first ? x < best : x > best))
            best = x;
        found = true;
    }
    return found ? best : (contour.left + contour.right) / 2;
}

std::optional<PageAnalysis> analyseReflowPage(const ReflowPageRequest& request)
{
    const QString svg = decodeStrictUtf8(inflatePageBytes(request.svg));
    PageAnalysis a;
    a.document = readMushafSvg(svg);
    if (!a.document)
        return std::nullopt;
    a.page = request.page;
    a.width = a.document->size.width();
    a.height = a.document->size.height();

    const QList<MushafSvgPath>& paths = a.document->paths;
    for (int p = 0; p < paths.size(); ++p) {
        const MushafSvgPath& path = paths[p];
        const bool textLayer = isTextLayer(path.role);
        if (!textLayer && a.document->isPaper(path))
            continue;
        for (const MushafSubpath& sub : splitContours(path.d)) {
            Contour contour{sub, path.role, path.evenOdd, p};
            // Text contours are kept even when empty, because owners are matched to them by
            // position and the counts must agree below. Other contours are dropped when they have
            // no extent, unless a bound is NaN.
            if (textLayer) {
                a.text.append(contour);
            } else if (sub.right > sub.left || sub.bottom > sub.top || std::isnan(sub.left) || std::isnan(sub.top)
                       || std::isnan(sub.right) || std::isnan(sub.bottom)) {
                a.other.append(contour);
            }
        }
    }
    if (a.text.size() != request.owners.size())
        return std::nullopt;
    a.owners = request.owners;
    a.words = request.words;
    a.wordCount = int(request.words.size() / 3);
    a.empty.resize(size_t(a.text.size()));
    for (int i = 0; i < a.text.size(); ++i) {
        const MushafSubpath& s = a.text[i].sub;
        a.empty[size_t(i)] = !(s.right > s.left) && !(s.bottom > s.top);
    }

    assignWordContours(a, request);
    findTextLines(a);
    for (qsizetype i = 0; i + 5 < request.markers.size(); i += 6) {
        const double* m = request.markers.constData() + i;
        Marker marker;
        // Converting a NaN or out-of-range double to int is undefined in C++, so such values
        // become 0.
        marker.surah = std::isfinite(m[0]) && std::abs(m[0]) < 1e9 ? int(m[0]) : 0;
        marker.ayah = std::isfinite(m[1]) && std::abs(m[1]) < 1e9 ? int(m[1]) : 0;
        marker.left = m[2] * a.width;
        marker.top = m[3] * a.height;
        marker.right = m[4] * a.width;
        marker.bottom = m[5] * a.height;
        a.markers.append(marker);
    }
    cutUnits(a);
    return a;
}

ReflowPageGeomPtr packReflowPage(const PageAnalysis& a)
{
    auto geom = std::make_shared<ReflowPageGeom>();
    geom->page = a.page;
    geom->width = a.width;
    geom->height = a.height;
    const int rows = a.textRows() + int(a.taken.size());
    geom->contours.reserve(rows * 5);
    geom->starts.reserve(rows * 2);
    QList<qsizetype> offsetOfPath(a.document->paths.size(), -1);
    // The keys are views of the document's own strings, which stay put; views into geom->pathData
    // would dangle as it grows.
    QHash<QStringView, qsizetype> offsetOfText;
    auto offsetFor = [&](int path) {
        qsizetype& known = offsetOfPath[path];
        if (known >= 0)
            return known;
        const QString& data = a.document->paths[path].d;
        const auto seen = offsetOfText.constFind(QStringView(data));
        if (seen != offsetOfText.cend()) {
            known = seen.value();
            return known;
        }
        // Equal path texts are stored once, with a space after each. If the first is 100
        // characters long, the next starts at 101, and its contour from 10 to 40 is written as 111
        // to 141.
        known = geom->pathData.size();
        offsetOfText.insert(QStringView(data), known);
        geom->pathData += data;
        geom->pathData += u' ';
        return known;
    };
    auto write = [&](const Contour& c) {
        const qsizetype offset = offsetFor(c.path);
        geom->contours << qint32(c.sub.start + offset) << qint32(c.sub.end + offset) << qint32(c.sub.relative ? 1 : 0)
                       << qint32(c.role) << qint32(c.evenOdd ? 1 : 0);
        geom->starts << c.sub.startX << c.sub.startY;
    };
    for (const Contour& c : a.text)
        write(c);
    for (int index : a.taken)
        write(a.other[index]);
    geom->units = a.units;
    return geom;
}

} // namespace reflow

ReflowPageGeomPtr buildReflowPage(const ReflowPageRequest& request)
{
    // Unreadable art or an owner count that does not match gives null, while art that is not UTF-8
    // throws MushafFormatError.
    std::optional<reflow::PageAnalysis> analysis = reflow::analyseReflowPage(request);
    if (!analysis)
        return nullptr;
    return reflow::packReflowPage(*analysis);
}

} // namespace sq
