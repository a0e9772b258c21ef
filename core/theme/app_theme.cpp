/*
 * Maps a chrome onto a light and a dark application theme and keeps both in step with the held
 * chrome. buildTheme does the mapping, and the public build functions differ in the darkness they
 * pass and in where the chrome comes from. AppTheme builds both themes when it is made, then again
 * on each chromeChanged.
 */
#include "core/theme/app_theme.h"

#include "core/theme/app_colors.h"

#include <QtQml/QJSEngine>

namespace sq {

namespace {

const QColor kError = QColor::fromRgba(0xFFE74C3C);

AppTextStyle interfaceStyle(double size, int weight, double lineHeight, double letterSpacing = 0.0)
{
    return {makeFont({AppFonts::kInterface, AppFonts::kInterfaceLatin}, size, weight, letterSpacing),
            lineHeight};
}

AppThemeData buildTheme(const MushafChrome& c, bool dark)
{
    AppThemeData t;
    t.isDark = dark;
    t.font = makeFont({AppFonts::kInterface, AppFonts::kInterfaceLatin}, 14, 400);

    t.primary = c.primary();
    t.onPrimary = c.background();
    t.secondary = c.accent();
    t.onSecondary = c.onAccent();
    t.error = kError;
    // The choices made on `dark` follow the requested theme, not the chrome, so a dark theme built
    // from a light chrome still gets black here.
    t.onError = dark ? Qt::black : Qt::white;
    t.surface = c.surface();
    t.onSurface = c.textPrimary();
    t.outline = c.textMuted();
    t.outlineVariant = c.border();
    // Fixed per theme, unlike scaffoldBackground below, which follows the chrome.
    t.background = dark ? QColor::fromRgba(0xFF121212) : QColor(Qt::white);
    t.onBackground = dark ? Qt::white : Qt::black;
    t.scaffoldBackground = c.background();

    t.buttonBackground = c.accent();
    t.buttonForeground = c.onAccent();

    t.appBarBackground = c.background();
    t.appBarForeground = c.textPrimary();
    t.appBarTitle = interfaceStyle(18, 600, 1.4).withColor(c.textPrimary());

    t.cardColor = c.card();
    t.cardOutline = c.border();

    t.navigationBackground = c.surface();
    t.navigationSelected = dark ? QColor(c.accent()) : QColor(c.primary());
    t.navigationUnselected = c.textMuted();
    // Left without a colour, so the text's own applies, while the unselected label carries the
    // muted one.
    t.navigationSelectedLabel = interfaceStyle(12, 600, 1.4);
    t.navigationUnselectedLabel = interfaceStyle(12, 500, 1.4).withColor(c.textMuted());

    t.displayLarge = interfaceStyle(36, 700, 1.3);
    t.headlineLarge = interfaceStyle(24, 700, 1.4);
    t.headlineMedium = interfaceStyle(20, 600, 1.4);
    t.headlineSmall = interfaceStyle(17, 600, 1.5);
    t.bodyLarge = interfaceStyle(16, 400, 1.6);
    t.bodyMedium = interfaceStyle(14, 400, 1.6);
    t.bodySmall = interfaceStyle(13, 500, 1.5);
    t.labelLarge = interfaceStyle(13, 500, 1.4, 0.2);
    t.labelSmall = interfaceStyle(12, 500, 1.4);
    return t;
}

} // namespace

AppThemeData buildAppLightTheme(const MushafChrome& chrome) { return buildTheme(chrome, false); }
AppThemeData buildAppDarkTheme(const MushafChrome& chrome) { return buildTheme(chrome, true); }
AppThemeData buildAppLightTheme() { return buildAppLightTheme(AppColors::current()); }
AppThemeData buildAppDarkTheme() { return buildAppDarkTheme(AppColors::current()); }

AppTheme::AppTheme()
{
    // Filled before the constructor returns, so the first reader of instance() finds complete
    // themes.
    rebuild();
    connect(AppColors::instance(), &AppColors::chromeChanged, this, [this] {
        // The rebuild comes before the signal, because bindings woken by changed() read the themes
        // at once.
        rebuild();
        emit changed();
    });
}

AppTheme* AppTheme::instance()
{
    static AppTheme* const theme = new AppTheme;
    return theme;
}

AppTheme* AppTheme::create(QQmlEngine*, QJSEngine*)
{
    AppTheme* theme = instance();
    // Without this the QML engine could delete an object that C++ callers still reach through
    // instance().
    QJSEngine::setObjectOwnership(theme, QJSEngine::CppOwnership);
    return theme;
}

void AppTheme::rebuild()
{
    // One copy of the chrome feeds both themes and the flag, so the three agree.
    const MushafChrome chrome = AppColors::current();
    m_light = buildAppLightTheme(chrome);
    m_dark = buildAppDarkTheme(chrome);
    m_isDark = chrome.isDark();
}

} // namespace sq
