/*
 * Declares the value type that carries a whole theme and the singleton that hands out a light and
 * a dark one. A theme is plain data: the build functions fill it and readers copy it or read its
 * fields. Its properties have no change signal, so a palette switch reaches QML through AppTheme's
 * changed(), which makes bindings fetch the theme again.
 */
#pragma once

#include "core/theme/app_text_styles.h"
#include "core/theme/mushaf_chrome.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

// Forward declarations are enough here, since the engines appear below as pointers.
class QJSEngine;
class QQmlEngine;

namespace sq {

// One application theme, built from a chrome: colour roles, the component colours and the
// text styles every screen takes.
class AppThemeData
{
    // A gadget has properties but no signals or identity, so themes can be copied by value.
    // CONSTANT also keeps the MEMBER properties read-only in QML.
    Q_GADGET
    QML_VALUE_TYPE(appThemeData)
    Q_PROPERTY(bool isDark MEMBER isDark CONSTANT)
    Q_PROPERTY(QFont font MEMBER font CONSTANT)
    Q_PROPERTY(QColor primary MEMBER primary CONSTANT)
    Q_PROPERTY(QColor onPrimary MEMBER onPrimary CONSTANT)
    Q_PROPERTY(QColor secondary MEMBER secondary CONSTANT)
    Q_PROPERTY(QColor onSecondary MEMBER onSecondary CONSTANT)
    Q_PROPERTY(QColor error MEMBER error CONSTANT)
    Q_PROPERTY(QColor onError MEMBER onError CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor onSurface MEMBER onSurface CONSTANT)
    Q_PROPERTY(QColor outline MEMBER outline CONSTANT)
    Q_PROPERTY(QColor outlineVariant MEMBER outlineVariant CONSTANT)
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor onBackground MEMBER onBackground CONSTANT)
    Q_PROPERTY(QColor scaffoldBackground MEMBER scaffoldBackground CONSTANT)
    Q_PROPERTY(QColor buttonBackground MEMBER buttonBackground CONSTANT)
    Q_PROPERTY(QColor buttonForeground MEMBER buttonForeground CONSTANT)
    Q_PROPERTY(QColor appBarBackground MEMBER appBarBackground CONSTANT)
    Q_PROPERTY(QColor appBarForeground MEMBER appBarForeground CONSTANT)
    Q_PROPERTY(sq::AppTextStyle appBarTitle MEMBER appBarTitle CONSTANT)
    Q_PROPERTY(QColor cardColor MEMBER cardColor CONSTANT)
    Q_PROPERTY(QColor cardOutline MEMBER cardOutline CONSTANT)
    Q_PROPERTY(double cornerRadius MEMBER cornerRadius CONSTANT)
    Q_PROPERTY(QColor navigationBackground MEMBER navigationBackground CONSTANT)
    Q_PROPERTY(QColor navigationSelected MEMBER navigationSelected CONSTANT)
    Q_PROPERTY(QColor navigationUnselected MEMBER navigationUnselected CONSTANT)
    Q_PROPERTY(sq::AppTextStyle navigationSelectedLabel MEMBER navigationSelectedLabel CONSTANT)
    Q_PROPERTY(sq::AppTextStyle navigationUnselectedLabel MEMBER navigationUnselectedLabel CONSTANT)
    Q_PROPERTY(sq::AppTextStyle displayLarge MEMBER displayLarge CONSTANT)
    Q_PROPERTY(sq::AppTextStyle headlineLarge MEMBER headlineLarge CONSTANT)
    Q_PROPERTY(sq::AppTextStyle headlineMedium MEMBER headlineMedium CONSTANT)
    Q_PROPERTY(sq::AppTextStyle headlineSmall MEMBER headlineSmall CONSTANT)
    Q_PROPERTY(sq::AppTextStyle bodyLarge MEMBER bodyLarge CONSTANT)
    Q_PROPERTY(sq::AppTextStyle bodyMedium MEMBER bodyMedium CONSTANT)
    Q_PROPERTY(sq::AppTextStyle bodySmall MEMBER bodySmall CONSTANT)
    Q_PROPERTY(sq::AppTextStyle labelLarge MEMBER labelLarge CONSTANT)
    Q_PROPERTY(sq::AppTextStyle labelSmall MEMBER labelSmall CONSTANT)

public:
    // Set by the builder used, whatever the darkness of the chrome it was given.
    bool isDark = false;
    QFont font;
    // Each "on" colour is for content drawn over the colour it names. onPrimary is the chrome's
    // background, while error is a fixed red.
    QColor primary, onPrimary, secondary, onSecondary, error, onError, surface, onSurface;
    // outline is the muted text colour and outlineVariant the border. background is fixed for
    // light and for dark; scaffoldBackground comes from the chrome.
    QColor outline, outlineVariant, background, onBackground, scaffoldBackground;
    // The same pair as secondary and onSecondary: the accent and its content colour.
    QColor buttonBackground, buttonForeground;
    QColor appBarBackground, appBarForeground;
    // Carries the primary text colour itself, so a title needs no separate colour.
    AppTextStyle appBarTitle;
    QColor cardColor, cardOutline;
    // The rounded shape of cards and sheets.
    double cornerRadius = 20.0;
    // The selected colour is the chrome's accent in a dark theme and its primary in a light one.
    QColor navigationBackground, navigationSelected, navigationUnselected;
    AppTextStyle navigationSelectedLabel, navigationUnselectedLabel;
    // Pixel sizes run 36, 24, 20 and 17 in this order.
    AppTextStyle displayLarge, headlineLarge, headlineMedium, headlineSmall;
    AppTextStyle bodyLarge, bodyMedium, bodySmall, labelLarge, labelSmall;
};

// The application themes of a chrome (by default the held one).
AppThemeData buildAppLightTheme(const MushafChrome& chrome);
AppThemeData buildAppDarkTheme(const MushafChrome& chrome);
// Reads the held chrome at the moment of the call; the returned theme does not follow later
// changes.
AppThemeData buildAppLightTheme();
AppThemeData buildAppDarkTheme();

// The light and dark themes of the held chrome, rebuilt whenever it changes; `current` is the
// one that matches it. In QML: the singleton AppTheme (AppTheme.current.bodyMedium.font).
class AppTheme : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(sq::AppThemeData light READ light NOTIFY changed)
    Q_PROPERTY(sq::AppThemeData dark READ dark NOTIFY changed)
    Q_PROPERTY(sq::AppThemeData current READ current NOTIFY changed)

public:
    static AppTheme* instance();
    // Called by the QML engine to obtain the singleton. It ignores both arguments and returns
    // instance(), so QML and C++ share one object.
    static AppTheme* create(QQmlEngine*, QJSEngine*);

    // Refers to the member that rebuild() overwrites, so a kept reference shows the new colours
    // after a palette switch. Copy the theme to keep the old one.
    const AppThemeData& light() const { return m_light; }
    const AppThemeData& dark() const { return m_dark; }
    // Chosen at each call. A reference kept across a switch from light to dark still refers to the
    // light theme, so ask again after changed().
    const AppThemeData& current() const { return m_isDark ? m_dark : m_light; }

signals:
    // One signal serves all three properties, as a new chrome replaces both themes and may flip
    // the choice between them.
    void changed();

private:
    AppTheme();
    // Refills the themes and the flag without emitting; the handler of chromeChanged emits
    // afterwards.
    void rebuild();

    AppThemeData m_light;
    AppThemeData m_dark;
    // The darkness of the held chrome, which decides what current() returns.
    bool m_isDark = false;
};

} // namespace sq

// Lets a theme travel inside a QVariant.
Q_DECLARE_METATYPE(sq::AppThemeData)
