#pragma once

#include <QtCore/QObject>

#include <optional>

namespace sq {

// Whether the system's light/dark setting is dark, and a signal when it changes. On Windows
// it reads "AppsUseLightTheme" of the current user's theme settings; elsewhere it judges the
// application palette (a window darker than its text). Tests set an override.
class PlatformBrightness : public QObject
{
    Q_OBJECT

public:
    static PlatformBrightness* instance();

    static bool isDark();
    // Test hook: a fixed answer (none: back to the platform's). Notifies when it changes.
    static void setOverrideForTesting(std::optional<bool> dark);

signals:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PlatformBrightness();
    static bool readPlatform();

    std::optional<bool> m_override;
    bool m_lastDark = false;
};

} // namespace sq
