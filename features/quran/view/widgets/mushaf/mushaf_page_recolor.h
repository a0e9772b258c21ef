#pragma once

// Recolouring a compiled page while it is decoded (each layer's sentinel replaced by the
// reader's colour of that layer), and the tint that gives raster page images the theme's look.

#include "packages/mushaf_share/inks.h"
#include "packages/vector_stream/vector_picture.h"

#include <QtCore/QByteArrayView>
#include <QtGui/QColor>
#include <QtGui/QImage>

#include <array>
#include <memory>

namespace sq {

// Decodes a compiled drawing stream into a picture, every paint colour found in `map`
// replaced by its mapped colour. Throws VectorStreamError when the stream is malformed.
std::shared_ptr<const VectorPicture> decodeRecolouredMushafPage(QByteArrayView stream, const MushafRecolourMap& map);

// Forwards every callback to the wrapped listener, with paint colours found in the map
// replaced; path callbacks reach the path the wrapped listener is building unchanged.
class MushafRecolourListener : public VectorStreamListener
{
public:
    MushafRecolourListener(VectorStreamListener& wrapped, const MushafRecolourMap& map);

    void onSize(QSizeF size) override;
    void onPaint(quint32 id, const VectorPaint& paint) override;
    void onPathStart(quint32 id, Qt::FillRule fillRule) override;
    void onPathMoveTo(QPointF p) override;
    void onPathLineTo(QPointF p) override;
    void onPathCubicTo(QPointF c1, QPointF c2, QPointF end) override;
    void onPathClose() override;
    void onPathEnd() override;
    void onDrawPath(quint32 pathId, quint32 paintId) override;
    void onImage(quint32 id, QByteArrayView encoded) override;
    void onDrawImage(quint32 imageId, const QRectF& rect, const QTransform& transform) override;

private:
    VectorStreamListener& m_wrapped;
    const MushafRecolourMap& m_map;
};

// A 4 × 5 colour matrix: rows give output red, green, blue and alpha; columns multiply the
// input red, green, blue and alpha; the fifth column adds an offset on the 0-255 scale.
using MushafColourMatrix = std::array<float, 20>;

extern const MushafColourMatrix kMushafDimMatrix;
extern const MushafColourMatrix kMushafGreyInversionMatrix;
extern const MushafColourMatrix kMushafTintedInversionMatrix;

// How a page asset is tinted for the reader's theme.
struct MushafPageTint
{
    enum class Kind { None, Matrix, Multiply };
    Kind kind = Kind::None;
    MushafColourMatrix matrix{};
    QColor multiply; // for Multiply: the colour the image is multiplied by

    // The tint applied to an image (premultiplied or not); None returns it unchanged.
    QImage apply(const QImage& image) const;
};

// A vector page (".svgz", recoloured by layer) is never tinted. A raster page in a dark
// palette: the tinted inversion, or with pure-black mode the grey inversion (the dim matrix
// for the opening pages 1 and 2). In a light palette: multiplied by the chrome's background.
MushafPageTint mushafPageTint(const QString& asset, bool dark, int page, bool oled, const QColor& chromeBackground);
// The same, with the background of the app-wide chrome (interface thread only).
MushafPageTint mushafPageTint(const QString& asset, bool dark, int page, bool oled);

} // namespace sq
