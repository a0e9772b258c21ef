/*
 * Drives page patches through two coroutines, one that puts a stored patch into use and one that
 * waits, then stages a newer one for the next launch. Both first await the same shared set-up,
 * which builds the catalogue, the build text and the patch store. Activation leaves the patch's
 * base in m_base, and a later check uses it to choose among the offered rows. Awaits go through
 * m_life, which the destructor ends.
 */
#include "data/mushaf/page_patch_boot.h"

#include "core/async/on_ui_thread.h"
#include "core/async/shared_result.h"
#include "core/platform/debug_log.h"
#include "core/platform/test_mode.h"
#include "data/mushaf/mushaf_asset_source.h"
#include "data/mushaf/pack_overlay_bundle.h"
#include "packages/mushaf_pack/mushaf_pack_file.h"
#include "packages/mushaf_pack/page_patches.h"

#include <QtCore/QDir>
#include <QtCore/QPromise>

namespace sq {

namespace {

constexpr QStringView kBootLog = u"page patch: ";

std::unique_ptr<PagePatchBoot>& sharedBoot()
{
    static std::unique_ptr<PagePatchBoot> boot;
    return boot;
}

QFuture<void> bootDelay(Clock& clock, qint64 delayMs, QObject* context)
{
    // Shared because the timer callback is copyable and a QPromise is not. If the callback is
    // dropped unrun, destroying the promise cancels the future.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    clock.singleShot(delayMs, context, [promise] { promise->finish(); });
    return promise->future();
}

} // namespace

PagePatchBoot::PagePatchBoot(Ports ports)
    : m_ports(std::move(ports))
{
}

PagePatchBoot::~PagePatchBoot()
{
    m_life.end();
}

QFuture<bool> PagePatchBoot::setUp()
{
    // A run in progress or one that gave true is shared by later callers. One that finished any
    // other way is replaced, so the next call tries again.
    if (!m_setUp || (m_setUp->isFinished() && m_setUp->value() != std::optional<bool>(true)))
        m_setUp = SharedResult<bool>::follow(setUpSteps().future());
    return m_setUp->future();
}

CoFuture<bool> PagePatchBoot::setUpSteps()
{
    // m_patches is assigned last, after the build text has arrived, so finding it set means the
    // catalogue and m_build are ready too.
    if (m_patches)
        co_return true;
    if (!m_ports.enabled || !m_ports.http)
        co_return false;
    const QString folder = QDir(m_ports.supportFolder).filePath(QStringLiteral("mushaf_patch"));
    m_catalogue = std::make_unique<PackCatalogue>(m_ports.table, QDir(folder).filePath(QStringLiteral("k")), *m_ports.http,
                                                  m_ports.trustedKeys);
    if (m_ports.buildText)
        m_build = co_await awaitWhile(m_life, onUiThread(m_ports.buildText()));
    m_patches = std::make_unique<PagePatches>(folder, *m_ports.http, m_ports.limits);
    co_return true;
}

QFuture<void> PagePatchBoot::activate()
{
    return activateSteps();
}

CoFuture<void> PagePatchBoot::activateSteps()
{
    QString failure;
    try {
        // False means turned off or no HTTP client; m_patches is then null and must not be
        // reached.
        if (!co_await awaitWhile(m_life, setUp()))
            co_return;
        const std::shared_ptr<MushafPackFile> pack = co_await awaitWhile(m_life, m_patches->activate(m_build));
        if (!pack)
            co_return;
        // Read before the bundle is replaced, so a throw here leaves the assets as they were.
        m_base = pack->manifest().stringAt("base");
        MushafAssetSource::setBundle(std::make_shared<PackOverlayBundle>(QList<std::shared_ptr<MushafPackFile>>{pack},
                                                                         applicationMushafAssetBundle()));
        debugLog(kBootLog, QStringLiteral("#") + QString::fromUtf8(pack->manifest()["seq"].toJson()) +
                               QStringLiteral(" in use"));
        co_return;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    debugLog(kBootLog, QStringLiteral("launch (") + failure + QLatin1Char(')'));
}

QFuture<void> PagePatchBoot::check(qint64 delayMs, Clock* clock)
{
    return checkSteps(delayMs, clock ? clock : m_ports.clock);
}

CoFuture<void> PagePatchBoot::checkSteps(qint64 delayMs, Clock* clock)
{
    co_await awaitWhile(m_life, bootDelay(*clock, delayMs, &m_context));
    QString failure;
    try {
        if (!co_await awaitWhile(m_life, setUp()))
            co_return;
        const std::optional<PackCatalogueResult> catalogue = co_await awaitWhile(m_life, onUiThread(m_catalogue->load()));
        QString base;
        // An active patch fixes the base. Otherwise it is named from the artwork number of the
        // application's word index, and with no number there is nothing to match patches against,
        // so the check stops.
        if (m_base) {
            base = *m_base;
        } else {
            if (!m_ports.bundledArtwork)
                co_return;
            const std::optional<quint32> artwork = co_await awaitWhile(m_life, onUiThread(m_ports.bundledArtwork()));
            if (!artwork)
                co_return;
            base = pagePatchArtworkName(*artwork);
        }
        // The built-in rows count even when no catalogue was obtained.
        QList<PagePatchRow> rows = m_catalogue->table().builtInPatches();
        if (catalogue)
            rows += catalogue->patches;
        if (co_await awaitWhile(m_life, m_patches->stageNewest(rows, m_build, base)))
            debugLog(kBootLog, QStringLiteral("staged for the next launch"));
        co_return;
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    debugLog(kBootLog, QStringLiteral("check (") + failure + QLatin1Char(')'));
}

void PagePatchBoot::setShared(std::unique_ptr<PagePatchBoot> boot)
{
    // The previous instance is destroyed here, which ends its lifetime object.
    sharedBoot() = std::move(boot);
}

PagePatchBoot* PagePatchBoot::shared()
{
    return sharedBoot().get();
}

QFuture<void> PagePatchBoot::activateAtLaunch()
{
    if (isTestMode() || !shared())
        return doneFuture();
    return shared()->activate();
}

QFuture<void> PagePatchBoot::checkLater(qint64 delayMs, Clock& clock)
{
    if (isTestMode() || !shared())
        return doneFuture();
    // The clock is passed on by pointer, so it must last until the delay has been set up.
    return shared()->check(delayMs, &clock);
}

} // namespace sq
