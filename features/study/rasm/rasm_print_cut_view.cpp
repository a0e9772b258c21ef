/*
 * Draws the printed form of a cited word as a filled outline. Rule id and word together select a
 * cut from the ink store through resolve(); changes of cut, colour or size all end in refresh(),
 * which updates the implicit width and decides whether to ask for a repaint. wanted() computes
 * scale and baseline for both refresh() and paint(), so the two agree on the geometry.
 */
#include "features/study/rasm/rasm_print_cut_view.h"

#include "core/registry/service_registry.h"
#include "data/rasm_ink/rasm_book_ink.h"

#include <QtGui/QPainter>

namespace sq {

RasmPrintCutView::RasmPrintCutView(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RasmPrintCutView::setRuleId(const QString& id)
{
    if (id == m_ruleId)
        return;
    m_ruleId = id;
    resolve();
}

void RasmPrintCutView::setWord(const QString& word)
{
    if (word == m_word)
        return;
    m_word = word;
    resolve();
}

void RasmPrintCutView::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    emit colorChanged();
    refresh();
}

void RasmPrintCutView::setCut(RasmPrintCutPtr cut)
{
    m_cut = std::move(cut);
    // The rule id and word properties notify through this signal too, so it has to go out even
    // when the lookup finds no cut.
    emit cutChanged();
    refresh();
}

void RasmPrintCutView::resolve()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    RasmBookInk& ink = registry.isRegistered<RasmBookInk>() ? registry.find<RasmBookInk>() : RasmBookInk::instance();
    // The two properties are set one after the other, so the view has no cut until both are
    // filled.
    setCut(m_ruleId.isEmpty() || m_word.isEmpty() ? nullptr : ink.cutNow(m_ruleId, m_word));
}

RasmCutPaint RasmPrintCutView::wanted() const
{
    if (!m_cut)
        return {};
    const RasmCutGeometry geometry = rasmCutGeometry(m_cut->width(), m_cut->size(), height());
    return {m_cut.get(), m_color, geometry.scale, geometry.baseline};
}

void RasmPrintCutView::refresh()
{
    // Set ahead of the early return, so the width follows the cut and the height even when no
    // repaint is asked for.
    setImplicitWidth(m_cut ? rasmCutGeometry(m_cut->width(), m_cut->size(), height()).width : 0);
    const RasmCutPaint next = wanted();
    if (next == m_last || next == m_asked)
        return;
    m_asked = next;
    ++m_repaints;
    emit repaintAsked();
    update();
}

void RasmPrintCutView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The drawing depends on the item's size and not on its position, so a mere move is ignored.
    if (newGeometry.size() != oldGeometry.size())
        refresh();
}

void RasmPrintCutView::paint(QPainter* painter)
{
    m_last = wanted();
    if (!m_cut)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Translating before scaling keeps the margin at one item unit and puts the outline's origin
    // on the baseline. With a baseline of 34 and a scale of 0.31, the outline point (10, -20)
    // lands at (4.1, 27.8).
    painter->translate(1, m_last.baseline);
    painter->scale(m_last.scale, m_last.scale);
    painter->fillPath(m_cut->path(), m_color);
    painter->restore();
}

} // namespace sq
