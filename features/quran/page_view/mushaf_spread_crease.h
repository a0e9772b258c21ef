#pragma once

// Two thin decorations that make a page on screen read as a page of a bound book: the spine
// crease, a one-device-pixel line along the binding edge of each odd (right-hand) page,
// faded at its ends, which in a spread is the fold between the facing pages; and the page
// edge line, a gilt or plain line just outside each page's fore-edge. Both follow the
// full-page frame: the crease stretches to the frame's border as the frame fades in, the edge
// line fades out. Each is a scene-graph item over the whole leaf that draws only its band, so
// a tick of the frame amount moves a few nodes. Pointers pass through.

#include "core/theme/mushaf_palette.h"
#include "features/quran/view/widgets/mushaf/sdq_full_page_geometry.h"

#include <QtCore/QRectF>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <optional>

namespace sq {

// The binding-side inset of a page's text art, in art units (3904 wide): how far the
// printed text stands from the spine beyond the image's edge; 0 for pages 1 and 2 and
// outside 1..602. The crease's reach is max(0, inset − 6).
int mushafBindingInset(int page);
double mushafCreaseInset(int page);

// How the crease is drawn: its line colour and whether it multiplies (light palettes) or
// covers (dark ones). The shade and highlight are transparent and never drawn.
struct MushafCreaseInks
{
    enum class Blend { SourceOver, Multiply };

    QRgb shade = 0;
    Blend blend = Blend::SourceOver;
    QRgb highlight = 0;
    QRgb line = 0;

    // Dark: black at 55 % on paper of relative luminance 0.002 or more, else white at 7.5 %.
    // Light: the paper moved 62 % toward #3A2812, at 22 %, multiplied.
    static MushafCreaseInks of(const MushafPalette& palette);
    // The colour drawn over the paper: a multiplying line is multiplied with the paper here,
    // since the scene graph blends source-over only.
    QRgb drawnOver(QRgb paper) const;
    bool operator==(const MushafCreaseInks& other) const = default;
};

// The sRGB relative luminance of a colour (0 black, 1 white).
double mushafRelativeLuminance(QRgb colour);

// The crease's vertical extent and its reach from the spine into the page, page space.
struct MushafCreaseSpan
{
    double top = 0;
    double bottom = 0;
    double width = 0;
};

// The crease's span on a leaf of `size`: along the image's binding edge (plus the page's
// inset), stretched toward the frame's border at 276 art units inside its binding edge as
// the frame's opacity rises.
MushafCreaseSpan mushafCreaseSpan(QSizeF size, bool odd, const QRectF& imageRect, double inset,
                                  const SdqFullPageGeometry* geometry, double t);

class MushafSpreadCrease : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY changed)
    Q_PROPERTY(QRectF imageRect READ imageRect WRITE setImageRect NOTIFY changed)
    Q_PROPERTY(sq::MushafPalette palette READ palette WRITE setPalette NOTIFY changed)
    Q_PROPERTY(QVariant geometry READ geometryValue WRITE setGeometryValue NOTIFY changed)
    // The frame amount (the reader's controller); ignored without a geometry.
    Q_PROPERTY(double t READ t WRITE setT NOTIFY tChanged)
    // The overview's progress 0..1 (0 without an overview): the crease fades out with it.
    Q_PROPERTY(double overview READ overview WRITE setOverview NOTIFY changed)

public:
    // The fade at each end: 6 % of the length, 8 to 48 pixels.
    static double fadeLength(double height);

    explicit MushafSpreadCrease(QQuickItem* parent = nullptr);

    int page() const { return m_page; }
    void setPage(int page);
    const QRectF& imageRect() const { return m_imageRect; }
    void setImageRect(const QRectF& rect);
    const MushafPalette& palette() const { return m_palette; }
    void setPalette(const MushafPalette& palette);
    QVariant geometryValue() const { return QVariant::fromValue(m_geometry); }
    void setGeometryValue(const QVariant& value);
    void setGeometry(SdqFullPageGeometryPtr geometry);
    double t() const { return m_t; }
    void setT(double t);
    double overview() const { return m_overview; }
    void setOverview(double progress);

    // What the next frame draws: nothing, or the band (x 0 to the hairline, top to bottom) in
    // this colour with its ends faded.
    struct Band
    {
        QRectF rect;
        QColor colour;
        double opacity = 1; // the overview's fade
        double fade = 0;    // the length of each faded end
    };
    std::optional<Band> band() const;

signals:
    void changed();
    void tChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    int m_page = 0;
    QRectF m_imageRect;
    MushafPalette m_palette;
    SdqFullPageGeometryPtr m_geometry;
    double m_t = 0;
    double m_overview = 0;
};

class MushafBindingEdgeLine : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QRectF imageRect READ imageRect WRITE setImageRect NOTIFY changed)
    Q_PROPERTY(bool odd READ odd WRITE setOdd NOTIFY changed)
    Q_PROPERTY(sq::MushafPalette palette READ palette WRITE setPalette NOTIFY changed)
    // Gilt (3 pixels in the accent) or a plain hairline.
    Q_PROPERTY(bool gilt READ gilt WRITE setGilt NOTIFY changed)
    // The frame amount: the line fades out by 1 − sdqFrameOpacity(t).
    Q_PROPERTY(double t READ t WRITE setT NOTIFY tChanged)

public:
    explicit MushafBindingEdgeLine(QQuickItem* parent = nullptr);

    const QRectF& imageRect() const { return m_imageRect; }
    void setImageRect(const QRectF& rect);
    bool odd() const { return m_odd; }
    void setOdd(bool odd);
    const MushafPalette& palette() const { return m_palette; }
    void setPalette(const MushafPalette& palette);
    bool gilt() const { return m_gilt; }
    void setGilt(bool gilt);
    double t() const { return m_t; }
    void setT(double t);

    // The line's colour (the chrome's accent at 0.42, 0.3, 0.72 or 0.45 by darkness and gilt)
    // and width (3, or one device pixel).
    QColor colour() const;
    double lineWidth() const;
    // Its rectangle just outside the fore-edge (straddling the image edge when there is no
    // room), or empty.
    QRectF lineRect() const;
    double opacityNow() const;

signals:
    void changed();
    void tChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    QRectF m_imageRect;
    bool m_odd = true;
    MushafPalette m_palette;
    bool m_gilt = true;
    double m_t = 0;
};

} // namespace sq
