/*
 * Turns a word's rectangle, palette, opacity and pixel ratio into scene-graph nodes suited to the
 * window's renderer. wordGlowRenderPath() picks the path from the graphics API;
 * updateWordGlowNode() keeps a node that fits the path or replaces it, then feeds it the scene.
 * The software path paints at render time, the hardware path fills a 16-vertex grid and sets a
 * tint and blend, and the remaining path uploads one painted image. The hardware grid takes its
 * texture from the shared WordGlowCache, or from a blur of this word alone while that cache is
 * empty.
 */
#include "features/quran/overlays/word_glow_nodes.h"

#include "features/quran/overlays/word_glow_cache.h"

#include <QtGui/QPainter>
#include <QtGui/QVector4D>
#include <QtQuick/QQuickWindow>
#include <QtQuick/QSGGeometryNode>
#include <QtQuick/QSGImageNode>
#include <QtQuick/QSGMaterial>
#include <QtQuick/QSGMaterialShader>
#include <QtQuick/QSGRenderNode>
#include <QtQuick/QSGRendererInterface>
#include <QtQuick/QSGTexture>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sq {

QRectF WordGlowScene::bounds() const
{
    // Negated rather than written as opacity <= 0, so a NaN opacity also counts as nothing to
    // draw.
    if (word.isEmpty() || !(opacity > 0))
        return {};
    const double reach = WordGlowCache::kMargin + 2;
    return recitationWordGlowRect(word).adjusted(-reach, -reach, reach, reach);
}

WordGlowRenderPath wordGlowRenderPath(QQuickWindow* window)
{
    const QSGRendererInterface* renderer = window ? window->rendererInterface() : nullptr;
    if (!renderer)
        return WordGlowRenderPath::sourceOver;
    if (renderer->graphicsApi() == QSGRendererInterface::Software)
        return WordGlowRenderPath::painter;
    if (QSGRendererInterface::isApiRhiBased(renderer->graphicsApi()))
        return WordGlowRenderPath::material;
    // Neither software nor RHI, such as OpenVG or an unknown API.
    return WordGlowRenderPath::sourceOver;
}

namespace {

// The software renderer: the scene painted with the renderer's painter, in order, so the
// glow's composition meets the page drawn before it.
class WordGlowPainterNode final : public QSGRenderNode
{
public:
    QQuickWindow* window = nullptr;
    WordGlowScene scene;

    void render(const RenderState* state) override
    {
        auto* painter = static_cast<QPainter*>(
            window->rendererInterface()->getResource(window, QSGRendererInterface::PainterResource));
        if (!painter)
            return;
        painter->save();
        // The clip region is in device coordinates, so it has to be set before the transform
        // below, which would otherwise be applied to it.
        if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        painter->setTransform(matrix()->toTransform());
        // The opacity of the items above comes through the painter; the scene's own opacity is
        // passed to the paint call.
        painter->setOpacity(inheritedOpacity());
        paintRecitationWordGlow(*painter, scene.word, scene.palette, scene.opacity, WordGlowBlend::modes);
        painter->restore();
    }
    // render() restores the painter, so there is no changed state to report.
    StateFlags changedStates() const override { return {}; }
    // Promises that render() stays inside rect(), so bounds() must grow with anything painted
    // further out.
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return scene.bounds(); }
};

// The coverage tinted with a premultiplied colour, blended by the pipeline.
class WordGlowMaterial final : public QSGMaterial
{
public:
    // Blended geometry is drawn back to front after the opaque pass, so the page beneath is
    // already there to blend with.
    WordGlowMaterial() { setFlag(Blending); }

    // Not owned: it points into the node's m_cached or m_direct.
    QSGTexture* texture = nullptr;
    QVector4D tint;
    WordGlowComposite composite = WordGlowComposite::multiply;

    QSGMaterialType* type() const override
    {
        // The address of this static is the type's identity; sharing it lets all glows use one
        // shader and makes the cast in compare() valid.
        static QSGMaterialType kind;
        return &kind;
    }
    QSGMaterialShader* createShader(QSGRendererInterface::RenderMode) const override;
    // A result of 0 lets the renderer treat two materials as interchangeable, so a field that
    // affects the shader or the blend must be compared here too.
    int compare(const QSGMaterial* other) const override
    {
        const auto* o = static_cast<const WordGlowMaterial*>(other);
        if (texture != o->texture)
            return texture < o->texture ? -1 : 1;
        if (composite != o->composite)
            return int(composite) - int(o->composite);
        for (int i = 0; i < 4; ++i) {
            if (tint[i] != o->tint[i])
                return tint[i] < o->tint[i] ? -1 : 1;
        }
        return 0;
    }
};

class WordGlowShader final : public QSGMaterialShader
{
public:
    WordGlowShader()
    {
        setShaderFileName(VertexStage, QStringLiteral(":/qt/qml/Qirfa/Quran/Overlays/shaders/word_glow.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/qt/qml/Qirfa/Quran/Overlays/shaders/word_glow.frag.qsb"));
        // Without this flag updateGraphicsPipelineState() isn't called and the blend factors never
        // reach the pipeline.
        setFlag(UpdatesGraphicsPipelineState);
    }

    bool updateUniformData(RenderState& state, QSGMaterial* newMaterial, QSGMaterial*) override
    {
        QByteArray* buffer = state.uniformData();
        // The uniform block is 64 bytes of matrix, 16 of tint at offset 64 and 4 of opacity at
        // offset 80, 84 in all; it must match the shaders' layout.
        if (buffer->size() < 84)
            return false;
        if (state.isMatrixDirty()) {
            const QMatrix4x4 m = state.combinedMatrix();
            std::memcpy(buffer->data(), m.constData(), 64);
        }
        const auto* material = static_cast<WordGlowMaterial*>(newMaterial);
        const float tint[4] = {material->tint.x(), material->tint.y(), material->tint.z(), material->tint.w()};
        std::memcpy(buffer->data() + 64, tint, 16);
        // The opacity inherited from the scene graph; the scene's own is already in the tint.
        const float opacity = state.opacity();
        std::memcpy(buffer->data() + 80, &opacity, 4);
        return true;
    }

    void updateSampledImage(RenderState& state, int binding, QSGTexture** texture, QSGMaterial* newMaterial,
                            QSGMaterial*) override
    {
        if (binding != 1)
            return;
        auto* material = static_cast<WordGlowMaterial*>(newMaterial);
        if (!material->texture)
            return;
        // Records the pending upload of the image; it has to happen before the texture is sampled.
        material->texture->commitTextureOperations(state.rhi(), state.resourceUpdateBatch());
        *texture = material->texture;
    }

    bool updateGraphicsPipelineState(RenderState&, GraphicsPipelineState* ps, QSGMaterial* newMaterial,
                                     QSGMaterial*) override
    {
        const auto* material = static_cast<WordGlowMaterial*>(newMaterial);
        ps->blendEnable = true;
        switch (material->composite) {
        case WordGlowComposite::screen: // S + D − S·D
            // With S = 0.5 over D = 0.5 this gives 0.5 × (1 − 0.5) + 0.5 = 0.75; where the
            // coverage is 0 the page stays as it was.
            ps->srcColor = GraphicsPipelineState::OneMinusDstColor;
            ps->dstColor = GraphicsPipelineState::One;
            break;
        case WordGlowComposite::multiply: // S·D + D·(1 − Sa)
            // With premultiplied S = 0.2, Sa = 0.5 and D = 0.8 this gives 0.2 × 0.8 + 0.8 × 0.5 =
            // 0.56.
            ps->srcColor = GraphicsPipelineState::DstColor;
            ps->dstColor = GraphicsPipelineState::OneMinusSrcAlpha;
            break;
        case WordGlowComposite::sourceOver:
            // The source factor is One because the colour already carries its alpha.
            ps->srcColor = GraphicsPipelineState::One;
            ps->dstColor = GraphicsPipelineState::OneMinusSrcAlpha;
            break;
        }
        return true;
    }
};

QSGMaterialShader* WordGlowMaterial::createShader(QSGRendererInterface::RenderMode) const
{
    return new WordGlowShader;
}

QVector4D premultipliedTint(const QColor& colour)
{
    // Full red at alpha 0.5 becomes (0.5, 0, 0, 0.5), the form the blend factors above expect.
    const float a = colour.alphaF();
    return {colour.redF() * a, colour.greenF() * a, colour.blueF() * a, a};
}

// An image of the frame alone over its rectangle (with a pixel's room for the stroke).
QImage frameImage(const QRectF& word, const QColor& colour, double opacity, double ratio, QRectF* placed)
{
    // WordGlowMaterialNode::update() repeats this growth of 2 when it reuses the image; the two
    // must stay equal or the frame shifts.
    const QRectF frame = recitationWordFrameRect(word).adjusted(-2, -2, 2, 2);
    *placed = frame;
    QImage image(std::max(1, int(std::ceil(frame.width() * ratio))), std::max(1, int(std::ceil(frame.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Moved so that the grown rectangle's corner falls on the image's origin.
    paintRecitationWordFrame(p, word.translated(-frame.topLeft()), colour, opacity);
    return image;
}

// A hardware renderer: the glow through the blending material, the frame as a texture.
class WordGlowMaterialNode final : public QSGNode
{
public:
    // A 4 × 4 grid of vertices makes 9 cells of two triangles, 9 × 6 = 54 indices.
    explicit WordGlowMaterialNode(QQuickWindow* window)
        : m_geometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 16, 54, QSGGeometry::UnsignedShortType)
    {
        m_geometry.setDrawingMode(QSGGeometry::DrawTriangles);
        quint16* indices = m_geometry.indexDataAsUShort();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                // The cell's top-left vertex. Row 1, column 2 gives a = 6 and the triangles 6, 7,
                // 10 and 7, 11, 10.
                const quint16 a = quint16(row * 4 + column);
                const quint16 quad[6] = {a, quint16(a + 1), quint16(a + 4), quint16(a + 1), quint16(a + 5), quint16(a + 4)};
                std::memcpy(indices, quad, sizeof quad);
                indices += 6;
            }
        }
        m_glow.setGeometry(&m_geometry);
        m_glow.setMaterial(&m_material);
        // The glow node is a member, so the parent must not delete it; the frame node below
        // belongs to its unique_ptr for the same reason.
        m_glow.setFlag(QSGNode::OwnedByParent, false);
        appendChildNode(&m_glow);
        m_frame.reset(window->createImageNode());
        m_frame->setOwnsTexture(true);
        m_frame->setFiltering(QSGTexture::Linear);
        m_frame->setFlag(QSGNode::OwnedByParent, false);
        // Appended after the glow, so the frame is drawn over it.
        appendChildNode(m_frame.get());
    }
    ~WordGlowMaterialNode() override
    {
        // The children are members and are destroyed before the QSGNode base, so they are detached
        // first.
        removeAllChildNodes();
    }

    void update(QQuickWindow* window, const WordGlowScene& scene)
    {
        const QRectF glowRect = recitationWordGlowRect(scene.word);
        const double margin = WordGlowCache::kMargin;
        const QRectF outer = glowRect.adjusted(-margin, -margin, margin, margin);
        WordGlowCache& cache = WordGlowCache::instance();
        // One copy taken under the cache's lock, so the image and its ratio belong together for
        // the whole update.
        const WordGlowCache::Glow cached = cache.glow();
        std::array<double, 4> xs, ys, us, vs;
        if (cached.isNull()) {
            // Asked for on each update until an image arrives: a call during a render returns at
            // once, and one after a failure tries again.
            cache.prepare();
            // Until the image is ready: this rectangle blurred on its own.
            const QImage coverage = recitationWordGlowCoverage(glowRect, scene.ratio, {}, 0);
            m_direct.reset(window->createTextureFromImage(coverage));
            m_direct->setFiltering(QSGTexture::Linear);
            // The material holds a bare pointer and the reset above freed the old texture, so it
            // is pointed at the new one before anything draws.
            m_material.texture = m_direct.get();
            const QSizeF size = coverage.deviceIndependentSize();
            // Even thirds of the image's own size, paired with even thirds of the texture, stretch
            // nothing: a 90-unit image gets stops at 0, 30, 60 and 90 from the left edge, and the
            // grid draws it as one plain picture.
            xs = {outer.left(), outer.left() + size.width() / 3, outer.left() + 2 * size.width() / 3,
                  outer.left() + size.width()};
            ys = {outer.top(), outer.top() + size.height() / 3, outer.top() + 2 * size.height() / 3,
                  outer.top() + size.height()};
            us = vs = {0.0, 1.0 / 3, 2.0 / 3, 1.0};
        } else {
            const int ready = cache.ready();
            // The count tells which stored image the texture was made from, so a gliding word
            // uploads nothing until the count moves.
            if (!m_cached || ready != m_cachedReady) {
                m_cached.reset(window->createTextureFromImage(cached.image));
                m_cached->setFiltering(QSGTexture::Linear);
                m_cachedReady = ready;
            }
            m_direct.reset();
            m_material.texture = m_cached.get();
            xs = glowNinePatchStops(outer.left(), outer.width());
            ys = glowNinePatchStops(outer.top(), outer.height());
            us = glowNinePatchSourceStops(cached.image.width(), cached.ratio);
            vs = glowNinePatchSourceStops(cached.image.height(), cached.ratio);
            // The source stops are in image pixels and texture coordinates run from 0 to 1: in a
            // 252-pixel image a stop at pixel 123 becomes about 0.488.
            for (double& u : us)
                u /= cached.image.width();
            for (double& v : vs)
                v /= cached.image.height();
        }
        // Vertices are laid out as row × 4 + column, the numbering the constructor's indices rely
        // on.
        QSGGeometry::TexturedPoint2D* vertex = m_geometry.vertexDataAsTexturedPoint2D();
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 4; ++column)
                vertex[row * 4 + column].set(float(xs[column]), float(ys[row]), float(us[column]), float(vs[row]));
        }
        // Opacity above 1 is capped; updateWordGlowNode() has already turned away anything not
        // above 0.
        const double strength = wordGlowAlpha(scene.palette) * std::min(scene.opacity, 1.0);
        // The texture holds only white coverage, so a new palette or opacity changes this tint and
        // needs no new image.
        m_material.tint = premultipliedTint(wordGlowDrawnColour(scene.palette, strength, WordGlowBlend::modes));
        m_material.composite = wordGlowComposite(scene.palette, WordGlowBlend::modes);
        // The geometry and material were changed in place, which the scene graph doesn't notice by
        // itself.
        m_glow.markDirty(QSGNode::DirtyGeometry | QSGNode::DirtyMaterial);

        const QColor colour = QColor::fromRgba(scene.palette.accentColor());
        const double ratio = scene.ratio;
        // The word's position is left out on purpose: while the word glides at one size, the
        // painted frame is reused and only its rectangle moves.
        const bool sameFrame = m_frameSize == scene.word.size() && m_frameOpacity == scene.opacity
            && m_frameColour == colour && m_frameRatio == ratio;
        QRectF placed;
        if (!sameFrame) {
            const QImage image = frameImage(scene.word, colour, std::min(scene.opacity, 1.0), ratio, &placed);
            // The node owns its texture, so the one it replaces is freed here.
            m_frame->setTexture(window->createTextureFromImage(image));
            m_frameSize = scene.word.size();
            m_frameOpacity = scene.opacity;
            m_frameColour = colour;
            m_frameRatio = ratio;
        } else {
            placed = recitationWordFrameRect(scene.word).adjusted(-2, -2, 2, 2);
        }
        // The image was rounded up to whole pixels, so it is drawn at its real size to avoid
        // rescaling: 50.3 units at ratio 2 need 101 pixels and are drawn 50.5 units wide.
        const QSizeF drawn = m_frame->texture() ? QSizeF(m_frame->texture()->textureSize()) / ratio : placed.size();
        m_frame->setRect(QRectF(placed.topLeft(), drawn));
    }

private:
    QSGGeometry m_geometry;
    WordGlowMaterial m_material;
    QSGGeometryNode m_glow;
    std::unique_ptr<QSGImageNode> m_frame;
    std::unique_ptr<QSGTexture> m_cached;
    int m_cachedReady = -1;
    std::unique_ptr<QSGTexture> m_direct;
    QSizeF m_frameSize;
    // No scene that reaches update() has this opacity, so the first call paints the frame.
    double m_frameOpacity = -1;
    QColor m_frameColour;
    double m_frameRatio = 0;
};

// Any other renderer: one texture of the whole scene, the glow source-over.
QSGNode* sourceOverNode(QSGNode* old, QQuickWindow* window, const WordGlowScene& scene)
{
    // The nodes of the other two paths are not image nodes, so after a change of path the cast
    // fails and the old node is replaced.
    auto* node = dynamic_cast<QSGImageNode*>(old);
    if (!node) {
        delete old;
        node = window->createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    const QRectF bounds = scene.bounds();
    const double ratio = scene.ratio;
    // Painted and uploaded again on every update, even when only the word's position changed.
    QImage image(std::max(1, int(std::ceil(bounds.width() * ratio))), std::max(1, int(std::ceil(bounds.height() * ratio))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        paintRecitationWordGlow(p, scene.word.translated(-bounds.topLeft()), scene.palette, scene.opacity,
                                WordGlowBlend::sourceOverOnPaper);
    }
    node->setTexture(window->createTextureFromImage(image));
    node->setRect(QRectF(bounds.topLeft(), image.deviceIndependentSize()));
    return node;
}

} // namespace

QSGNode* updateWordGlowNode(QSGNode* old, QQuickWindow* window, WordGlowRenderPath path, const WordGlowScene& scene)
{
    // The old node is deleted before null is returned, so nothing of the glow stays in the scene
    // graph.
    if (!window || scene.bounds().isEmpty()) {
        delete old;
        return nullptr;
    }
    switch (path) {
    case WordGlowRenderPath::painter: {
        auto* node = dynamic_cast<WordGlowPainterNode*>(old);
        if (!node) {
            delete old;
            node = new WordGlowPainterNode;
        }
        node->window = window;
        node->scene = scene;
        // The renderer can't see that the scene fields changed; this mark makes it draw the node
        // again.
        node->markDirty(QSGNode::DirtyMaterial);
        return node;
    }
    case WordGlowRenderPath::material: {
        auto* node = dynamic_cast<WordGlowMaterialNode*>(old);
        if (!node) {
            delete old;
            node = new WordGlowMaterialNode(window);
        }
        node->update(window, scene);
        return node;
    }
    case WordGlowRenderPath::sourceOver:
        break;
    }
    return sourceOverNode(old, window, scene);
}

} // namespace sq
