#pragma once

#include <QtCore/QAbstractNativeEventFilter>

#include <windows.h>

namespace sq {

// A dark title bar when the system's applications use the dark theme, a light one otherwise,
// applied again whenever the system's colours or theme change. A theme value that cannot be
// read leaves the title bar as the system draws it.
class TitleBarTheme final : public QAbstractNativeEventFilter
{
public:
    static void follow(HWND window);
    static void apply(HWND window);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    explicit TitleBarTheme(HWND window) : m_window(window) {}
    HWND m_window;
};

} // namespace sq
