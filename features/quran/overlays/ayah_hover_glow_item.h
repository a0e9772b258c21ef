#pragma once

#include "core/kit/sparse_painted_item.h"
#include "features/quran/overlays/ayah_hover_target.h"

#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QPainter;

namespace sq {

// The desktop's glow over the ayah under the pointer: the ayah's wash outline filled with a
// radial gradient centred at the pointer, scaled by the hover fade's strength. Repaints on
// every change of the target or the strength, and of the page, page rectangle or colour.
class AyahHoverGlowItem : public SparsePaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    // An AyahHoverTarget, or null.
    Q_PROPERTY(QVariant target READ targetValue WRITE setTargetValue NOTIFY targetChanged)
    Q_PROPERTY(double strength READ strength WRITE setStrength NOTIFY strengthChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
    Q_PROPERTY(QRectF pageRect READ pageRect WRITE setPageRect NOTIFY pageRectChanged)
    Q_PROPERTY(QColor colour READ colour WRITE setColour NOTIFY colourChanged)

public:
    struct Inputs
    {
        std::optional<AyahHoverTarget> target;
        double strength = 0;
        int page = 0;
        QRectF pageRect;
        QColor colour;
    };

    // The gradient's alphas at its centre and at its rim; none when nothing is drawn (a
    // strength of 0.01 or less).
    struct GlowAlphas
    {
        double centre = 0;
        double rim = 0;
    };
    static std::optional<GlowAlphas> glowAlphas(double strength);
    // max(bounds height, 0.55 × bounds width), or 1 when that is not positive.
    static double glowRadius(const QRectF& bounds);
    static void paintGlow(QPainter& painter, const Inputs& inputs);

    explicit AyahHoverGlowItem(QQuickItem* parent = nullptr);

    void paint(QPainter* painter) override;

    const Inputs& inputs() const { return m_inputs; }
    int repaintRequests() const { return m_repaintRequests; }

    QVariant targetValue() const;
    void setTargetValue(const QVariant& target);
    void setTarget(std::optional<AyahHoverTarget> target);
    double strength() const { return m_inputs.strength; }
    void setStrength(double strength);
    int page() const { return m_inputs.page; }
    void setPage(int page);
    QRectF pageRect() const { return m_inputs.pageRect; }
    void setPageRect(const QRectF& rect);
    QColor colour() const { return m_inputs.colour; }
    void setColour(const QColor& colour);

signals:
    void targetChanged();
    void strengthChanged();
    void pageChanged();
    void pageRectChanged();
    void colourChanged();

private:
    void repaint();
    template <class T>
    bool setInput(T Inputs::*field, const T& value);

    Inputs m_inputs;
    int m_repaintRequests = 0;
};

} // namespace sq
