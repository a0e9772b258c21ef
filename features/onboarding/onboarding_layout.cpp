/*
 * Works out the onboarding page's geometry by plain arithmetic and keeps no state, so equal sizes
 * give equal answers. The previews take sideBySide and compact as arguments because their size is
 * the room available, not the page. QML goes through pageOf() and previewSize(), which forward to
 * the static functions.
 */
#include "features/onboarding/onboarding_layout.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

OnboardingLayout::Page OnboardingLayout::page(QSizeF size)
{
    Page p;
    p.wide = size.width() >= kWide;
    p.sideBySide = p.wide && size.width() > size.height();
    p.compact = size.height() < 640 || size.width() < 360;
    p.margin = p.wide ? 48 : 24;
    p.contentWidth = std::min(size.width(), kMaxWidth);
    // A 1280 by 800 page has content capped at 1120 and a margin of 48, giving (1120 - 96) * 0.44
    // = 450.56.
    p.textWidth = std::min((p.contentWidth - 2 * p.margin) * 0.44, 500.0);
    return p;
}

// Fits by height, then by width if that is too wide: 400 by 800 with both flags false gives 776
// high and 436.4 wide, over the limit of 368, so 368 by about 654.4.
QSizeF OnboardingLayout::phonePreview(QSizeF available, bool sideBySide, bool compact)
{
    double height = available.height() * (compact ? 0.98 : 0.97);
    double width = height * kPhoneAspect;
    const double maxWidth = available.width() * (sideBySide ? 0.98 : 0.92);
    if (width > maxWidth) {
        width = maxWidth;
        height = width * kPhoneHeightPerWidth;
    }
    return {width, height};
}

// Fits by width first, the reverse of the phone: 1000 by 800 side by side gives 980 by 1306.7,
// over the limit of 720, so 540 by 720.
QSizeF OnboardingLayout::tabletPreview(QSizeF available, bool sideBySide)
{
    double width = available.width() * (sideBySide ? 0.98 : 0.94);
    double height = width / kTabletAspect;
    const double maxHeight = available.height() * (sideBySide ? 0.9 : 0.98);
    if (height > maxHeight) {
        height = maxHeight;
        width = kTabletAspect * height;
    }
    return {width, height};
}

QVariantMap OnboardingLayout::pageOf(double width, double height) const
{
    const Page p = page({width, height});
    return {{u"wide"_s, p.wide}, {u"sideBySide"_s, p.sideBySide}, {u"compact"_s, p.compact},
            {u"margin"_s, p.margin}, {u"contentWidth"_s, p.contentWidth}, {u"textWidth"_s, p.textWidth}};
}

QSizeF OnboardingLayout::previewSize(double width, double height, bool tablet, bool sideBySide, bool compact) const
{
    return tablet ? tabletPreview({width, height}, sideBySide) : phonePreview({width, height}, sideBySide, compact);
}

} // namespace sq
