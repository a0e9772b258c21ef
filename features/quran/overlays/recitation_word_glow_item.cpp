/*
 * Holds the inputs of the recited word's glow and turns them into a scene graph node. The setters
 * drop an equal value and hand a changed copy of the inputs to change(), which stores it, signals
 * it and asks for a frame through repaint(). Qt later calls updatePaintNode(), which builds a
 * scene from the stored inputs and passes it to the node code for the window's render path. That
 * path is kept twice: m_path backs the renderPath property and follows the window, while
 * m_nodePath records what the current node was made for.
 */
#include "features/quran/overlays/recitation_word_glow_item.h"

#include "features/quran/overlays/word_glow_cache.h"

#include <QtQuick/QQuickWindow>

#include <algorithm>

namespace sq {

RecitationWordGlowItem::RecitationWordGlowItem(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode().
    setFlag(ItemHasContents, true);
    // The image coming ready turns the direct blur into the nine-patch.
    connect(&WordGlowCache::instance(), &WordGlowCache::readyChanged, this, &RecitationWordGlowItem::repaint);
}

QRectF RecitationWordGlowItem::mappedWord(const QRectF& word, const QRectF& pageRect)
{
    // Both corners are mapped, not a corner and a size. On a page at (100, 50) of 800 × 1200, a
    // word spanning 0.25..0.5 by 0.1..0.15 becomes x 300..500, y 170..230.
    return QRectF(QPointF(pageRect.left() + word.left() * pageRect.width(), pageRect.top() + word.top() * pageRect.height()),
                  QPointF(pageRect.left() + word.right() * pageRect.width(),
                          pageRect.top() + word.bottom() * pageRect.height()));
}

bool RecitationWordGlowItem::shouldRepaint(const Inputs& before, const Inputs& after)
{
    return before.word != after.word || before.pageRect != after.pageRect || before.colour != after.colour
        || before.opacity != after.opacity || before.palette != after.palette;
}

WordGlowScene RecitationWordGlowItem::sceneOf(const Inputs& inputs)
{
    WordGlowScene scene;
    if (!inputs.word.isEmpty() && !inputs.pageRect.isEmpty())
        scene.word = mappedWord(inputs.word, inputs.pageRect);
    scene.palette = inputs.palette;
    scene.opacity = inputs.opacity;
    return scene;
}

void RecitationWordGlowItem::change(const Inputs& next)
{
    // Compared before m_inputs is overwritten, since the old values are gone afterwards.
    const bool repaintNow = shouldRepaint(m_inputs, next);
    m_inputs = next;
    emit inputsChanged();
    if (repaintNow)
        repaint();
}

void RecitationWordGlowItem::repaint()
{
    // Counts requests, not frames: Qt may fold several update() calls into one paint.
    ++m_repaints;
    emit repaintsChanged();
    update();
}

void RecitationWordGlowItem::setWordRect(const QRectF& rect)
{
    // QRectF's == is approximate, so the null test still lets a switch between a null and a nearly
    // null rectangle through.
    if (rect == m_inputs.word && rect.isNull() == m_inputs.word.isNull())
        return;
    Inputs next = m_inputs;
    next.word = rect;
    change(next);
}

void RecitationWordGlowItem::setPageRect(const QRectF& rect)
{
    if (rect == m_inputs.pageRect)
        return;
    Inputs next = m_inputs;
    next.pageRect = rect;
    change(next);
}

void RecitationWordGlowItem::setColour(const QColor& colour)
{
    if (colour == m_inputs.colour)
        return;
    Inputs next = m_inputs;
    next.colour = colour;
    change(next);
}

void RecitationWordGlowItem::setStrength(double opacity)
{
    if (opacity == m_inputs.opacity)
        return;
    Inputs next = m_inputs;
    next.opacity = opacity;
    change(next);
}

void RecitationWordGlowItem::setPalette(const MushafPalette& palette)
{
    if (palette == m_inputs.palette)
        return;
    Inputs next = m_inputs;
    next.palette = palette;
    change(next);
}

QString RecitationWordGlowItem::renderPathName() const
{
    if (!m_path)
        return {};
    switch (*m_path) {
    case WordGlowRenderPath::painter:
        return QStringLiteral("painter");
    case WordGlowRenderPath::material:
        return QStringLiteral("material");
    case WordGlowRenderPath::sourceOver:
        break;
    }
    return QStringLiteral("sourceOver");
}

void RecitationWordGlowItem::itemChange(ItemChange change, const ItemChangeData& value)
{
    // The window is null when the item leaves its scene; the path is then cleared and its name
    // becomes empty.
    if (change == ItemSceneChange) {
        const std::optional<WordGlowRenderPath> path
            = value.window ? std::optional(wordGlowRenderPath(value.window)) : std::nullopt;
        if (path != m_path) {
            m_path = path;
            emit renderPathChanged();
        }
    }
    // The base class emits windowChanged from here, so the call must stay.
    QQuickItem::itemChange(change, value);
}

QSGNode* RecitationWordGlowItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    const WordGlowRenderPath path = wordGlowRenderPath(window());
    // A node is reused only on the path it was made for.
    if (old && m_nodePath != path) {
        delete old;
        old = nullptr;
    }
    m_nodePath = path;
    try {
        WordGlowScene scene = sceneOf(m_inputs);
        // A unit square mapped to the scene gives the scale of the item and its ancestors. Scale 2
        // at a device ratio of 1.5 gives 3; scale 10 at 2 gives 20, held at 8.
        const QRectF unit = mapRectToScene(QRectF(0, 0, 1, 1));
        const double dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        scene.ratio = std::clamp(std::max(unit.width(), unit.height()) * dpr, 0.25, 8.0);
        return updateWordGlowNode(old, window(), path, scene);
    } catch (...) {
        // Paint code never throws past here: an unpaintable frame shows nothing (the node
        // may be half made, so it is left rather than deleted twice).
        return nullptr;
    }
}

} // namespace sq
