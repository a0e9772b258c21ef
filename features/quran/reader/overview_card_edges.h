#pragma once

// The edges of a page card in the reader's overview, drawn behind the page (its shadow) and
// over it (the edge shade and spine line at the binding, and a border open on the binding
// side), so that each page reads as a card on the dimmed ground. The item extends `bleed`
// beyond the leaf it covers on every side (room for the shadow's blur behind, for the border
// over it); the card rectangle is given in the leaf's coordinates.
//
// The edges are a handful of scene-graph nodes: rectangles for the border and spine, a small
// gradient strip for the shade, and nine slices of one small shadow patch made once for all
// cards. Opening the overview builds these nodes; it paints no pixmap of the page's size (a
// painted card gave its pixmap back at rest and painted it afresh in the opening's first frame).

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <optional>

class QPainter;

namespace sq {

// The colours a part of a card draws (its back or its front), each none when the part has none.
struct OverviewCardStyle
{
    std::optional<QColor> shadow;
    std::optional<QColor> border;
    std::optional<QColor> edgeShade;
    std::optional<QColor> spine;
    bool operator==(const OverviewCardStyle&) const = default;
};

// One piece of a card's edges, in the coordinates the card rectangle is given in.
struct OverviewCardPiece
{
    enum class Kind {
        Fill,   // the rectangle in the colour
        Shadow, // a slice (`source`, patch pixels) of the shadow patch, at the colour's alpha
        Shade,  // a gradient from the colour at the spine side to nothing across the rectangle
    };
    Kind kind = Kind::Fill;
    QRectF rect;
    QColor colour;
    QRectF source;
    bool fromRight = false; // Shade: the spine is the rectangle's right edge
    bool operator==(const OverviewCardPiece&) const = default;
};

class OverviewCardEdges : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Part part READ part WRITE setPart NOTIFY changed)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY changed)
    Q_PROPERTY(QRectF cardRect READ cardRect WRITE setCardRect NOTIFY changed)
    Q_PROPERTY(bool odd READ odd WRITE setOdd NOTIFY changed)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY changed)
    Q_PROPERTY(double bleed READ bleed NOTIFY changed)

public:
    // Back: the shadow, behind the page. Front: edge shade, spine line and border, over it.
    enum class Part { Back, Front };
    Q_ENUM(Part)

    // Three sigmas of the blur and the shadow's drop; the border's stroke beyond the card.
    static constexpr double kBackBleed = 96;
    static constexpr double kFrontBleed = 4;
    static constexpr double kShadowSigma = 30;
    static constexpr double kShadowDrop = 4;

    // The back's shadow is black at 32 % on a dark palette, 10 % on a light one; the front's
    // border is the accent, its edge shade black at 28 % or 7 %, and its spine line the accent
    // at 50 % on odd (right-hand) pages only.
    static OverviewCardStyle styleFor(Part part, bool dark, const QColor& accent, bool odd);
    // The pieces of a card of rectangle r at full strength. The binding (spine) edge is r's
    // left on an odd page, its right on an even one; the shadow keeps to the outer side of it.
    static QList<OverviewCardPiece> piecesFor(const QRectF& r, bool odd, const OverviewCardStyle& style);
    // The shadow of a square card wider than the blur, its straight middle one pixel, at half
    // the screen's resolution: black, its alpha the blur's. Made once, shared by every card.
    static const QImage& shadowPatch();
    // Paints a card of rectangle r (the painter's coordinates) at progress t: every colour's
    // opacity is multiplied by t, nothing at t ≤ 0. The same pieces the item's nodes draw.
    static void paintCard(QPainter* painter, const QRectF& r, double t, bool odd, const OverviewCardStyle& style);

    explicit OverviewCardEdges(QQuickItem* parent = nullptr);

    Part part() const { return m_part; }
    void setPart(Part part) { set(m_part, part); }
    double progress() const { return m_progress; }
    void setProgress(double progress) { set(m_progress, progress); }
    QRectF cardRect() const { return m_cardRect; }
    void setCardRect(const QRectF& rect) { set(m_cardRect, rect); }
    bool odd() const { return m_odd; }
    void setOdd(bool odd) { set(m_odd, odd); }
    bool dark() const { return m_dark; }
    void setDark(bool dark) { set(m_dark, dark); }
    QColor accent() const { return m_accent; }
    void setAccent(const QColor& accent) { set(m_accent, accent); }
    double bleed() const { return m_part == Part::Back ? kBackBleed : kFrontBleed; }

    // What the next frame draws, in the item's coordinates.
    QList<OverviewCardPiece> pieces() const;

signals:
    void changed();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;

private:
    template <typename T>
    void set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
        update();
    }

    Part m_part = Part::Back;
    double m_progress = 1;
    QRectF m_cardRect;
    bool m_odd = true;
    bool m_dark = false;
    QColor m_accent = QColor(0xB8, 0x91, 0x2F);
};

} // namespace sq
