/*
 * Lets QML ask for the reader chrome's measures, which it passes on as width, height and inset
 * maps. Each call builds a ReaderChromeWindow from those values, hands it to the matching free
 * function of the metrics, and turns a struct result back into a map. Nothing is remembered
 * between calls, so a view has to ask again when its size or insets change.
 */
#include "features/quran/chrome/reader_chrome_layout.h"

#include "core/platform/haptics.h"
#include "core/platform/test_mode.h"
#include "core/theme/app_breakpoints.h"
#include "core/theme/app_text_styles.h"

#include <algorithm>

namespace sq {

namespace {

// A key that is absent reads as 0, so an empty map means no insets and a caller may give only the
// sides it has.
QMarginsF marginsOf(const QVariantMap& m)
{
    return {m.value(QStringLiteral("left")).toDouble(), m.value(QStringLiteral("top")).toDouble(),
            m.value(QStringLiteral("right")).toDouble(), m.value(QStringLiteral("bottom")).toDouble()};
}

// Writes the same four keys that marginsOf reads, so a map returned to QML can be passed back in
// as insets.
QVariantMap mapOf(const QMarginsF& m)
{
    return {{QStringLiteral("left"), m.left()},
            {QStringLiteral("top"), m.top()},
            {QStringLiteral("right"), m.right()},
            {QStringLiteral("bottom"), m.bottom()}};
}

// For the rules that read only the size: the safe area stays at zero.
ReaderChromeWindow plain(double width, double height)
{
    return ReaderChromeLayout::windowOf(width, height);
}

} // namespace

// Fills in the size and safe area alone. The view insets stay zero and android stays false, so
// rules reached through here use the edge base of 10.
ReaderChromeWindow ReaderChromeLayout::windowOf(double width, double height, const QVariantMap& safe)
{
    ReaderChromeWindow window;
    window.size = QSizeF(width, height);
    window.safeArea = marginsOf(safe);
    return window;
}

QFont ReaderChromeLayout::chromeFont(double size, int weight)
{
    return makeFont({AppFonts::kInterface, AppFonts::kInterfaceLatin}, size, weight);
}

double ReaderChromeLayout::tabletScale(double width, double height)
{
    return readerChromeTabletScale(plain(width, height));
}

double ReaderChromeLayout::edgePadding(double width, double height)
{
    return readerChromeEdgePadding(plain(width, height));
}

double ReaderChromeLayout::horizontalMargin(double width, double height)
{
    return tabletMushafHorizontalMargin(plain(width, height));
}

double ReaderChromeLayout::gutterMargin(double width, double height)
{
    return tabletMushafGutterMargin(plain(width, height));
}

QVariantMap ReaderChromeLayout::portraitOverlayBands(double width, double height, bool chromeEnabled,
                                                     const QVariantMap& safe)
{
    const MushafPortraitOverlayBands bands = mushafPortraitOverlayBands(windowOf(width, height, safe), chromeEnabled);
    return {{QStringLiteral("top"), bands.top}, {QStringLiteral("bottom"), bands.bottom}};
}

double ReaderChromeLayout::landscapeOverlayHeaderReserve(double width, double height, const QVariantMap& safe)
{
    // The sq:: is needed: inside the class the plain name finds this method, which hides the free
    // function and takes other arguments.
    return sq::landscapeOverlayHeaderReserve(windowOf(width, height, safe));
}

double ReaderChromeLayout::landscapePhonePageItemExtent(double width, double height, bool chromeEnabled,
                                                        const QVariantMap& safe)
{
    return landscapePhoneMushafPageItemExtent(windowOf(width, height, safe), chromeEnabled);
}

double ReaderChromeLayout::bottomChromeBandHeight(double width, double height, double extra)
{
    return readerBottomChromeBandHeight(QSizeF(width, height), extra);
}

double ReaderChromeLayout::autoScrollChromeExtra(double width, double height)
{
    return readerAutoScrollChromeExtra(plain(width, height));
}

double ReaderChromeLayout::bottomOverlayReserve(double width, double height, bool autoScrollRowShown, double base,
                                                const QVariantMap& safe)
{
    // The same width and height go in twice, as the window and as the separate size, so the rule's
    // shape tests and its row height judge one and the same window.
    return readerBottomOverlayReserve(windowOf(width, height, safe), autoScrollRowShown, QSizeF(width, height), base);
}

double ReaderChromeLayout::sheetHeightFactor(double width, double height, double small, double medium, double large)
{
    // The three factors are the caller's own and come back unchanged, picked by height; compact
    // landscape ignores them.
    return readerSheetHeightFactor(plain(width, height), small, medium, large);
}

double ReaderChromeLayout::sheetMaxContentWidth(double width, double height)
{
    return readerSheetMaxContentWidth(plain(width, height));
}

QVariantMap ReaderChromeLayout::sheetPageInsets(double width, double height, double bottom, double top,
                                                double horizontalBase, const QVariantMap& safe)
{
    // The map version takes bottom before top, as the free function does; swapping them would
    // compile without complaint.
    return mapOf(readerSheetPageInsets(windowOf(width, height, safe), bottom, top, horizontalBase));
}

QVariantMap ReaderChromeLayout::edgeWrapContentInsets(double width, double height, const QVariantMap& insets,
                                                      const QVariantMap& safe, const QVariantMap& view)
{
    QMarginsF m = marginsOf(insets);
    // Only the sides are widened, and only when the window is landscape; top and bottom pass
    // through in either case.
    if (AppBreakpoints::isLandscape(QSizeF(width, height))) {
        const QMarginsF s = marginsOf(safe);
        const QMarginsF v = marginsOf(view);
        // The larger inset is added, not both, as the two may cover the same strip: a content
        // inset of 18 with a safe inset of 44 and a view inset of 20 gives 62.
        m.setLeft(m.left() + std::max(s.left(), v.left()));
        m.setRight(m.right() + std::max(s.right(), v.right()));
    }
    return mapOf(m);
}

QString ReaderChromeLayout::testEnvironment(const QString& name)
{
    // Outside test mode the environment is not read and the result is a null string; a variable
    // that is not set also reads as empty.
    return isTestMode() ? qEnvironmentVariable(name.toUtf8().constData()) : QString();
}

void ReaderChromeLayout::selectionClick()
{
    Haptics::selectionClick();
}

} // namespace sq
