#pragma once

// The installation id and the device description the support chat, the crash reporter and the
// update notice share.

#include "core/json/json_value.h"

#include <QtCore/QFuture>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <optional>

namespace sq {

class SupportPush;

// The platform as reports name it: "windows" on Windows, elsewhere the real system's name
// ("debian", "ubuntu"; the kernel's when the system gives none).
QString supportPlatformName();

// The installation id kept in "install_id" of `directory` (the "support" folder): the push
// bridge's identifier when it has one, else the file's id when it is 16 to 128 letters, digits,
// "_" or "-", else a new id of 32 hexadecimal digits from the system's secure random source,
// written atomically and owner-only. None when anything fails (no id this time); never fails.
QFuture<std::optional<QString>> supportInstallId(const QString& directory, SupportPush* push = nullptr);
// The file part of it, for workers and tests.
std::optional<QString> supportInstallIdFromFolder(const QString& directory);
// 32 random hexadecimal digits.
QString newSupportInstallId();

// "1180×820 @2.0": the logical size of a view of that many physical pixels at that ratio.
QString supportScreenText(QSize physicalPixels, double pixelRatio);

// The device description: "platform", "locale", "timezone", "screen" (when a window exists),
// "textScale", "osVersion", "deviceModel", in that order.
JsonObject supportDeviceMeta();

} // namespace sq
