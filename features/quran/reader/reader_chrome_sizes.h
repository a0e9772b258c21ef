#pragma once

// The sizes of the reader's chrome that the pager and the page leaf lay out around: the
// tablet scale, the page margins and the bands the page chrome overlays. Pure functions of
// the window; the chrome's own views read the same numbers.

#include <QtCore/QMarginsF>
#include <QtCore/QSizeF>

namespace sq {

struct ReaderOverlayBands
{
    double top = 0;
    double bottom = 0;
    bool operator==(const ReaderOverlayBands&) const = default;
};

namespace ReaderChromeSizes {

// 1.28 on tablets (shortest side at least 600), else 1.
double tabletScale(QSizeF window);
// 16 on Android, 10 elsewhere, times the tablet scale.
double edgePadding(QSizeF window, bool android = false);
// The shortest side × 0.016 clamped to 10..20, times the tablet scale.
double tabletHorizontalMargin(QSizeF window);
// Half the horizontal margin: the page's margin on the side of the spine.
double tabletGutterMargin(QSizeF window);
// The height of the page chrome's strip in a spread: edge padding + 24 + 8, scaled.
double pageChromeStripHeight(QSizeF window, bool android = false);
// The bands of the portrait page chrome over the page: none with the chrome off or on a
// phone in landscape; 34 × s on a phone; 42 × s on a tablet, plus the safe-area insets in
// tablet portrait.
ReaderOverlayBands portraitOverlayBands(QSizeF window, QMarginsF safeArea, bool pageChromeEnabled);

} // namespace ReaderChromeSizes
} // namespace sq
