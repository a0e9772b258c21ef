/*
 * Turns the stored marks into rows and filter chips for QML. A load reads the marks first, then
 * starts one verse read for each surah among them and one geometry read, and builds the entries
 * once the last of these has answered. apply() stores the outcome, and refilter() derives m_shown
 * from it, the query and the colour; jump(), edit() and remove() take an index into m_shown.
 * m_generation ties asynchronous answers to the load that asked for them, so those of an overtaken
 * load are dropped.
 */
#include "features/study/bookmarks_notes/ayah_marks_view_state.h"

#include "core/async/ready_future.h"
#include "core/async/when_finished.h"
#include "core/kit/app_toast.h"
#include "core/numerals/numerals.h"
#include "core/numerals/numerals_switch.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "data/mushaf_geometry/libyan_mushaf_geometry_repository.h"
#include "data/quran/quran_repository.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/quran_controller.h"
#include "features/study/bookmarks_notes/ayah_mark_sheet.h"

#include <QtCore/QSet>
#include <QtGui/QColor>

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

// The registered services are looked up on each call, not once here, so one registered later is
// still found. An absent service gives an empty list, a null map or an empty name, and the marks
// still list without those details.
AyahMarksViewState::Ports marksViewPorts()
{
    AyahMarksViewState::Ports ports;
    ports.notes = []() -> QuranNotesRepository& { return QuranNotesRepository::shared(); };
    ports.verses = [](int surah) -> QFuture<QList<VerseModel>> {
        if (QuranRepository* text = ServiceRegistry::global().tryFind<QuranRepository>())
            return text->getVersesBySurah(surah);
        return readyFuture(QList<VerseModel>());
    };
    ports.map = []() -> QFuture<std::shared_ptr<const LibyanMushafMap>> {
        if (auto* geometry = ServiceRegistry::global().tryFind<LibyanMushafGeometryRepository>())
            return geometry->map();
        return readyFuture(std::shared_ptr<const LibyanMushafMap>());
    };
    ports.surahName = [](int surah) {
        if (QuranController* controller = ServiceRegistry::global().tryFind<QuranController>()) {
            for (const SurahModel& s : controller->surahs()) {
                if (s.num == surah)
                    return s.nameAr;
            }
        }
        return QString();
    };
    ports.editSheet = &AyahMarkSheet::show;
    ports.toast = [](QQuickItem* context, const ToastRequest& request) { AppToast::instance()->show(context, request); };
    ports.exporting = MarksExportPorts::real();
    return ports;
}

constexpr int kListWarningGlyph = 0xF071;

ToastRequest marksToast(const QString& message, int icon)
{
    ToastRequest request;
    request.message = message;
    request.icon = icon;
    return request;
}

} // namespace

// One load: the marks, then every surah's verses and the geometry side by side.
struct AyahMarksViewState::Load
{
    quint64 generation = 0;
    QList<AyahMark> marks;
    QHash<int, QList<VerseModel>> verses;
    std::shared_ptr<const LibyanMushafMap> map;
    int pending = 0;
};

// The delegated constructor has already started a load when this connection is made. If the surahs
// arrive later, the reload puts names where surah numbers stood in for them.
AyahMarksViewState::AyahMarksViewState(QObject* parent)
    : AyahMarksViewState(marksViewPorts(), parent)
{
    // The names come from the controller's surahs, which may load after the marks.
    if (QuranController* controller = ServiceRegistry::global().tryFind<QuranController>())
        connect(controller, &QuranController::surahsChanged, this, &AyahMarksViewState::reload);
}

AyahMarksViewState::AyahMarksViewState(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
    connect(&m_ports.notes(), &QuranNotesRepository::revisionChanged, this, &AyahMarksViewState::reload);
    // Captions, chip texts and the subtitle are formatted when they are read, so a change of
    // numerals needs only their signals and no new load.
    connect(NumeralsSwitch::instance(), &NumeralsSwitch::useEasternChanged, this, [this] {
        emit entriesChanged();
        emit shownChanged();
        emit chipsChanged();
    });
    reload();
}

AyahMarksViewState::~AyahMarksViewState() = default;

// An absent list reads as an empty one; the static list gives the returned reference something
// that outlives the call.
const QList<MarkEntry>& AyahMarksViewState::entries() const
{
    static const QList<MarkEntry> none;
    return m_entries ? *m_entries : none;
}

// Runs in two stages, since the surahs to read are known only from the marks. The callbacks share
// one Load, which lives until the last of them is gone.
void AyahMarksViewState::reload()
{
    auto load = std::make_shared<Load>();
    load->generation = ++m_generation;
    // This state arises only after apply() has recorded a failure; on the first load m_loading is
    // already true.
    if (!m_loading && !m_entries) {
        // A retry after a failure shows the indicator again; entries already shown stay.
        m_loading = true;
        m_failed = false;
        emit loadingChanged();
        emit shownChanged();
    }
    whenFinished(this, m_ports.notes().getAllMarks(), [load](AyahMarksViewState& self, QFuture<QList<AyahMark>> read) {
        // If loads 5 and 6 overlap, m_generation is 6 and the marks of load 5 are dropped here,
        // whichever answers first.
        if (load->generation != self.m_generation)
            return;
        try {
            // Rethrows a failure of the read, which sends it to the catch below.
            read.waitForFinished();
            load->marks = read.result();
        } catch (...) {
            debugLog(u"[AyahMarks] "_s, u"the marks could not be read"_s);
            self.apply(load->generation, std::nullopt);
            return;
        }
        QSet<int> surahs;
        for (const AyahMark& mark : load->marks)
            surahs.insert(mark.surah);
        // Counted in full before the first read starts, so an early answer cannot bring it to 0
        // while others are still to be started. Marks in surahs 2, 2 and 18 give two verse reads
        // and the map, so 3; without marks the map alone makes 1.
        load->pending = int(surahs.size()) + 1;
        const auto settle = [load](AyahMarksViewState& state) {
            // The decrement stands first so that every answer is counted; the last one goes on,
            // and then only if no newer load has started.
            if (--load->pending > 0 || load->generation != state.m_generation)
                return;
            state.apply(load->generation,
                        buildMarkEntries(load->marks, load->verses, load->map.get(), state.m_ports.surahName));
        };
        for (int surah : surahs) {
            whenFinished(&self, self.m_ports.verses(surah),
                         [load, surah, settle](AyahMarksViewState& state, QFuture<QList<VerseModel>> verses) {
                             try {
                                 verses.waitForFinished();
                                 // result() needs a stored result; a future that finished without
                                 // one leaves the surah out of the hash, and its marks get empty
                                 // text.
                                 if (verses.resultCount() > 0)
                                     load->verses.insert(surah, verses.result());
                             } catch (...) {
                                 // The marks still list; their ayah text is empty.
                                 debugLog(u"[AyahMarks] "_s, u"the verses of a surah could not be read"_s);
                             }
                             settle(state);
                         });
        }
        QFuture<std::shared_ptr<const LibyanMushafMap>> map =
            self.m_ports.map ? self.m_ports.map() : readyFuture(std::shared_ptr<const LibyanMushafMap>());
        // A failed or empty geometry read leaves load->map null, which gives entries without a
        // page. It still has to settle, or the list would wait for ever.
        whenFinished(&self, map,
                     [load, settle](AyahMarksViewState& state, QFuture<std::shared_ptr<const LibyanMushafMap>> done) {
                         try {
                             if (done.resultCount() > 0)
                                 load->map = done.result();
                         } catch (...) {
                         }
                         settle(state);
                     });
    });
}

// An empty optional records a failure and drops entries shown before, so a failed reload replaces
// the list with "failed". Dropping them also lets the next reload() show the indicator again.
void AyahMarksViewState::apply(quint64 generation, std::optional<QList<MarkEntry>> entries)
{
    if (generation != m_generation)
        return;
    const bool wasLoading = m_loading;
    const bool wasFailed = m_failed;
    m_loading = false;
    m_failed = !entries.has_value();
    if (entries)
        m_entries = std::move(entries);
    else
        m_entries.reset();
    if (wasLoading != m_loading || wasFailed != m_failed)
        emit loadingChanged();
    emit entriesChanged();
    emit chipsChanged();
    // Has to follow the replacement of m_entries, since it filters that list; its shownChanged
    // also covers body.
    refilter();
}

void AyahMarksViewState::refilter()
{
    m_shown = filterMarkEntries(entries(), m_query, m_colour);
    emit shownChanged();
}

// Builds the rows anew on each read. "row" is the index that jump(), edit() and remove() expect,
// and it holds only until the next refilter(), which replaces m_shown.
QVariantList AyahMarksViewState::shown() const
{
    QVariantList out;
    out.reserve(m_shown.size());
    for (qsizetype i = 0; i < m_shown.size(); ++i) {
        const MarkEntry& e = m_shown[i];
        const AyahMarkColour& colour = AyahMarkPalette::at(e.mark.colour);
        const QString caption = captionOf(e);
        out.append(QVariantMap{{u"row"_s, int(i)},
                               {u"surah"_s, e.mark.surah},
                               {u"ayah"_s, e.mark.ayah},
                               {u"surahName"_s, e.surahName},
                               {u"ayahText"_s, e.ayahText},
                               {u"page"_s, e.page.value_or(0)},
                               {u"note"_s, e.mark.note},
                               {u"hasNote"_s, e.mark.hasNote()},
                               {u"colour"_s, e.mark.colour},
                               {u"solid"_s, QColor::fromRgba(colour.solid)},
                               {u"wash"_s, QColor::fromRgba(colour.wash)},
                               {u"caption"_s, caption},
                               {u"accessibleCaption"_s, e.surahName + caption}});
    }
    return out;
}

// Counts cover all entries, not just those matching the query. With three marks of colour 0 and
// one of colour 4, the chips are index -1 with 4, index 0 with 3 and index 4 with 1.
QVariantList AyahMarksViewState::chips() const
{
    if (!m_entries || m_entries->isEmpty())
        return {};
    const QMap<int, int> counts = countMarksByColour(*m_entries);
    const auto text = [](const QString& label, int count) {
        return label + u" · "_s + formatNumerals(QString::number(count));
    };
    QVariantList out;
    const int total = count();
    out.append(QVariantMap{{u"index"_s, -1},
                           {u"label"_s, u"الكل"_s},
                           {u"count"_s, total},
                           {u"colour"_s, QColor()},
                           {u"selected"_s, !m_colour.has_value()},
                           {u"text"_s, text(u"الكل"_s, total)}});
    const auto& palette = AyahMarkPalette::entries();
    for (int i = 0; i < AyahMarkPalette::kCount; ++i) {
        const int n = counts.value(i);
        if (n <= 0)
            continue;
        out.append(QVariantMap{{u"index"_s, i},
                               {u"label"_s, palette[i].name},
                               {u"count"_s, n},
                               {u"colour"_s, QColor::fromRgba(palette[i].solid)},
                               {u"selected"_s, m_colour == i},
                               {u"text"_s, text(palette[i].name, n)}});
    }
    return out;
}

void AyahMarksViewState::setQuery(const QString& query)
{
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    refilter();
}

void AyahMarksViewState::setColourFilter(std::optional<int> colour)
{
    if (colour == m_colour)
        return;
    m_colour = colour;
    emit chipsChanged();
    refilter();
}

// The order matters: count() is also 0 while loading and after a failure, so those tests must come
// before "empty". An empty m_shown means "noResults" only once entries are known to exist.
QString AyahMarksViewState::body() const
{
    if (m_loading)
        return u"loading"_s;
    if (m_failed)
        return u"failed"_s;
    if (count() == 0)
        return u"empty"_s;
    if (m_shown.isEmpty())
        return u"noResults"_s;
    return u"list"_s;
}

QString AyahMarksViewState::subtitle() const
{
    if (m_loading || m_failed)
        return u"…"_s;
    return formatNumerals(QString::number(count())) + u" علامة"_s;
}

void AyahMarksViewState::setCloseOnOpen(bool close)
{
    if (close == m_closeOnOpen)
        return;
    m_closeOnOpen = close;
    emit closeOnOpenChanged();
}

// Null for a row out of range. The pointer leads into m_shown and dangles after a refilter(), so
// callers copy what they need before emitting signals or waiting.
const MarkEntry* AyahMarksViewState::shownAt(int row) const
{
    return row >= 0 && row < m_shown.size() ? &m_shown[row] : nullptr;
}

// Ayah 5 on page 50 gives " · آية 5 · صفحة 50", with the digits in the chosen numerals; an entry
// without a page ends after the ayah.
QString AyahMarksViewState::captionOf(const MarkEntry& entry)
{
    QString caption = u" · آية "_s + formatNumerals(QString::number(entry.mark.ayah));
    if (entry.page)
        caption += u" · صفحة "_s + formatNumerals(QString::number(*entry.page));
    return caption;
}

void AyahMarksViewState::jump(int row)
{
    const MarkEntry* entry = shownAt(row);
    if (!entry || !entry->page)
        return;
    // Copied because a slot on closeRequested may lead to a reload or refilter that invalidates
    // entry.
    const int page = *entry->page;
    if (m_closeOnOpen)
        emit closeRequested();
    emit jumpRequested(page);
}

void AyahMarksViewState::edit(int row, QQuickItem* context)
{
    const MarkEntry* entry = shownAt(row);
    if (!entry || !m_ports.editSheet)
        return;
    // The sheet can outlast the item that opened it; the QPointer then becomes null instead of
    // dangling.
    QPointer<QQuickItem> guard(context);
    whenFinished(this,
                 m_ports.editSheet(context, entry->mark.surah, entry->mark.ayah,
                                   markSheetTitle(entry->surahName, entry->mark.ayah), entry->ayahText),
                 [guard](AyahMarksViewState& self, QFuture<bool> changed) {
                     bool reload = false;
                     try {
                         changed.waitForFinished();
                         reload = changed.resultCount() > 0 && changed.result();
                     } catch (...) {
                         debugLog(u"[AyahMarks] "_s, u"the mark could not be read"_s);
                         self.toast(guard, marksToast(openFailedToast(), kListWarningGlyph));
                     }
                     if (reload)
                         self.reload();
                 });
}

// The row is not taken out here: it leaves with a later load, such as the one the store's
// revisionChanged starts.
void AyahMarksViewState::remove(int row, QQuickItem* context)
{
    const MarkEntry* entry = shownAt(row);
    if (!entry)
        return;
    // Copied by value: the undo needs the whole mark, with its colour and note, possibly long
    // after m_shown has been replaced.
    const AyahMark mark = entry->mark;
    QPointer<QQuickItem> guard(context);
    whenFinished(this, m_ports.notes().deleteMark(mark.surah, mark.ayah),
                 [guard, mark](AyahMarksViewState& self, QFuture<void> deleted) {
                     try {
                         deleted.waitForFinished();
                     } catch (...) {
                         debugLog(u"[AyahMarks] "_s, u"the mark could not be deleted"_s);
                         self.toast(guard, marksToast(deleteFailedToast(), kListWarningGlyph));
                         return;
                     }
                     ToastRequest request = marksToast(deletedToast(), kTrashGlyph);
                     request.durationMs = kDeletedToastMs;
                     request.actionLabel = undoLabel();
                     // The store outlives the view: the undo works after it has closed.
                     auto notes = self.m_ports.notes;
                     request.onAction = [notes, mark] { notes().restoreMark(mark); };
                     self.toast(guard, std::move(request));
                 });
}

void AyahMarksViewState::exportMarks(QQuickItem* anchor)
{
    exportShown(anchor);
}

QFuture<void> AyahMarksViewState::exportShown(QQuickItem* anchor)
{
    // Works on a copy, so the list's toast port can stand in for an absent export toast without
    // altering m_ports.
    MarksExportPorts ports = m_ports.exporting;
    if (!ports.toast)
        ports.toast = m_ports.toast;
    return MarksExport::run(anchor, m_shown, m_colour, ports);
}

void AyahMarksViewState::toast(QQuickItem* context, ToastRequest request)
{
    if (m_ports.toast)
        m_ports.toast(context, request);
}

} // namespace sq
