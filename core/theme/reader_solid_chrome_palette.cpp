/*
 * Supplies reader colours computed from a chrome, shared by C++ and QML through one instance. The
 * static overloads work on whichever chrome they are given; the getters without arguments pass in
 * the current one from AppColors. The getters store nothing, so readers must ask again after a
 * change is announced.
 */
#include "core/theme/reader_solid_chrome_palette.h"

#include "core/theme/app_colors.h"

#include <QtQml/QJSEngine>

namespace sq {

ReaderSolidChromePalette::ReaderSolidChromePalette()
{
    // The getters depend on the current chrome alone, so its change signal is passed straight on
    // as this object's own.
    connect(AppColors::instance(), &AppColors::chromeChanged, this,
            &ReaderSolidChromePalette::changed);
}

ReaderSolidChromePalette* ReaderSolidChromePalette::instance()
{
    // Created on first use and never deleted here.
    static ReaderSolidChromePalette* const palette = new ReaderSolidChromePalette;
    return palette;
}

ReaderSolidChromePalette* ReaderSolidChromePalette::create(QQmlEngine*, QJSEngine*)
{
    ReaderSolidChromePalette* palette = instance();
    // Without this the QML engine could take ownership of the object and delete it while C++ still
    // uses the shared instance.
    QJSEngine::setObjectOwnership(palette, QJSEngine::CppOwnership);
    return palette;
}

QColor ReaderSolidChromePalette::topIndexFill(const MushafChrome& c)
{
    return chrome::lerp(c.surface(), c.textPrimary(), 0.08);
}

// Takes the same blend as topIndexFill() further toward the text colour, 0.18 against 0.08, so the
// track stands out more from the surface.
QColor ReaderSolidChromePalette::playerTrack(const MushafChrome& c)
{
    return chrome::lerp(c.surface(), c.textPrimary(), 0.18);
}

QColor ReaderSolidChromePalette::topIcon() const { return topIcon(AppColors::current()); }
QColor ReaderSolidChromePalette::topActionFill() const { return topActionFill(AppColors::current()); }
QColor ReaderSolidChromePalette::topIndexFill() const { return topIndexFill(AppColors::current()); }
QColor ReaderSolidChromePalette::playerTrack() const { return playerTrack(AppColors::current()); }
QColor ReaderSolidChromePalette::searchFill() const { return searchFill(AppColors::current()); }
QColor ReaderSolidChromePalette::searchBorder() const { return searchBorder(AppColors::current()); }
QColor ReaderSolidChromePalette::searchSubtle() const { return searchSubtle(AppColors::current()); }
QColor ReaderSolidChromePalette::searchIcon() const { return searchIcon(AppColors::current()); }

} // namespace sq
