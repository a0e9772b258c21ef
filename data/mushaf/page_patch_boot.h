#pragma once

// Page patches in the application's start-up: at launch the staged or active patch is made
// the one in use and its pack laid over the application's assets in MushafAssetSource, before
// the first page is drawn; some time after the root view is shown, the catalogue is asked for
// a newer patch, which is downloaded and staged for the next launch. Neither entry ever fails.

#include "core/async/clock.h"
#include "core/async/co_future.h"
#include "packages/mushaf_pack/mushaf_pack_store.h"
#include "packages/mushaf_pack/pack_catalogue.h"

#include <QtCore/QByteArray>
#include <QtCore/QFuture>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace sq {

class HttpClient;
class PagePatches;
template <class T>
class SharedResult;

class PagePatchBoot
{
public:
    struct Ports
    {
        // The application-support folder; the patches live in its "mushaf_patch".
        QString supportFolder;
        PackSourceTable table;
        QList<QByteArray> trustedKeys;
        HttpClient* http = nullptr;
        Clock* clock = &Clock::system();
        // The build text: the version, "+", the build number.
        std::function<QFuture<QString>()> buildText;
        // The artwork number of the application's own word index; none when it is unknown.
        // Unset: there is no word repository.
        std::function<QFuture<std::optional<quint32>>()> bundledArtwork;
        // Off in test mode: then neither entry touches the disk or the network.
        bool enabled = true;
        MushafPackStore::Limits limits;
    };

    explicit PagePatchBoot(Ports ports);
    ~PagePatchBoot();
    PagePatchBoot(const PagePatchBoot&) = delete;
    PagePatchBoot& operator=(const PagePatchBoot&) = delete;

    // Activates a staged or active patch and installs its overlay.
    QFuture<void> activate();
    // After the delay (on the ports' clock unless another is given), stages a newer patch.
    QFuture<void> check(qint64 delayMs, Clock* clock = nullptr);

    // The base artwork of the patch in use, when one is.
    std::optional<QString> activeBase() const { return m_base; }
    PagePatches* patches() const { return m_patches.get(); }

    // The process-wide instance the two static entries use; start-up makes it.
    static void setShared(std::unique_ptr<PagePatchBoot> boot);
    static PagePatchBoot* shared();
    // What start-up calls: nothing at all in test mode or without the process-wide instance.
    static QFuture<void> activateAtLaunch();
    static QFuture<void> checkLater(qint64 delayMs, Clock& clock = Clock::system());

private:
    QFuture<bool> setUp();
    CoFuture<bool> setUpSteps();
    CoFuture<void> activateSteps();
    CoFuture<void> checkSteps(qint64 delayMs, Clock* clock);

    Ports m_ports;
    std::unique_ptr<PagePatches> m_patches;
    std::unique_ptr<PackCatalogue> m_catalogue;
    std::shared_ptr<SharedResult<bool>> m_setUp;
    QString m_build;
    std::optional<QString> m_base;
    QObject m_context;
    CoLifetime m_life;
};

} // namespace sq
