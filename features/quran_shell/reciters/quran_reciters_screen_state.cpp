/*
 * Joins the downloads port, the playback engine and the arrangement into the properties the
 * reciters tab shows, and passes the tab's actions back to them. connectPorts subscribes to the
 * ports and then builds the tiles and the selected card, which later signals rebuild. Geometry,
 * layout, subtitle and catalogue state are not stored but computed from the ports on each read, so
 * a change needs only its signal. The connections and the download watcher belong to the current
 * ports and have to be dropped before others are put in place.
 */
#include "features/quran_shell/reciters/quran_reciters_screen_state.h"

#include "core/async/when_finished.h"
#include "core/layout/layout_utils.h"
#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "features/quran/controller/quran_controller.h"
#include "features/quran_audio/player/listening_services.h"
#include "features/quran_audio/reciters/reciter_detail_rules.h"
#include "features/quran_audio/reciters/reciter_download_stats.h"
#include "features/quran_audio/reciters/reciter_downloads_port.h"
#include "features/quran_audio/reciters/reciter_navigation.h"
#include "features/quran_audio/reciters/surah_download_watcher.h"
#include "features/quran_shell/reciters/reciters_tab_rules.h"
#include "packages/quran_audio/quran_audio_catalog.h"
#include "packages/quran_audio/quran_audio_service.h"

using namespace Qt::StringLiterals;

namespace sq {

namespace {

// Gives 0 without a registered reader, which selectedTotal takes as unknown. It is stored as a
// function and asked on each read, so a reader registered later still counts.
int registeredQuranSurahCount()
{
    ServiceRegistry& registry = ServiceRegistry::global();
    const QuranController* reader =
        registry.isRegistered<QuranController>() ? registry.tryFind<QuranController>() : nullptr;
    return reader ? int(reader->surahs().size()) : 0;
}

// A stored exception comes out of waitForFinished, but a cancelled future throws nothing and needs
// the second test.
bool catalogueFailed(QFuture<void> done)
{
    try {
        done.waitForFinished();
    } catch (...) {
        return true;
    }
    return done.isCanceled();
}

} // namespace

// The owned ports are declared before the raw pointers in the class, so they exist when their
// addresses are taken. They stay alive after usePorts points the state elsewhere.
QuranRecitersScreenState::QuranRecitersScreenState(QObject* parent)
    : QObject(parent),
      m_ownDownloads(std::make_unique<RegistryReciterDownloads>()),
      m_ownEngine(std::make_unique<RegistryListeningEngine>()),
      m_downloads(m_ownDownloads.get()),
      m_engine(m_ownEngine.get()),
      m_arrangement(&ReciterArrangement::instance()),
      m_quranSurahCount(registeredQuranSurahCount),
      m_textScale(TextScaler::current().scale(1.0))
{
    connectPorts();
}

// Leaves the owned ports and the surah count function empty, so the total falls back to 114 until
// setQuranSurahCount is called.
QuranRecitersScreenState::QuranRecitersScreenState(ReciterDownloadsPort& downloads, ListeningEnginePort& engine,
                                                   ReciterArrangement& arrangement, QObject* parent)
    : QObject(parent), m_downloads(&downloads), m_engine(&engine), m_arrangement(&arrangement)
{
    connectPorts();
}

QuranRecitersScreenState::~QuranRecitersScreenState()
{
    // Cut by hand because QObject drops its connections only after this class's members are gone,
    // and a late signal would run a handler on destroyed members. The playback connection is kept
    // outside the list, so it needs its own line.
    disconnect(m_playbackConnection);
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    if (m_watcher)
        m_watcher->dispose();
}

void QuranRecitersScreenState::usePorts(ReciterDownloadsPort& downloads, ListeningEnginePort& engine,
                                        ReciterArrangement& arrangement)
{
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    // The watcher was built on the former downloads port; rebuildSelected, called through
    // connectPorts, makes a new one.
    if (m_watcher) {
        m_watcher->dispose();
        m_watcher.reset();
    }
    m_downloads = &downloads;
    m_engine = &engine;
    m_arrangement = &arrangement;
    // The marks were read from the former port and the undo order from the former arrangement, so
    // neither may carry over.
    m_new.clear();
    m_undoOrder.reset();
    connectPorts();
    // These values are read straight from the ports, so views must read them again. The tiles, the
    // playing mark and the card have already been announced by connectPorts where needed.
    emit geometryChanged();
    emit layoutChanged();
    emit orderChanged();
    emit subtitleChanged();
    emit catalogueChanged();
}

void QuranRecitersScreenState::connectPorts()
{
    ReciterDownloadsPort* d = m_downloads;
    // The selected voice is copied into m_selected, so a new list has to refresh the card as well
    // as the tiles.
    m_connections << connect(d, &ReciterDownloadsPort::recitationsChanged, this, [this] {
        rebuildCells();
        rebuildSelected();
        emit subtitleChanged();
        emit catalogueChanged();
    }) << connect(d, &ReciterDownloadsPort::selectionChanged, this, [this] {
        rebuildCells();
        rebuildSelected();
    }) << connect(d, &ReciterDownloadsPort::catalogChanged, this, [this] {
        emit subtitleChanged();
        emit catalogueChanged();
    });
    ReciterArrangement* a = m_arrangement;
    // The slot geometry is computed from the layout, hence the second signal.
    m_connections << connect(a, &ReciterArrangement::layoutChanged, this, [this] {
        emit layoutChanged();
        emit geometryChanged();
    }) << connect(a, &ReciterArrangement::orderChanged, this, &QuranRecitersScreenState::orderChanged);
    // Before the tiles, so that the playing voice is known when they are built. If onPlayback has
    // already rebuilt them, the next call finds them equal and stays silent.
    attachEngine();
    rebuildCells();
    rebuildSelected();
    // Not waited for: the layout and the order arrive with their change signals.
    m_arrangement->load();
}

void QuranRecitersScreenState::attachEngine()
{
    // Attaching again replaces the connection, so one queue change never runs onPlayback twice.
    // With no engine, onPlayback finds no voice and clears a mark left by the former one.
    disconnect(m_playbackConnection);
    m_service = m_engine ? m_engine->engine() : nullptr;
    if (m_service)
        m_playbackConnection =
            connect(m_service, &QuranAudioService::queueSnapshotChanged, this, &QuranRecitersScreenState::onPlayback);
    emit engineChanged();
    onPlayback();
}

void QuranRecitersScreenState::onPlayback()
{
    const std::optional<QString> playing =
        m_service ? playingReciterOf(m_service->queueSnapshot()) : std::optional<QString>();
    // The queue snapshot can change while the voice stays the same; the tiles are rebuilt only
    // when the voice differs.
    if (playing == m_playing)
        return;
    m_playing = playing;
    emit playingChanged();
    rebuildCells();
}

bool QuranRecitersScreenState::hasEngine() const
{
    return m_service != nullptr;
}

QObject* QuranRecitersScreenState::engineObject() const
{
    return m_service.data();
}

void QuranRecitersScreenState::setContentWidth(double width)
{
    if (width == m_width)
        return;
    m_width = width;
    emit geometryChanged();
}

void QuranRecitersScreenState::setTextScale(double scale)
{
    if (scale == m_textScale)
        return;
    m_textScale = scale;
    emit geometryChanged();
}

ReciterSlotGeometry QuranRecitersScreenState::geometry() const
{
    // A negative width counts as 0, so the grid rules never see one.
    return reciterGridGeometry(m_arrangement->layout(), std::max(0.0, m_width), m_textScale);
}

bool QuranRecitersScreenState::compactCells() const
{
    return isCompactReciterCell(geometry().cellWidth);
}

int QuranRecitersScreenState::layout() const
{
    return m_arrangement->layoutIndex();
}

bool QuranRecitersScreenState::rowLayout() const
{
    const ReciterLayout l = m_arrangement->layout();
    return l == ReciterLayout::list || l == ReciterLayout::names;
}

void QuranRecitersScreenState::setArranging(bool arranging)
{
    if (arranging == m_arranging)
        return;
    m_arranging = arranging;
    emit arrangingChanged();
}

void QuranRecitersScreenState::rebuildCells()
{
    const QList<Recitation> voices = m_downloads->recitations();
    const QString selected = m_downloads->selectedReciterId();
    QVariantList cells;
    cells.reserve(voices.size());
    for (const Recitation& r : voices) {
        // Asked once per voice and then kept: a voice shown as new stays so through later
        // rebuilds, until usePorts clears the marks.
        auto isNew = m_new.find(r.id);
        if (isNew == m_new.end())
            isNew = m_new.insert(r.id, m_downloads->isNewRecitation(r.id));
        cells << QVariantMap{
            {u"id"_s, r.id},
            {u"name"_s, r.arabicName.value_or(r.id)},
            {u"imageUrl"_s, r.imageUrl.value_or(QString())},
            {u"selected"_s, r.id == selected},
            {u"isNew"_s, *isNew},
            {u"incomplete"_s, r.isIncomplete()},
            {u"playing"_s, m_playing && *m_playing == r.id},
            {u"subtitle"_s, reciterSubtitle(r)},
            {u"shortSubtitle"_s, reciterSubtitle(r, false, true)},
            {u"compactSubtitle"_s, reciterSubtitle(r, true, true)},
        };
    }
    // Selection and playback signals lead here too, so equal tiles are dropped to spare the views
    // a needless model change.
    if (cells == m_cells)
        return;
    // Taken before the move, which overwrites the old size. Going from 10 to 12 voices emits both
    // signals, since the subtitle contains the count; a moved playing mark emits only
    // cellsChanged.
    const bool countChanged = cells.size() != m_cells.size();
    m_cells = std::move(cells);
    emit cellsChanged();
    if (countChanged)
        emit subtitleChanged();
}

SurahDownloadWatcher* QuranRecitersScreenState::watcher()
{
    // Made on first use and bound to the downloads port of that moment. Its stats feed the card's
    // fraction and line, so their change is passed on as selectedChanged.
    if (!m_watcher) {
        m_watcher = std::make_unique<SurahDownloadWatcher>(*m_downloads);
        connect(m_watcher.get(), &SurahDownloadWatcher::statsChanged, this, &QuranRecitersScreenState::selectedChanged);
    }
    return m_watcher.get();
}

void QuranRecitersScreenState::rebuildSelected()
{
    m_selected = m_downloads->recitationOf(m_downloads->selectedReciterId());
    // Called only to make sure the watcher exists before the signal: the card's getters read
    // m_watcher directly and would show nothing saved without it.
    watcher();
    emit selectedChanged();
}

QString QuranRecitersScreenState::selectedId() const
{
    return m_selected ? m_selected->id : QString();
}

QString QuranRecitersScreenState::selectedName() const
{
    return m_selected ? m_selected->arabicName.value_or(m_selected->id) : QString();
}

QString QuranRecitersScreenState::selectedImageUrl() const
{
    return m_selected ? m_selected->imageUrl.value_or(QString()) : QString();
}

int QuranRecitersScreenState::selectedTotal() const
{
    if (!m_selected)
        return 0;
    // A missing function and a count of 0 both lead to 114; a positive count is used as it is.
    const int quran = m_quranSurahCount ? m_quranSurahCount() : 0;
    return reciterSurahTotal(*m_selected, quran > 0 ? quran : 114);
}

double QuranRecitersScreenState::selectedFraction() const
{
    const int total = selectedTotal();
    const int valid = m_watcher ? m_watcher->stats().valid : 0;
    return savedFraction(valid, total);
}

QString QuranRecitersScreenState::selectedLine() const
{
    const ReciterDownloadStats stats = m_watcher ? m_watcher->stats() : ReciterDownloadStats{};
    return selectedReciterProgressLine(stats.valid, selectedTotal(), stats.inProgress);
}

QString QuranRecitersScreenState::collectionSubtitle() const
{
    return reciterCollectionSubtitle(count(), m_downloads->catalogOffline());
}

bool QuranRecitersScreenState::resetOffered() const
{
    return m_arrangement->hasOrder();
}

bool QuranRecitersScreenState::catalogueLoading() const
{
    // No error yet counts as loading, even before a refresh starts. During a retry the old error
    // may still be set, but the refresh wins and catalogueMessage stays empty.
    return !m_downloads->catalogError().has_value() || m_downloads->catalogRefreshing();
}

QString QuranRecitersScreenState::catalogueMessage() const
{
    return catalogueLoading() ? QString() : m_downloads->catalogError().value_or(QString());
}

void QuranRecitersScreenState::setRefreshing(bool refreshing)
{
    if (refreshing == m_refreshing)
        return;
    m_refreshing = refreshing;
    emit refreshingChanged();
}

void QuranRecitersScreenState::refresh()
{
    if (m_refreshing)
        return;
    // Set before the first future is requested and held through both steps, so another pull
    // meanwhile returns at once. Both endings must clear it, or no later refresh could start.
    setRefreshing(true);
    whenFinished(this, m_downloads->refreshCatalog(), [](QuranRecitersScreenState& self, QFuture<void> catalogue) {
        // A catalogue that failed ends the refresh: the subtitle or the catalogue state tells.
        if (catalogueFailed(catalogue)) {
            self.setRefreshing(false);
            return;
        }
        // Starts only after the catalogue has succeeded. The outcome of this step is not examined:
        // a failure ends the refresh like a success.
        whenFinished(&self, self.m_downloads->refreshAll(),
                     [](QuranRecitersScreenState& again, QFuture<void>) { again.setRefreshing(false); });
    });
}

void QuranRecitersScreenState::retryCatalogue()
{
    // The empty handler absorbs the exception; the views learn the outcome from the port's
    // catalogue state. The refreshing flag is not touched.
    m_downloads->refreshCatalog().onFailed([] {});
}

void QuranRecitersScreenState::chooseLayout(int layout)
{
    // A position that names no layout is dropped along with the active one, before the haptic
    // click.
    const std::optional<ReciterLayout> chosen = reciter_layout::atIndex(layout);
    if (!chosen || *chosen == m_arrangement->layout())
        return;
    Haptics::selectionClick();
    m_arrangement->setLayout(*chosen);
}

void QuranRecitersScreenState::reorder(int from, int to)
{
    // Taken from the same list, in the same order, as the tiles, so from and to are tile
    // positions.
    QStringList ids;
    for (const Recitation& r : m_downloads->recitations())
        ids << r.id;
    m_arrangement->setOrder(moveReciter(ids, from, to));
}

void QuranRecitersScreenState::resetOrder()
{
    if (!m_arrangement->hasOrder())
        return;
    // Copied before the reset, which removes the saved order that undoReset needs.
    m_undoOrder = m_arrangement->order();
    m_arrangement->resetOrder();
    emit toastRequested(reciters_tab_texts::kResetDone, u"undo"_s, reciters_tab_texts::kResetToastMs,
                        reciters_tab_texts::kUndo);
}

void QuranRecitersScreenState::undoReset()
{
    // Empty until a reset has happened. The copy is kept afterwards, so a repeated undo stores the
    // same order again.
    if (m_undoOrder)
        m_arrangement->setOrder(*m_undoOrder);
}

void QuranRecitersScreenState::open(const QString& reciterId)
{
    // The callback may run after the tab is gone; the guarded pointer then drops the toast.
    QPointer<QuranRecitersScreenState> self(this);
    ReciterNavigation::open(*m_downloads, reciterId, [self](const QString& text) {
        if (self)
            emit self->toastRequested(text, u"info"_s, 1700, QString());
    }).onFailed([] { return false; });
}

void QuranRecitersScreenState::openSelected()
{
    if (m_selected)
        open(m_selected->id);
}

} // namespace sq
