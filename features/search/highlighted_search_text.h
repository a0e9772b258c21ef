#pragma once

// An ayah text with its matches highlighted: laid out with QTextLayout, right to left and right
// aligned, wrapped to the item's width, in the Quran text style (size 20, line height 2), the
// merged ranges drawn in the highlight colour over the highlight background. The text is plain,
// never markup: "<", "&" and tags show as written. It takes the height its lines need.
// In QML: HighlightedSearchText { text; ranges: [[s, e], ...] }.

#include <QtCore/QVariantList>
#include <QtGui/QColor>
#include <QtGui/QTextLayout>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickPaintedItem>

#include <memory>
#include <utility>

namespace sq {

class HighlightedSearchText : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY layoutChanged)
    // [[start, end], ...] in the text's UTF-16 offsets; merged, clipped and ordered here.
    Q_PROPERTY(QVariantList ranges READ ranges WRITE setRanges NOTIFY layoutChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY colorsChanged)
    Q_PROPERTY(QColor highlightBackground READ highlightBackground WRITE setHighlightBackground NOTIFY colorsChanged)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY layoutChanged)
    // The merged ranges drawn highlighted, [[start, end], ...].
    Q_PROPERTY(QVariantList shownRanges READ shownRanges NOTIFY layoutChanged)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY layoutChanged)

public:
    explicit HighlightedSearchText(QQuickItem* parent = nullptr);
    ~HighlightedSearchText() override;

    QString text() const { return m_text; }
    void setText(const QString& text);
    QVariantList ranges() const { return m_ranges; }
    void setRanges(const QVariantList& ranges);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor& color);
    QColor highlightBackground() const { return m_highlightBackground; }
    void setHighlightBackground(const QColor& color);
    double fontSize() const { return m_fontSize; }
    void setFontSize(double size);
    QVariantList shownRanges() const;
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
    QList<QTextLayout::FormatRange> formats() const;

    QString m_text;
    QVariantList m_ranges;
    QList<std::pair<qsizetype, qsizetype>> m_merged;
    QColor m_color = Qt::black;
    QColor m_highlightColor = Qt::black;
    QColor m_highlightBackground = Qt::transparent;
    double m_fontSize = 20;
    std::unique_ptr<QTextLayout> m_layout;
    double m_laidOutWidth = -1;
};

} // namespace sq
