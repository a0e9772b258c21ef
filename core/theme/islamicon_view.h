#pragma once

#include "core/theme/islamicon.h"

#include <QtGui/QImage>
#include <QtQuick/QQuickPaintedItem>

#include <memory>

class QSvgRenderer;

namespace sq {

// Draws one Islamic icon in a size x size box in the given colour; a colour with alpha below 1
// draws the opaque icon at that opacity. It takes exactly its size and never fills its parent.
// In QML: IslamiconView { icon: "quranSearch"; size: 24; color: AppColors.primary }. A drawing
// of another room made the same way (one colour, "currentColor") is named by its resource path
// instead: IslamiconView { source: ":/assets/images/quran/rehal.svg" }; the icon wins when set.
class IslamiconView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString icon READ iconName WRITE setIconName NOTIFY iconChanged)
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY iconChanged)
    Q_PROPERTY(double size READ size WRITE setSize NOTIFY sizeChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY iconChanged)

public:
    explicit IslamiconView(QQuickItem* parent = nullptr);
    ~IslamiconView() override;

    QString iconName() const;
    void setIconName(const QString& name);
    std::optional<Islamicon> icon() const { return m_icon; }
    void setIcon(Islamicon icon);
    QString source() const { return m_source; }
    void setSource(const QString& source);
    double size() const { return m_size; }
    void setSize(double size);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool isValid() const;

    void paint(QPainter* painter) override;

    // The icon's drawing with its current colour set to `color` (made opaque); empty when the
    // icon's file is missing.
    static QByteArray coloredSvg(Islamicon icon, const QColor& color);
    // The same for the drawing at a resource path (":/...").
    static QByteArray coloredSvgAt(const QString& resourcePath, const QColor& color);

signals:
    void iconChanged();
    void sizeChanged();
    void colorChanged();

private:
    void reload();

    std::optional<Islamicon> m_icon;
    QString m_source;
    double m_size = 24.0;
    QColor m_color = Qt::black;
    std::unique_ptr<QSvgRenderer> m_renderer;
    QImage m_image;
};

} // namespace sq
