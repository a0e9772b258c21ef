#pragma once

#include <QtCore/QByteArray>

#include <memory>
#include <optional>

namespace sq {

// Where the window's 44-byte placement is kept between runs. Failures stay silent: a placement
// that cannot be read opens the window centred, one that cannot be written keeps the last.
class WindowPlacementStore
{
public:
    virtual ~WindowPlacementStore() = default;
    virtual std::optional<QByteArray> read() = 0;
    virtual void write(const QByteArray& bytes) = 0;

    // The store of this platform: the user's registry on Windows, the program's settings file
    // elsewhere.
    static std::unique_ptr<WindowPlacementStore> forPlatform();
};

// The portable store: the settings key "WindowPlacement" holding the same 44 bytes.
class SettingsPlacementStore final : public WindowPlacementStore
{
public:
    std::optional<QByteArray> read() override;
    void write(const QByteArray& bytes) override;
};

#ifdef Q_OS_WIN
// HKCU "Software\Zaytunhaus\Sadafiyyah Quran", REG_BINARY "WindowPlacement".
class RegistryPlacementStore final : public WindowPlacementStore
{
public:
    std::optional<QByteArray> read() override;
    void write(const QByteArray& bytes) override;
};
#endif

} // namespace sq
