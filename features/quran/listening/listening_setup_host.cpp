/*
 * Opens one listening session for the set-up sheet and hands its state, panel and button presses
 * on to QML. Each setter stores a controller and tries to open; the try succeeds once both
 * controllers have the expected types and a source provider is registered. Opening builds the
 * ports first, then the session over them, then the signal connections, and announces the session
 * last. Until then the getters give empty values and the presses do nothing. The ports must
 * outlive the session, which keeps pointers to them.
 */
#include "features/quran/listening/listening_setup_host.h"

#include "core/registry/service_registry.h"
#include "core/settings/settings_controller.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran/listening/listening_setup_services.h"
#include "features/quran_audio/downloads/quran_audio_download_controller.h"
#include "features/quran_audio/player/listening_labels.h"
#include "packages/quran_audio/quran_audio_service.h"
#include "packages/quran_audio/quran_audio_source_provider.h"

#include <QtCore/QFuture>

#include <optional>

namespace sq {

namespace {

// The panel's commands: the engine looked up at each use, the download controller the sheet's.
class RegistryPanelCommands final : public ListeningPanelCommands
{
public:
    explicit RegistryPanelCommands(QuranAudioDownloadController& downloads) : m_downloads(downloads) {}

    QFuture<void> pause() override
    {
        // With no engine registered the press ends as an already finished future, so a caller can
        // wait on the result the same way in both cases.
        QuranAudioService* engine = ServiceRegistry::global().tryFind<QuranAudioService>();
        return engine ? engine->pause() : QtFuture::makeReadyFuture();
    }
    QFuture<void> resume() override
    {
        QuranAudioService* engine = ServiceRegistry::global().tryFind<QuranAudioService>();
        return engine ? engine->resume() : QtFuture::makeReadyFuture();
    }
    QFuture<void> downloadSurah(int surah) override { return m_downloads.downloadSurah(surah); }
    QFuture<void> deleteSurah(int surah) override { return m_downloads.deleteSurah(surah); }
    QFuture<void> repairSurah(int surah) override { return m_downloads.repairSurah(surah); }

private:
    QuranAudioDownloadController& m_downloads;
};

} // namespace

// The ports take references in their constructors, so they sit in optionals and are built in place
// by open() once the real objects are known. The struct lives on the heap and is not moved, which
// keeps the addresses given to the session valid.
struct ListeningSetupHost::Ports
{
    std::optional<ControllerListeningQuran> quran;
    std::optional<ServiceListeningEngine> engine;
    std::optional<ControllerListeningDownloads> downloads;
    std::optional<RegistryPanelCommands> commands;
    RegistryListeningTafsir tafsir;
};

ListeningSetupHost::ListeningSetupHost(QObject* parent)
    : QObject(parent)
{
}

// The session goes before the ports it holds.
ListeningSetupHost::~ListeningSetupHost()
{
    m_session.reset();
}

void ListeningSetupHost::setController(QObject* controller)
{
    // Setting the same object again announces nothing and does not try to open. A different
    // controller set after the session is open is stored and announced, but open() returns at once
    // and the session stays on its first ports.
    if (m_controller == controller)
        return;
    m_controller = controller;
    emit inputsChanged();
    open();
}

void ListeningSetupHost::setDownloadController(QObject* controller)
{
    if (m_downloadController == controller)
        return;
    m_downloadController = controller;
    emit inputsChanged();
    open();
}

// Null until open() succeeds; sessionChanged tells bindings to read it again.
ListeningSetupState* ListeningSetupHost::state() const
{
    return m_session ? m_session->state() : nullptr;
}

QVariantMap ListeningSetupHost::panel() const
{
    return m_session ? m_session->panel() : QVariantMap();
}

void ListeningSetupHost::pressPrimary()
{
    if (m_session)
        m_session->pressPrimary();
}

void ListeningSetupHost::pressAction()
{
    if (m_session)
        m_session->pressAction();
}

double ListeningSetupHost::heightFactor(double width, double height, double shortFactor, double mediumFactor,
                                        double tallFactor)
{
    return adaptiveSheetHeightFactor(QSizeF(width, height), shortFactor, mediumFactor, tallFactor);
}

// Opens once, when both controllers are there (an opening of the sheet is one session).
void ListeningSetupHost::open()
{
    if (m_session)
        return;
    // A null controller, or one of another type, casts to null and leaves the host waiting for the
    // next setter call.
    auto* quran = qobject_cast<QuranController*>(m_controller.data());
    auto* downloads = qobject_cast<QuranAudioDownloadController*>(m_downloadController.data());
    if (!quran || !downloads)
        return;
    ServiceRegistry& registry = ServiceRegistry::global();
    QuranAudioSourceProvider* sources = registry.tryFind<QuranAudioSourceProvider>();
    if (!sources)
        return;

    m_ports = std::make_unique<Ports>();
    ListeningSetupServices services;
    services.quran = &m_ports->quran.emplace(*quran);
    services.downloads = &m_ports->downloads.emplace(*downloads, *sources);
    QuranAudioService* engine = registry.tryFind<QuranAudioService>();
    // An engine is optional: without one the services keep their null engine pointer, and the
    // state connection below is left out.
    if (engine)
        services.engine = &m_ports->engine.emplace(*engine);
    services.settings = registry.tryFind<SettingsController>();
    m_session = std::make_unique<ListeningSheetSession>(services, m_ports->commands.emplace(*downloads), &m_ports->tafsir);

    ListeningSheetSession* session = m_session.get();
    connect(session, &ListeningSheetSession::panelChanged, this, &ListeningSetupHost::panelChanged);
    connect(session, &ListeningSheetSession::playRequested, this, &ListeningSetupHost::playRequested);
    // The raw pointer is captured, but the session is also the context object of each connection
    // using this lambda, so Qt drops those connections when the session is destroyed.
    const auto refresh = [session] { session->refresh(); };
    connect(downloads, &QuranAudioDownloadController::surahStatesChanged, session, refresh);
    connect(downloads, &QuranAudioDownloadController::selectedReciterIdChanged, session, refresh);
    connect(downloads, &QuranAudioDownloadController::recitationsChanged, session, refresh);
    connect(quran, &QuranController::surahsChanged, session, refresh);
    connect(quran, &QuranController::displaySurahChanged, session, refresh);
    if (engine)
        connect(engine, &QuranAudioService::stateChanged, session, &ListeningSheetSession::engineChanged);
    // Announced only after the wiring is done, so QML that reads the state on this signal gets a
    // connected session.
    emit sessionChanged();
    emit panelChanged();
}

} // namespace sq
