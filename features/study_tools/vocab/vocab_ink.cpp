/*
 * Holds everything the drawing depends on in one VocabInkInputs value and hands it to
 * paintVocabInk. Setters for drawn values copy that value, change one field and pass it to
 * replace, which drops it when nothing differs and otherwise signals, resizes and schedules a
 * repaint. The two size limits live outside it and go straight to resize. The ink size is kept
 * between paints, so paint only centres and draws.
 */
#include "features/study_tools/vocab/vocab_ink.h"

#include <QtGui/QPainter>

namespace sq {

namespace {

// Order is kept because later entries are drawn over earlier ones. An entry whose word is not a
// number or whose colour is invalid is dropped.
QList<QPair<int, QColor>> colouredWords(const QVariantList& list)
{
    QList<QPair<int, QColor>> out;
    for (const QVariant& entry : list) {
        const QVariantMap m = entry.toMap();
        bool ok = false;
        const int word = m.value(QStringLiteral("word")).toInt(&ok);
        const QColor colour = m.value(QStringLiteral("color")).value<QColor>();
        if (ok && colour.isValid())
            out.append({word, colour});
    }
    return out;
}

} // namespace

VocabInk::VocabInk(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void VocabInk::paint(QPainter* painter)
{
    ++m_paints;
    // Without an index or with an empty crop the size is empty and nothing is drawn, though the
    // paint still counts.
    if (!m_inkSize.isEmpty()) {
        painter->save();
        painter->translate((width() - m_inkSize.width()) / 2, (height() - m_inkSize.height()) / 2);
        paintVocabInk(*painter, m_inkSize, m_inputs);
        painter->restore();
    }
    emit painted();
}

void VocabInk::replace(VocabInkInputs next)
{
    if (next == m_inputs)
        return;
    m_inputs = std::move(next);
    emit inputsChanged();
    // A new index or crop can change the aspect, so the size is worked out again; the update below
    // covers changes that leave it alone, such as a colour.
    resize();
    update();
}

void VocabInk::resize()
{
    const double width = m_drawWidth > 0 ? m_drawWidth : this->width();
    const QSizeF size = vocabInkSize(vocabInkAspect(m_inputs), width, m_maxHeight);
    setImplicitHeight(size.height());
    // Only with a draw width: otherwise the size comes from the item's own width, and feeding it
    // back as the implicit width would make the two depend on each other.
    if (m_drawWidth > 0)
        setImplicitWidth(size.width());
    if (size != m_inkSize) {
        m_inkSize = size;
        emit inkSizeChanged();
        update();
    }
}

void VocabInk::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Height is left out because resize never reads it; it sets the implicit height itself.
    if (newGeometry.width() != oldGeometry.width())
        resize();
}

QVariant VocabInk::wordIndexValue() const
{
    return m_inputs.index ? QVariant::fromValue(m_inputs.index) : QVariant();
}

void VocabInk::setWordIndexValue(const QVariant& value)
{
    VocabInkInputs next = m_inputs;
    // A value that holds no such pointer becomes a null index, which empties the drawing.
    next.index = value.value<MushafWordIndexPtr>();
    replace(std::move(next));
}

QRectF VocabInk::crop() const
{
    const MushafInkRect& c = m_inputs.crop;
    return {c.left, c.top, c.width(), c.height()};
}

void VocabInk::setCrop(const QRectF& crop)
{
    VocabInkInputs next = m_inputs;
    next.crop = {crop.left(), crop.top(), crop.right(), crop.bottom()};
    replace(std::move(next));
}

void VocabInk::setPalette(const MushafPalette& palette)
{
    VocabInkInputs next = m_inputs;
    next.palette = palette;
    replace(std::move(next));
}

void VocabInk::setGolden(const QList<int>& golden)
{
    VocabInkInputs next = m_inputs;
    next.golden = golden;
    replace(std::move(next));
}

void VocabInk::setTints(const QVariantList& tints)
{
    // The list is kept as given for the getter, while the inputs hold only its usable entries.
    m_tints = tints;
    VocabInkInputs next = m_inputs;
    next.tints = colouredWords(tints);
    replace(std::move(next));
}

void VocabInk::setRings(const QVariantList& rings)
{
    m_rings = rings;
    VocabInkInputs next = m_inputs;
    next.rings = colouredWords(rings);
    replace(std::move(next));
}

void VocabInk::setFocusSurah(int surah)
{
    m_focusSurah = surah;
    VocabInkInputs next = m_inputs;
    // Both numbers must be positive, so setting one alone leaves the page unfocused. Going from
    // 2:10 to 3:5 surah first passes through 3:10.
    next.focus = m_focusSurah > 0 && m_focusAyah > 0 ? std::optional(qMakePair(m_focusSurah, m_focusAyah)) : std::nullopt;
    replace(std::move(next));
}

void VocabInk::setFocusAyah(int ayah)
{
    m_focusAyah = ayah;
    // Rebuilds the pair from the stored surah and the new ayah.
    setFocusSurah(m_focusSurah);
}

void VocabInk::setDim(double dim)
{
    VocabInkInputs next = m_inputs;
    next.dim = dim;
    replace(std::move(next));
}

void VocabInk::setMaxHeight(double height)
{
    if (height == m_maxHeight)
        return;
    // Not part of the inputs, so replace would not see the change; it is compared and signalled
    // here.
    m_maxHeight = height;
    emit inputsChanged();
    resize();
}

void VocabInk::setDrawWidth(double width)
{
    if (width == m_drawWidth)
        return;
    m_drawWidth = width;
    emit inputsChanged();
    resize();
}

} // namespace sq
