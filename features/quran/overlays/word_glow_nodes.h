#pragma once

// The scene-graph nodes that draw the recited word's glow and frame over the page beneath,
// one per kind of renderer:
// - the software renderer: a render node painting with the renderer's own painter, the glow
//   composited screen or multiply over what the renderer has drawn so far;
// - a hardware renderer (RHI): the glow's coverage through a material whose pipeline blends
//   it with screen or multiply factors, and the frame as a painted texture over it;
// - any other: one painted texture, the glow drawn source-over in the colour the blend gives
//   on the paper.

#include "core/theme/mushaf_palette.h"
#include "features/quran/overlays/recitation_word_glow.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtQuick/QSGNode>

#include <memory>

class QQuickWindow;

namespace sq {

// What one frame of the glow draws, in the item's coordinates.
struct WordGlowScene
{
    QRectF word; // empty: nothing
    MushafPalette palette;
    double opacity = 0;
    // Pixels a unit where the item is drawn (the window's ratio times any zoom above it):
    // what the painted textures are rendered at.
    double ratio = 1;

    // Where the glow and the frame may paint (the glow's blur reaches 27 past its rectangle).
    QRectF bounds() const;
};

enum class WordGlowRenderPath { painter, material, sourceOver };

// The path the window's renderer takes.
WordGlowRenderPath wordGlowRenderPath(QQuickWindow* window);

// A node drawing the scene for the path, reusing `old` when it is of that path (else it is
// deleted). Called from the item's updatePaintNode (render thread, UI thread blocked).
QSGNode* updateWordGlowNode(QSGNode* old, QQuickWindow* window, WordGlowRenderPath path, const WordGlowScene& scene);

} // namespace sq
