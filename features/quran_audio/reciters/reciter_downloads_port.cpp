/*
 * Forwards the reciter views' reads and commands to the registered download controller, and passes
 * its change signals on as the port's own. Each forwarded call starts in controller(), which looks
 * the controller up again and moves the signal connections when a different one is found. With no
 * controller, reads give empty or default values and commands still return a future where one is
 * declared, so callers need no null check.
 */
#include "features/quran_audio/reciters/reciter_downloads_port.h"

#include "core/async/co_future.h"
#include "core/registry/service_registry.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

namespace sq {

std::optional<Recitation> ReciterDownloadsPort::recitationOf(const QString& id) const
{
    // Returns a copy of the first match, because recitations() hands back a temporary list that is
    // gone once the loop ends.
    for (const Recitation& r : recitations()) {
        if (r.id == id)
            return r;
    }
    return std::nullopt;
}

// The relay is set up lazily: no signal of the controller reaches the port's listeners until some
// call has come through here. The getters are const and call this, hence the mutable members.
QuranAudioDownloadController* RegistryReciterDownloads::controller() const
{
    auto* found = ServiceRegistry::global().tryFind<QuranAudioDownloadController>();
    // The QPointer turns null when the followed controller is destroyed, so a later one differs
    // from it even if it lands at the same address. While the controller stays the same nothing is
    // reconnected, which keeps each change from being relayed twice.
    if (found != m_followed) {
        // The old links go first, so a replaced controller that is still alive no longer signals
        // through this port. For a destroyed one Qt has already cut them, and disconnecting again
        // does nothing.
        for (const QMetaObject::Connection& c : std::as_const(m_connections))
            disconnect(c);
        m_connections.clear();
        m_followed = found;
        if (found) {
            // connect() needs a non-const receiver, while the lookup runs from const getters.
            auto* self = const_cast<RegistryReciterDownloads*>(this);
            using C = QuranAudioDownloadController;
            using P = ReciterDownloadsPort;
            m_connections << connect(found, &C::recitationsChanged, self, &P::recitationsChanged)
                          << connect(found, &C::selectedReciterIdChanged, self, &P::selectionChanged)
                          << connect(found, &C::surahStatesChanged, self, &P::statesChanged)
                          << connect(found, &C::queueChanged, self, &P::queueChanged)
                          << connect(found, &C::catalogChanged, self, &P::catalogChanged);
        }
    }
    return found;
}

bool RegistryReciterDownloads::present() const
{
    return controller() != nullptr;
}

QList<Recitation> RegistryReciterDownloads::recitations() const
{
    auto* c = controller();
    return c ? c->recitations() : QList<Recitation>{};
}

QString RegistryReciterDownloads::selectedReciterId() const
{
    auto* c = controller();
    return c ? c->selectedReciterId() : QString();
}

QHash<int, SurahDownloadState> RegistryReciterDownloads::surahStates() const
{
    auto* c = controller();
    return c ? c->surahStates() : QHash<int, SurahDownloadState>{};
}

SurahDownloadState RegistryReciterDownloads::stateFor(int surah) const
{
    auto* c = controller();
    // The default is built for the surah asked about, so a caller gets a state for that number
    // either way.
    return c ? c->stateFor(surah) : SurahDownloadState::defaultFor(surah);
}

int RegistryReciterDownloads::queueLength() const
{
    auto* c = controller();
    return c ? c->queueLength() : 0;
}

bool RegistryReciterDownloads::downloadsPaused() const
{
    auto* c = controller();
    return c && c->downloadsPaused();
}

std::optional<QString> RegistryReciterDownloads::errorText() const
{
    auto* c = controller();
    // The error shown to the views is the controller's pause message; a failed catalogue refresh
    // is read through catalogError() instead.
    return c ? c->pauseMessage() : std::nullopt;
}

bool RegistryReciterDownloads::catalogRefreshing() const
{
    auto* c = controller();
    return c && c->catalogRefreshing();
}

std::optional<QString> RegistryReciterDownloads::catalogError() const
{
    auto* c = controller();
    return c ? c->catalogError() : std::nullopt;
}

bool RegistryReciterDownloads::catalogOffline() const
{
    auto* c = controller();
    return c && c->catalogOffline();
}

bool RegistryReciterDownloads::isNewRecitation(const QString& id) const
{
    // Asks the source provider, not the download controller, so this answer does not depend on a
    // controller being registered, and calling it does not set up the signal relay.
    auto* sources = ServiceRegistry::global().tryFind<QuranAudioSourceProvider>();
    return sources && sources->isNewRecitation(id);
}

QFuture<void> RegistryReciterDownloads::refreshCatalog()
{
    auto* c = controller();
    // Without a controller the caller gets doneFuture(), so code that waits on the result follows
    // the same path in both cases.
    return c ? c->refreshCatalog() : doneFuture();
}

QFuture<void> RegistryReciterDownloads::selectReciter(const QString& id, bool revoice)
{
    auto* c = controller();
    return c ? c->selectReciter(id, revoice) : doneFuture();
}

QFuture<void> RegistryReciterDownloads::refreshAll()
{
    auto* c = controller();
    return c ? c->refreshAll() : doneFuture();
}

QFuture<void> RegistryReciterDownloads::refreshOne(int surah)
{
    auto* c = controller();
    return c ? c->refreshOne(surah) : doneFuture();
}

QFuture<void> RegistryReciterDownloads::downloadSurah(int surah)
{
    auto* c = controller();
    return c ? c->downloadSurah(surah) : doneFuture();
}

QFuture<void> RegistryReciterDownloads::downloadSurahs(const QList<int>& surahs)
{
    auto* c = controller();
    return c ? c->downloadSurahs(surahs) : doneFuture();
}

QFuture<void> RegistryReciterDownloads::downloadAllSurahs()
{
    auto* c = controller();
    return c ? c->downloadAllSurahs() : doneFuture();
}

QFuture<void> RegistryReciterDownloads::repairSurah(int surah)
{
    auto* c = controller();
    return c ? c->repairSurah(surah) : doneFuture();
}

QFuture<void> RegistryReciterDownloads::deleteSurah(int surah)
{
    auto* c = controller();
    return c ? c->deleteSurah(surah) : doneFuture();
}

void RegistryReciterDownloads::cancelSurah(int surah)
{
    if (auto* c = controller())
        c->cancelSurah(surah);
}

void RegistryReciterDownloads::pauseDownloads()
{
    if (auto* c = controller())
        c->pauseDownloads();
}

void RegistryReciterDownloads::resumeDownloads()
{
    if (auto* c = controller())
        c->resumeDownloads();
}

void RegistryReciterDownloads::stopDownloads()
{
    if (auto* c = controller())
        c->stopDownloads();
}

} // namespace sq
