/*
 * Keeps the placement bytes under one QSettings key and picks the store that fits the platform at
 * compile time.
 */
#include "core/main_window/window_placement_store.h"

#include <QtCore/QSettings>

namespace sq {

namespace {
const QString kPlacementKey = QStringLiteral("WindowPlacement");
}

std::optional<QByteArray> SettingsPlacementStore::read()
{
    const QVariant value = QSettings().value(kPlacementKey);
    // A key that was never written gives none, which differs from a stored but empty array.
    if (!value.isValid())
        return std::nullopt;
    return value.toByteArray();
}

void SettingsPlacementStore::write(const QByteArray& bytes)
{
    QSettings settings;
    settings.setValue(kPlacementKey, bytes);
    settings.sync();
}

std::unique_ptr<WindowPlacementStore> WindowPlacementStore::forPlatform()
{
#ifdef Q_OS_WIN
    return std::make_unique<RegistryPlacementStore>();
#else
    return std::make_unique<SettingsPlacementStore>();
#endif
}

} // namespace sq
