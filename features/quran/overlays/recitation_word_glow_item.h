#pragma once

// The layer that paints the recited word's glow and frame over the printed page: the glide's
// rectangle (page fractions) mapped into the page rectangle, in the palette's accent. It
// draws through the node of its window's renderer (word_glow_nodes.h), so the glow blends
// over the page beneath it, and repaints when its inputs change or the glow image becomes
// ready. Nothing is drawn without a rectangle or at an opacity of 0.

#include "core/theme/mushaf_palette.h"
#include "features/quran/overlays/word_glow_nodes.h"

#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

class RecitationWordGlowItem : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    // The word in page fractions (empty: none).
    Q_PROPERTY(QRectF wordRect READ wordRect WRITE setWordRect NOTIFY inputsChanged)
    Q_PROPERTY(QRectF pageRect READ pageRect WRITE setPageRect NOTIFY inputsChanged)
    // Only decides repaints (the glow takes the palette's own accent).
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY inputsChanged)
    // The glide's opacity (the item's own opacity multiplies it).
    Q_PROPERTY(double strength READ strength WRITE setStrength NOTIFY inputsChanged)
    Q_PROPERTY(sq::MushafPalette palette READ palette WRITE setPalette NOTIFY inputsChanged)
    // "painter", "material" or "sourceOver": how the window's renderer blends the glow.
    Q_PROPERTY(QString renderPath READ renderPathName NOTIFY renderPathChanged)
    // Repaints asked for (tests count them).
    Q_PROPERTY(int repaints READ repaints NOTIFY repaintsChanged)

public:
    struct Inputs
    {
        QRectF word; // page fractions
        QRectF pageRect;
        QColor colour;
        double opacity = 0;
        MushafPalette palette;
    };

    explicit RecitationWordGlowItem(QQuickItem* parent = nullptr);

    // The word mapped into the page rectangle: x → left + x × width, y → top + y × height.
    static QRectF mappedWord(const QRectF& word, const QRectF& pageRect);
    // Rectangle, page rectangle, colour or opacity differ, or the palettes are not equal.
    static bool shouldRepaint(const Inputs& before, const Inputs& after);
    static WordGlowScene sceneOf(const Inputs& inputs);

    const Inputs& inputs() const { return m_inputs; }
    QRectF wordRect() const { return m_inputs.word; }
    void setWordRect(const QRectF& rect);
    QRectF pageRect() const { return m_inputs.pageRect; }
    void setPageRect(const QRectF& rect);
    QColor colour() const { return m_inputs.colour; }
    void setColour(const QColor& colour);
    double strength() const { return m_inputs.opacity; }
    void setStrength(double opacity);
    MushafPalette palette() const { return m_inputs.palette; }
    void setPalette(const MushafPalette& palette);
    QString renderPathName() const;
    int repaints() const { return m_repaints; }

signals:
    void inputsChanged();
    void renderPathChanged();
    void repaintsChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void change(const Inputs& next);
    void repaint();

    Inputs m_inputs;
    std::optional<WordGlowRenderPath> m_path;
    std::optional<WordGlowRenderPath> m_nodePath;
    int m_repaints = 0;
};

} // namespace sq
