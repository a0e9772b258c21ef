#pragma once

#include <QtCore/QPointer>
#include <QtCore/QPointF>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

namespace sq {

class MushafReaderScreenState;

// Lies over the pagers and takes the wheel and trackpad pans that turn leaves: a plain
// wheel step while the page is not zoomed goes to the screen's wheel accumulator, a
// trackpad pan gesture (a wheel event with scroll phases) to its pan rule. Everything else
// (Control or Meta with the wheel, any wheel on a zoomed page, in the continuous scroll or in
// a short window's landscape scroll, presses and drags) passes through to the pager and the
// page's zoom viewer below.
class ReaderPointerInput : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(sq::MushafReaderScreenState* screen READ screen WRITE setScreen NOTIFY screenChanged)

public:
    explicit ReaderPointerInput(QQuickItem* parent = nullptr);

    MushafReaderScreenState* screen() const { return m_screen; }
    void setScreen(MushafReaderScreenState* screen);

signals:
    void screenChanged();

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    QPointer<MushafReaderScreenState> m_screen;
    QPointF m_pan;
    bool m_panning = false;
    double m_scale = 1.0;
};

} // namespace sq
