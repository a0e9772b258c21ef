#pragma once

// The list that scrolls around the reciters grid, as the drag sees it: its vertical offset
// and extent, its viewport's top and bottom in scene coordinates, and a jump to an offset.
// The flickable's version reads a QML Flickable through its properties; tests script one.

#include <QtCore/QPointer>

class QQuickItem;

namespace sq {

class ReorderScrollPort
{
public:
    virtual ~ReorderScrollPort() = default;
    // False before the list has a size.
    virtual bool hasSize() const = 0;
    virtual double offset() const = 0;
    virtual double minOffset() const = 0;
    virtual double maxOffset() const = 0;
    virtual double viewportTop() const = 0;
    virtual double viewportBottom() const = 0;
    virtual void jumpTo(double offset) = 0;
};

// Over a Flickable (contentY, originY, contentHeight, height); nothing without one.
class FlickableScrollPort final : public ReorderScrollPort
{
public:
    void setFlickable(QQuickItem* flickable) { m_flickable = flickable; }
    QQuickItem* flickable() const { return m_flickable; }

    bool hasSize() const override;
    double offset() const override;
    double minOffset() const override;
    double maxOffset() const override;
    double viewportTop() const override;
    double viewportBottom() const override;
    void jumpTo(double offset) override;

private:
    QPointer<QQuickItem> m_flickable;
};

} // namespace sq
