/*
 * Gives QML the reader menu's rules as static calls that keep no state: each one computes its
 * answer from its arguments, the chrome in force or the environment. The table, the card's
 * placement and the fallback anchor come from free functions, and the results are turned into the
 * variant lists and maps QML can read. The same overview flag must go to sections and
 * returnableIds, otherwise the ids would not match the rows shown.
 */
#include "features/quran/menu/reader_menu.h"

#include "core/platform/test_mode.h"
#include "core/theme/gallery_palette.h"
#include "features/quran/menu/reader_menu_placement.h"
#include "features/quran/menu/reader_menu_table.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

QVariantList ReaderMenu::sections(bool overviewAvailable)
{
    return readerMenuSectionsForQml(readerMenuSections(overviewAvailable));
}

QStringList ReaderMenu::returnableIds(bool overviewAvailable)
{
    return readerMenuReturnableIds(readerMenuSections(overviewAvailable));
}

QVariantMap ReaderMenu::placement(double windowWidth, double windowHeight, const QRectF& anchor, double bottomInset)
{
    const ReaderMenuCardPlacement p = placeReaderMenuCard(QSizeF(windowWidth, windowHeight), anchor, bottomInset);
    return {
        {u"left"_s, p.left},
        {u"top"_s, p.top},
        {u"width"_s, p.width},
        {u"maxHeight"_s, p.maxHeight},
        {u"growsFromRight"_s, p.growsFromRight},
    };
}

QRectF ReaderMenu::fallbackAnchor(double windowWidth)
{
    return readerMenuFallbackAnchor(windowWidth);
}

bool ReaderMenu::overviewAvailable(bool continuous, double windowWidth, double windowHeight)
{
    if (continuous)
        return false;
    const bool landscape = windowWidth > windowHeight;
    // The shorter side decides: 800 by 360 is landscape with a short side of 360, so no overview,
    // while 1280 by 800 passes with 800. A square window counts as portrait.
    const bool tablet = std::min(windowWidth, windowHeight) >= 600;
    return !landscape || tablet;
}

QString ReaderMenu::testEnvironment(const QString& name)
{
    // Outside test mode the variable is not read at all and the answer is a null string.
    return isTestMode() ? qEnvironmentVariable(name.toLatin1().constData()) : QString();
}

void ReaderMenu::useGalleryPalette(bool dark)
{
    publishGalleryPalette(dark);
}

} // namespace sq
