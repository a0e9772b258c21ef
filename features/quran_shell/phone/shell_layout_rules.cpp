/*
 * Turns a window size, a layout kind and a tab index into the heights, colours and item lists that
 * QML binds to. The kind comes first: kindOf picks it, and the toast and tour heights follow from
 * it through navInLayout. Nothing is stored, so equal arguments give equal answers.
 */
#include "features/quran_shell/phone/shell_layout_rules.h"

#include "core/theme/app_breakpoints.h"
#include "features/quran_shell/quran_shell_state.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

ShellLayoutRules::Kind ShellLayoutRules::kindOf(bool desktop, QSizeF window)
{
    // The flag is tested before any size, so a desktop window shrunk to phone width stays desktop.
    if (desktop)
        return Kind::desktop;
    return AppBreakpoints::isTablet(window) ? Kind::tablet : Kind::phone;
}

bool ShellLayoutRules::navInLayout(Kind kind, QSizeF window)
{
    switch (kind) {
    case Kind::desktop:
        return false;
    case Kind::tablet:
        return true;
    case Kind::phone:
        return !AppBreakpoints::isLandscape(window);
    }
    // Reached only by a number that is no Kind: the QML wrappers cast their int unchecked.
    return false;
}

double ShellLayoutRules::toastLift(Kind kind, QSizeF window)
{
    // A tablet also has nav in its layout, hence the phone test; a portrait phone gets 4 + 50 =
    // 54.
    return kind == Kind::phone && navInLayout(kind, window) ? kToastGap + kNavContentHeight : 0;
}

double ShellLayoutRules::guideNavHeight(Kind kind, QSizeF window, double bottomViewPadding)
{
    return kind == Kind::phone && navInLayout(kind, window) ? navBarHeight(bottomViewPadding) : 0;
}

QColor ShellLayoutRules::barColor(bool dark, int tab, const QColor& background, const QColor& surface)
{
    return dark && tab != QuranShellState::kReaderTab ? surface : background;
}

bool ShellLayoutRules::wrapsInPlayerClearance(int tab)
{
    return tab == 1 || tab == 3 || tab == 4;
}

QVariantList ShellLayoutRules::barItems(bool english)
{
    // Ordered by bar position, while destinations() is ordered by tab, so reordering the tabs
    // means reordering this list too.
    static const char* const symbols[] = {"gearshape.fill", "bookmark.fill", "headphones", "graduationcap.fill",
                                          "book.closed.fill"};
    const QList<ShellDestination>& tabs = QuranShellState::destinations();
    QVariantList out;
    for (int position = 0; position < QuranShellState::kTabCount; ++position) {
        // Position 0 takes tab 4 and position 4 takes tab 0, the same mirror as onTabSelected.
        const ShellDestination& d = tabs.at(QuranShellState::kTabCount - 1 - position);
        out << QVariantMap{{u"glyph"_s, d.icon},
                           {u"regular"_s, d.regularIcon},
                           {u"label"_s, english ? d.englishLabel : d.arabicLabel},
                           {u"symbol"_s, QString::fromLatin1(symbols[position])}};
    }
    return out;
}

} // namespace sq
