#pragma once

#include "core/raster/alpha_blur.h"

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQuick/QQuickPaintedItem>

namespace sq {

// The alpha of a rounded rectangle (w × h, corner radius r) blurred with sigma, with room
// for the blur around it (`padding` on every side, returned). Cached.
QImage blurredRoundedRect(QSizeF size, double radius, double sigma, int* padding);

// Paints that blurred shape for `target` (the shape's rectangle), tinted with `color`. Large
// shapes are drawn as nine slices of a small blurred square: their straight edges blur alike.
void paintSoftShadow(QPainter* painter, const QRectF& target, double radius, double sigma, const QColor& color);

// Draws the picture to cover `frame` (its middle part of the frame's aspect), clipped to the
// frame's rounded corners; nothing for a null picture or an empty frame.
void paintImageCovering(QPainter* painter, const QRectF& frame, const QImage& image, double radius);

// Soft shadows of a rounded rectangle, and an optional rim around it. The shape R is this
// item's rectangle shrunk by `shapeMargin` on every side (the margin leaves room for the
// blur); each layer ({color, blur, dx, dy, spread}) fills R grown by `spread` (0 when absent)
// and moved by (dx, dy) through a Gaussian blur of the blur radius. With `outsideOnly` nothing is drawn on R itself, so a translucent face
// over it keeps its own colour.
class SoftShadow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(double shapeMargin READ shapeMargin WRITE setShapeMargin NOTIFY changed)
    Q_PROPERTY(QVariantList layers READ layers WRITE setLayers NOTIFY changed)
    Q_PROPERTY(bool outsideOnly READ outsideOnly WRITE setOutsideOnly NOTIFY changed)
    Q_PROPERTY(QColor rimColor READ rimColor WRITE setRimColor NOTIFY changed)
    Q_PROPERTY(double rimWidth READ rimWidth WRITE setRimWidth NOTIFY changed)
    Q_PROPERTY(double rimGrow READ rimGrow WRITE setRimGrow NOTIFY changed)

public:
    explicit SoftShadow(QQuickItem* parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double v) { set(m_radius, v); }
    double shapeMargin() const { return m_margin; }
    void setShapeMargin(double v) { set(m_margin, v); }
    QVariantList layers() const { return m_layers; }
    void setLayers(const QVariantList& layers);
    bool outsideOnly() const { return m_outsideOnly; }
    void setOutsideOnly(bool v) { set(m_outsideOnly, v); }
    QColor rimColor() const { return m_rimColor; }
    void setRimColor(const QColor& v) { set(m_rimColor, v); }
    double rimWidth() const { return m_rimWidth; }
    void setRimWidth(double v) { set(m_rimWidth, v); }
    double rimGrow() const { return m_rimGrow; }
    void setRimGrow(double v) { set(m_rimGrow, v); }

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    template<typename T>
    void set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
        update();
    }

    double m_radius = 0;
    double m_margin = 0;
    QVariantList m_layers;
    bool m_outsideOnly = true;
    QColor m_rimColor = Qt::transparent;
    double m_rimWidth = 1;
    double m_rimGrow = 0.5;
};

// The hairline along a sheet's top edge and its two top corners, 1 pixel wide.
class SheetTopHairline : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit SheetTopHairline(QQuickItem* parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    double m_radius = 0;
    QColor m_color = Qt::transparent;
};

// The blurred shadow of one glyph (an icon's soft shadow; SoftShadow draws rounded shapes
// only): the code point in `family` at `pixelSize`, centred in the item and moved by
// (dx, dy), its alpha blurred by the blur radius `blur` and tinted `color`. The item must
// reach `padding` past the glyph's box on every side, where the blur fades out.
class GlyphShadow : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int glyph READ glyph WRITE setGlyph NOTIFY changed)
    Q_PROPERTY(QString family READ family WRITE setFamily NOTIFY changed)
    Q_PROPERTY(QString styleName READ styleName WRITE setStyleName NOTIFY changed)
    Q_PROPERTY(double pixelSize READ pixelSize WRITE setPixelSize NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double blur READ blur WRITE setBlur NOTIFY changed)
    Q_PROPERTY(double dx READ dx WRITE setDx NOTIFY changed)
    Q_PROPERTY(double dy READ dy WRITE setDy NOTIFY changed)
    Q_PROPERTY(int padding READ padding NOTIFY changed)

public:
    explicit GlyphShadow(QQuickItem* parent = nullptr);

    int glyph() const { return m_glyph; }
    void setGlyph(int v) { set(m_glyph, v); }
    QString family() const { return m_family; }
    void setFamily(const QString& v) { set(m_family, v); }
    QString styleName() const { return m_styleName; }
    void setStyleName(const QString& v) { set(m_styleName, v); }
    double pixelSize() const { return m_pixelSize; }
    void setPixelSize(double v) { set(m_pixelSize, v); }
    QColor color() const { return m_color; }
    void setColor(const QColor& v) { set(m_color, v); }
    double blur() const { return m_blur; }
    void setBlur(double v) { set(m_blur, v); }
    double dx() const { return m_dx; }
    void setDx(double v) { set(m_dx, v); }
    double dy() const { return m_dy; }
    void setDy(double v) { set(m_dy, v); }
    // Three sigma of the blur, rounded up.
    int padding() const;

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    template<typename T>
    void set(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        emit changed();
        update();
    }

    int m_glyph = 0;
    QString m_family;
    QString m_styleName;
    double m_pixelSize = 14;
    QColor m_color = Qt::transparent;
    double m_blur = 0;
    double m_dx = 0;
    double m_dy = 0;
};

} // namespace sq
