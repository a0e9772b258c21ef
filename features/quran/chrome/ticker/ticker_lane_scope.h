#pragma once

#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

// Marks its box as the lane a page ticker inside it opens its panel over; the panel reaches
// insetTop above and insetBottom below the box. Looking it up registers no dependency.
class TickerLaneScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double insetTop READ insetTop WRITE setInsetTop NOTIFY insetsChanged)
    Q_PROPERTY(double insetBottom READ insetBottom WRITE setInsetBottom NOTIFY insetsChanged)

public:
    using QQuickItem::QQuickItem;

    double insetTop() const { return m_top; }
    void setInsetTop(double v);
    double insetBottom() const { return m_bottom; }
    void setInsetBottom(double v);

    // The nearest lane above item (the item itself included), or null.
    static TickerLaneScope* nearest(QQuickItem* item);

signals:
    void insetsChanged();

private:
    double m_top = 0;
    double m_bottom = 0;
};

} // namespace sq
