/*
 * Matches a window's title bar to the user's light or dark setting, once at the start and again
 * from a native event filter when Windows announces a change.
 */
#include "core/main_window/title_bar_theme_win.h"

#include <QtCore/QCoreApplication>

#include <dwmapi.h>

namespace sq {

namespace {
constexpr DWORD kUseImmersiveDarkMode = 20;
constexpr wchar_t kThemeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
} // namespace

void TitleBarTheme::apply(HWND window)
{
    DWORD light = 0;
    DWORD size = sizeof light;
    // The type filter makes a value that is not a DWORD fail too. Without the return, `light`
    // could still be 0 and pass for the dark theme.
    if (RegGetValueW(HKEY_CURRENT_USER, kThemeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light,
                     &size) != ERROR_SUCCESS)
        return;
    const BOOL dark = light == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof dark);
}

void TitleBarTheme::follow(HWND window)
{
    // The filter reacts only to later changes, so the present theme is applied first.
    apply(window);
    // Lives as long as the application, as the window does.
    QCoreApplication::instance()->installNativeEventFilter(new TitleBarTheme(window));
}

bool TitleBarTheme::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    // `message` points to a MSG only for this event type, so the check must come before the cast.
    if (eventType != "windows_generic_MSG")
        return false;
    const MSG* msg = static_cast<const MSG*>(message);
    if (msg->hwnd != m_window)
        return false;
    if (msg->message == WM_DWMCOLORIZATIONCOLORCHANGED)
        apply(m_window);
    else if (msg->message == WM_SETTINGCHANGE && msg->lParam
             && wcscmp(reinterpret_cast<const wchar_t*>(msg->lParam), L"ImmersiveColorSet") == 0)
        apply(m_window);
    return false;
}

} // namespace sq
