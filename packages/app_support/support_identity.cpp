/*
 * Works out who and what the support endpoints are told about: a lasting install id and a short
 * description of the device. The id comes from the push bridge when it has one, otherwise from a
 * file in the given folder, which is read or created on a worker. An id that could not be stored
 * is not handed out, since the next run would get a different one.
 */
#include "packages/app_support/support_identity.h"

#include "core/async/on_ui_thread.h"
#include "core/async/ready_future.h"
#include "core/async/run_in_worker.h"
#include "core/platform/platform_flags.h"
#include "core/time_zone/local_time_zone.h"
#include "packages/app_support/internal/private_files.h"
#include "packages/app_support/support_push.h"

#include <QtCore/QLocale>
#include <QtCore/QRandomGenerator>
#include <QtCore/QSysInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>

#include <cmath>

namespace sq {

using namespace support_internal;

namespace {

// Accepts 16 to 128 ASCII letters, digits, underscores and hyphens, so a damaged or foreign file
// is not taken as an id.
bool isKeptInstallId(QStringView id)
{
    if (id.size() < 16 || id.size() > 128)
        return false;
    for (QChar c : id) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-'))
            return false;
    }
    return true;
}

} // namespace

QString supportPlatformName()
{
    if constexpr (kIsWindows)
        return QStringLiteral("windows");
    // Falls back to the kernel name when Qt cannot tell the product.
    const QString product = QSysInfo::productType();
    return product.isEmpty() || product == u"unknown" ? QSysInfo::kernelType() : product;
}

// 32 hex digits carry 128 random bits and pass the isKeptInstallId() check when read back.
QString newSupportInstallId()
{
    static constexpr char kHex[] = "0123456789abcdef";
    QString id;
    id.reserve(32);
    QRandomGenerator* random = QRandomGenerator::system();
    for (int i = 0; i < 32; ++i)
        id.append(QLatin1Char(kHex[random->bounded(16)]));
    return id;
}

std::optional<QString> supportInstallIdFromFolder(const QString& directory)
{
    const QString file = directory + QStringLiteral("/install_id");
    if (const std::optional<QByteArray> bytes = readCapped(file, 4096)) {
        // Trimming lets a file with a trailing newline still count. Content that fails the check
        // is replaced by a new id below.
        const QString kept = QString::fromUtf8(*bytes).trimmed();
        if (isKeptInstallId(kept))
            return kept;
    }
    if (!ensurePrivateFolder(directory))
        return std::nullopt;
    const QString id = newSupportInstallId();
    // Written whole and renamed, never in place: a torn file would change the id.
    if (!writePrivateFile(file, id.toLatin1(), nullptr, QStringLiteral(".tmp")))
        return std::nullopt;
    return id;
}

QFuture<std::optional<QString>> supportInstallId(const QString& directory, SupportPush* push)
{
    SupportPush& bridge = push ? *push : SupportPush::instance();
    // Asked first and on the calling thread; the file is touched just when the bridge has no
    // identifier.
    if (std::optional<QString> platform = bridge.identifier())
        return readyFuture(std::optional<QString>(*platform));
    return onUiThread(runInWorker(QStringLiteral("support install id"), [directory]() -> std::optional<QString> {
        // A failure becomes an empty result, so callers have one case to handle for "no id".
        try {
            return supportInstallIdFromFolder(directory);
        } catch (...) {
            return std::nullopt;
        }
    }));
}

// Converts to logical pixels: 2880 by 1800 at ratio 2 gives "1440×900 @2.0". A ratio of zero or
// less counts as 1, which avoids a division by zero.
QString supportScreenText(QSize physicalPixels, double pixelRatio)
{
    const double ratio = pixelRatio > 0 ? pixelRatio : 1.0;
    const long width = std::lround(physicalPixels.width() / ratio);
    const long height = std::lround(physicalPixels.height() / ratio);
    return QStringLiteral("%1×%2 @%3").arg(width).arg(height).arg(ratio, 0, 'f', 1);
}

JsonObject supportDeviceMeta()
{
    JsonObject meta;
    meta.insert(QStringLiteral("platform"), supportPlatformName());
    meta.insert(QStringLiteral("locale"), QLocale::system().bcp47Name());
    meta.insert(QStringLiteral("timezone"), QString::fromUtf8(LocalTimeZone::current().id()));
    // The window list needs a GUI application; without one, or without a visible window, the
    // screen entry is left out.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow* window : windows) {
            if (!window->isVisible())
                continue;
            const double ratio = window->devicePixelRatio();
            // This is the size of the first visible window, not of the monitor. window->size() is
            // logical, so it is scaled up to the physical pixels supportScreenText() expects: 800
            // by 600 at 1.5 goes in as 1200 by 900.
            meta.insert(QStringLiteral("screen"), supportScreenText(window->size() * ratio, ratio));
            break;
        }
    }
    // The desktop has no text scale of its own: the program's text follows its own setting.
    meta.insert(QStringLiteral("textScale"), 1.0);
    meta.insert(QStringLiteral("osVersion"), QSysInfo::prettyProductName());
    // Only whether the machine names itself; the name itself is never sent.
    meta.insert(QStringLiteral("deviceModel"), QSysInfo::machineHostName().isEmpty() ? JsonValue(nullptr) : JsonValue("PC"));
    return meta;
}

} // namespace sq
