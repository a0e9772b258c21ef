/*
 * Supplies the layout device, the fonts and the line breaking for a card's text. A layout has to
 * be made against cardTextDevice() for the point sizes set in cardFont() to come out as pixels.
 */
#include "packages/mushaf_share/card_text.h"

#include <QtGui/QImage>
#include <QtGui/QTextOption>

#include <algorithm>

namespace sq {

QPaintDevice* cardTextDevice()
{
    // 72 dots per inch is about 2835 per metre. Each thread builds its own image on first use.
    thread_local QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(qRound(72 / 0.0254));
        return image;
    }();
    return &device;
}

QFont cardFont(const char* family, double pixelSize, int weight, double letterSpacing)
{
    QFont font(QString::fromLatin1(family));
    // Qt refuses a point size of zero or less.
    font.setPointSizeF(std::max(pixelSize, 0.1));
    font.setWeight(QFont::Weight(weight));
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

int layOutCardText(QTextLayout& layout, double width)
{
    QTextOption option(Qt::AlignHCenter);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    int count = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width decides where this line breaks, so it is set before the next line is created.
        line.setLineWidth(width);
        ++count;
    }
    layout.endLayout();
    return count;
}

} // namespace sq
