#pragma once

// A topic's title (or a search hit's snippet) with one matched stretch marked: laid out with
// QTextLayout right to left and wrapped to the item's width, the stretch in its own colour and
// weight, on its own background when one is given. The text is plain, never markup. It takes
// the height its lines need; with a most lines count the text is cut to them and ends in "…"
// (never between the halves of a surrogate pair).
// In QML: MawsuahTitleText { text; matchStart; matchEnd; color; matchColor; matchBackground;
// lineHeight; maximumLineCount }.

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
    // Transparent: no background behind the stretch.
    Q_PROPERTY(QColor matchBackground READ matchBackground WRITE setMatchBackground NOTIFY colorsChanged)
    // A line's height as a factor of the size; 0 takes the font's own.
    Q_PROPERTY(double lineHeight READ lineHeight WRITE setLineHeight NOTIFY layoutChanged)
    // 0: every line.
    Q_PROPERTY(int maximumLineCount READ maximumLineCount WRITE setMaximumLineCount NOTIFY layoutChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY layoutChanged)
    Q_PROPERTY(bool truncated READ truncated NOTIFY layoutChanged)
    // The text as drawn: the text, or its cut ending in "…".
    Q_PROPERTY(QString shownText READ shownText NOTIFY layoutChanged)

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
    QColor matchBackground() const { return m_matchBackground; }
    void setMatchBackground(const QColor& color);
    double lineHeight() const { return m_lineHeight; }
    void setLineHeight(double factor);
    int maximumLineCount() const { return m_maxLines; }
    void setMaximumLineCount(int count);
    int lineCount() const;
    bool truncated() const { return m_shown != m_text; }
    QString shownText() const { return m_shown; }

    void paint(QPainter* painter) override;

signals:
    void layoutChanged();
    void colorsChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void relayout();
    double layOut(const QString& text);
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
    QColor m_matchBackground = Qt::transparent;
    double m_lineHeight = 0;
    int m_maxLines = 0;
    QString m_shown; // the text, or its cut with "…"
    std::unique_ptr<QTextLayout> m_layout;
    double m_laidOutWidth = -1;
};

} // namespace sq
