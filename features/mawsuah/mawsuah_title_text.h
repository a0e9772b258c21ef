#pragma once

// A topic's title with one matched stretch marked (a search result): laid out with
// QTextLayout right to left and wrapped to the item's width, the stretch in its own colour and
// weight. The text is plain, never markup. It takes the height its lines need.
// In QML: MawsuahTitleText { text; matchStart; matchEnd; color; matchColor }.

#include <QtGui/QColor>
#include <QtGui/QTextLayout>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <memory>

namespace sq {

class MawsuahTitleText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY layoutChanged)
    // UTF-16 offsets of the marked stretch, end exclusive; none when either is negative.
    Q_PROPERTY(int matchStart READ matchStart WRITE setMatchStart NOTIFY layoutChanged)
    Q_PROPERTY(int matchEnd READ matchEnd WRITE setMatchEnd NOTIFY layoutChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY layoutChanged)
    Q_PROPERTY(double pixelSize READ pixelSize WRITE setPixelSize NOTIFY layoutChanged)
    Q_PROPERTY(int weight READ weight WRITE setWeight NOTIFY layoutChanged)
    Q_PROPERTY(int matchWeight READ matchWeight WRITE setMatchWeight NOTIFY layoutChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor matchColor READ matchColor WRITE setMatchColor NOTIFY colorsChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY layoutChanged)

public:
    explicit MawsuahTitleText(QQuickItem* parent = nullptr);
    ~MawsuahTitleText() override;

    QString text() const { return m_text; }
    void setText(const QString& text);
    int matchStart() const { return m_matchStart; }
    void setMatchStart(int start);
    int matchEnd() const { return m_matchEnd; }
    void setMatchEnd(int end);
    QString fontFamily() const { return m_family; }
    void setFontFamily(const QString& family);
    double pixelSize() const { return m_pixelSize; }
    void setPixelSize(double size);
    int weight() const { return m_weight; }
    void setWeight(int weight);
    int matchWeight() const { return m_matchWeight; }
    void setMatchWeight(int weight);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor matchColor() const { return m_matchColor; }
    void setMatchColor(const QColor& color);
    int lineCount() const;

    void paint(QPainter* painter) override;

signals:
    void layoutChanged();
    void colorsChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void relayout();
    QList<QTextLayout::FormatRange> formats(bool withColours) const;

    QString m_text;
    int m_matchStart = -1;
    int m_matchEnd = -1;
    QString m_family;
    double m_pixelSize = 14;
    int m_weight = 700;
    int m_matchWeight = 900;
    QColor m_color = Qt::black;
    QColor m_matchColor = Qt::black;
    std::unique_ptr<QTextLayout> m_layout;
    double m_laidOutWidth = -1;
};

} // namespace sq
