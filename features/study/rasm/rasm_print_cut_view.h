#pragma once

// A cited word of the rasm book drawn from its printed-word cut: (w × scale + 2) wide, the
// outline scaled by 0.62 × height ÷ size with its baseline at 0.68 × height, one unit of
// margin each side. It repaints only when the cut, the colour, the scale or the baseline
// changes, so rebuilding a rule tile costs no painting.

#include "data/rasm_ink/rasm_print_cut.h"

#include <QtGui/QColor>
#include <QtQuick/QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace sq {

// What a cut was last painted with.
struct RasmCutPaint
{
    const RasmPrintCut* cut = nullptr;
    QColor color;
    double scale = 0;
    double baseline = 0;

    bool operator==(const RasmCutPaint&) const = default;
};

class RasmPrintCutView : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString ruleId READ ruleId WRITE setRuleId NOTIFY cutChanged)
    Q_PROPERTY(QString word READ word WRITE setWord NOTIFY cutChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool hasCut READ hasCut NOTIFY cutChanged)
    Q_PROPERTY(int repaints READ repaints NOTIFY repaintAsked)

public:
    explicit RasmPrintCutView(QQuickItem* parent = nullptr);

    QString ruleId() const { return m_ruleId; }
    void setRuleId(const QString& id);
    QString word() const { return m_word; }
    void setWord(const QString& word);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    bool hasCut() const { return bool(m_cut); }
    // How often the view asked to be painted again.
    int repaints() const { return m_repaints; }

    // For a view given its cut directly (tests, the gallery).
    void setCut(RasmPrintCutPtr cut);

    void paint(QPainter* painter) override;

signals:
    void cutChanged();
    void colorChanged();
    void repaintAsked();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void resolve();
    void refresh();
    RasmCutPaint wanted() const;

    QString m_ruleId;
    QString m_word;
    QColor m_color = Qt::black;
    RasmPrintCutPtr m_cut;
    RasmCutPaint m_last;
    RasmCutPaint m_asked;
    int m_repaints = 0;
};

} // namespace sq
