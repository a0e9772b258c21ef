#pragma once

// The index button's picture: a book stand drawn in one colour, painted the way the icon set
// is (its "currentColor" replaced, drawn through an image that keeps the opacity).

#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <memory>

class QSvgRenderer;

namespace sq {

class RehalPictureView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY colorChanged)

public:
    static constexpr auto kAsset = "assets/images/quran/rehal.svg";

    explicit RehalPictureView(QQuickItem* parent = nullptr);
    ~RehalPictureView() override;

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool isValid() const { return bool(m_renderer); }

    void paint(QPainter* painter) override;

    // The picture with its colour set to `color` (opaque); empty when the resource is missing.
    static QByteArray coloredSvg(const QColor& color);

signals:
    void colorChanged();

private:
    void reload();

    QColor m_color = Qt::black;
    std::unique_ptr<QSvgRenderer> m_renderer;
    QImage m_image;
};

} // namespace sq
