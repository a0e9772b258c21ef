/*
 * Fills the marked ayahs among the given regions with their mark colours, one outline per ayah.
 * Each setter edits a copy of the inputs and hands it to change(), which compares old and new,
 * stores the copy and asks for a repaint only if the picture differs; the signal follows. Painting
 * walks the regions, looks up each mark by surah and ayah, and computes the line rectangles
 * afresh.
 */
#include "features/quran/overlays/ayah_mark_painter.h"

#include "features/quran/overlays/ayah_ink_lines.h"
#include "features/quran/overlays/rounded_highlight_path.h"

#include <QtGui/QPainter>
#include <QtQml/QJSValue>

namespace sq {

AyahMarkPainter::AyahMarkPainter(QQuickItem* parent)
    : SparsePaintedItem(parent)
{
    setAntialiasing(true);
}

QColor AyahMarkPainter::washColour(int colourIndex)
{
    // fromRgba keeps the alpha held in the palette value; the QColor constructor taking a QRgb
    // would make the wash opaque.
    return QColor::fromRgba(AyahMarkPalette::at(colourIndex).wash);
}

void AyahMarkPainter::paintMarks(QPainter& painter, const Inputs& inputs)
{
    if (inputs.marks.isEmpty() || inputs.regions.isEmpty())
        return;
    for (const LibyanAyahRegion& region : inputs.regions) {
        // The walk follows the regions, so a mark whose ayah has no region here draws nothing.
        const auto mark = inputs.marks.constFind(AyahMark::idOf(region.surah, region.ayah));
        if (mark == inputs.marks.cend())
            continue;
        QList<QRectF> lines = mergedInkLineRectsForLibyanAyah(region, inputs.pageRect, inputs.page);
        if (lines.isEmpty())
            continue;
        // A line of 100 by 20 becomes 103 by 23.
        for (QRectF& line : lines)
            line.adjust(-kLineGrowth, -kLineGrowth, kLineGrowth, kLineGrowth);
        const QPainterPath path = roundedHighlightPath(lines);
        if (!path.isEmpty())
            painter.fillPath(path, washColour(mark->colour));
    }
}

bool AyahMarkPainter::shouldRepaint(const Inputs& before, const Inputs& after)
{
    if (before.page != after.page || before.pageRect != after.pageRect
        || !before.regions.isSharedWith(after.regions) || before.marks.size() != after.marks.size())
        return true;
    // Walking the old marks is enough because the counts are already equal: if every old key is
    // still present, no new key can have been added. Swapping one mark for another keeps the count
    // but is caught by the missing old key.
    for (auto it = before.marks.cbegin(); it != before.marks.cend(); ++it) {
        const auto now = after.marks.constFind(it.key());
        if (now == after.marks.cend() || now->colour != it->colour)
            return true;
    }
    return false;
}

void AyahMarkPainter::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    paintMarks(*painter, m_inputs);
}

void AyahMarkPainter::change(Inputs next)
{
    // The comparison has to come before the move, which overwrites the old inputs. They are stored
    // even without a repaint, so an edited note still reaches readers of the marks.
    const bool repaint = shouldRepaint(m_inputs, next);
    m_inputs = std::move(next);
    if (repaint) {
        ++m_repaintRequests;
        update();
    }
}

QVariant AyahMarkPainter::regionsValue() const
{
    // The wrapped list shares its storage with the stored one, so writing the same value back is
    // recognised as no change.
    return QVariant::fromValue(AyahRegionList{m_inputs.regions});
}

void AyahMarkPainter::setRegionsValue(const QVariant& regions)
{
    setRegions(ayahRegionsFromValue(regions));
}

void AyahMarkPainter::setRegions(const QList<LibyanAyahRegion>& regions)
{
    if (regions.isSharedWith(m_inputs.regions))
        return;
    Inputs next = m_inputs;
    next.regions = regions;
    change(std::move(next));
    emit regionsChanged();
}

void AyahMarkPainter::setMarksValue(const QVariant& marks)
{
    // A typed map is taken as it is, without the check made on list entries below. Its keys must
    // be those of AyahMark::idOf, or paintMarks will not find them.
    if (marks.metaType() == QMetaType::fromType<AyahMarkMap>()) {
        setMarks(marks.value<AyahMarkMap>().marks);
        return;
    }
    // A list bound from QML may arrive as a script value.
    const QVariant plain
        = marks.metaType() == QMetaType::fromType<QJSValue>() ? marks.value<QJSValue>().toVariant() : marks;
    QHash<QString, AyahMark> map;
    for (const QVariant& entry : plain.toList()) {
        const QVariantMap fields = entry.toMap();
        AyahMark mark;
        mark.surah = fields.value(QStringLiteral("surah")).toInt();
        mark.ayah = fields.value(QStringLiteral("ayah")).toInt();
        mark.colour = fields.value(QStringLiteral("colour")).toInt();
        mark.note = fields.value(QStringLiteral("note")).toString();
        // A missing or non-numeric surah or ayah reads as 0 and drops the entry, while a missing
        // colour becomes index 0. When two entries name the same ayah, the later one wins. A value
        // that is not a list has no entries and so clears the marks.
        if (mark.surah > 0 && mark.ayah > 0)
            map.insert(mark.id(), mark);
    }
    setMarks(map);
}

void AyahMarkPainter::setMarks(const QHash<QString, AyahMark>& marks)
{
    if (marks == m_inputs.marks)
        return;
    Inputs next = m_inputs;
    next.marks = marks;
    change(std::move(next));
    emit marksChanged();
}

void AyahMarkPainter::setPage(int page)
{
    if (page == m_inputs.page)
        return;
    // The edit goes into a copy because change() needs both the old and the new inputs.
    Inputs next = m_inputs;
    next.page = page;
    change(std::move(next));
    emit pageChanged();
}

void AyahMarkPainter::setPageRect(const QRectF& rect)
{
    // QRectF equality allows a tiny tolerance, so rounding noise in the layout causes no repaint.
    if (rect == m_inputs.pageRect)
        return;
    Inputs next = m_inputs;
    next.pageRect = rect;
    change(std::move(next));
    emit pageRectChanged();
}

} // namespace sq
