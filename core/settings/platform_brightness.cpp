/*
 * Answers whether the system is dark from a cached reading, and signals when that answer changes.
 * The singleton filters the application's events and reads the platform again on a palette change;
 * an override, while set, takes the place of the cached value.
 */
#include "core/settings/platform_brightness.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#if defined(Q_OS_WIN)
#include <QtCore/QSettings>
#endif

namespace sq {

PlatformBrightness::PlatformBrightness()
{
    m_lastDark = readPlatform();
    // The first call to instance() has to come after the application object is made, as the filter
    // is installed only here.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installEventFilter(this);
}

PlatformBrightness* PlatformBrightness::instance()
{
    static PlatformBrightness* const brightness = new PlatformBrightness;
    return brightness;
}

bool PlatformBrightness::readPlatform()
{
#if defined(Q_OS_WIN)
    const QSettings personalize(
        QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize"),
        QSettings::NativeFormat);
    const QVariant light = personalize.value(QStringLiteral("AppsUseLightTheme"));
    // 0 means dark; if the value is missing, the palette check below decides.
    if (light.isValid())
        return light.toInt() == 0;
#endif
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QPalette palette = QGuiApplication::palette();
    // A window lightness of 30 under text of 230 gives dark; equal values give light.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

bool PlatformBrightness::isDark()
{
    const PlatformBrightness* self = instance();
    return self->m_override ? *self->m_override : self->m_lastDark;
}

void PlatformBrightness::setOverrideForTesting(std::optional<bool> dark)
{
    PlatformBrightness* self = instance();
    // Effective answers are compared, so overriding a dark platform with true emits nothing.
    const bool before = isDark();
    self->m_override = dark;
    if (isDark() != before)
        emit self->changed();
}

bool PlatformBrightness::eventFilter(QObject* watched, QEvent* event)
{
    // The system's theme change reaches the application as a palette change.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange) {
        const bool dark = readPlatform();
        if (dark != m_lastDark) {
            // Stored even under an override, so lifting it returns to the current reading.
            m_lastDark = dark;
            if (!m_override)
                emit changed();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sq
