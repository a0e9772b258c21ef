#pragma once

// Where each page image lies on screen, as the leaves last reported it: the recitation rule
// of the bars (ReaderBarsControl) finds the recited ayah's lines through it. A report whose
// top and height both moved by less than half a pixel is not news; a new rectangle of the
// current page runs the rule again.

#include <QtCore/QHash>
#include <QtCore/QRectF>

#include <functional>

namespace sq {

class ReaderPageImageRects
{
public:
    struct Ports
    {
        std::function<int()> currentPage;
        // The current page's rectangle changed.
        std::function<void()> currentChanged;
    };

    static constexpr double kNewsFrom = 0.5;

    explicit ReaderPageImageRects(Ports ports);

    // True when the rectangle was taken as news.
    bool noteImageRect(int page, const QRectF& rect);
    bool contains(int page) const { return m_rects.contains(page); }
    QRectF value(int page) const { return m_rects.value(page); }
    const QHash<int, QRectF>& rects() const { return m_rects; }

private:
    Ports m_ports;
    QHash<int, QRectF> m_rects;
};

} // namespace sq
