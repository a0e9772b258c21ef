/*
 * Carries out the tray's actions on the selected ayah, passing the work to stores, sheets, sharing
 * and audio through the ports or the service registry. An action that needs a selection checks it
 * first, then copies what it needs, because the selection can change while a sheet or a save is
 * pending. The asynchronous ones return a future that a shared promise finishes in the last
 * callback. Failures are caught there and logged, and some also raise a toast. The leaf's saved
 * set changes only in adoptSaved() and after a successful bookmark toggle.
 */
#include "features/quran/reader/leaf_ayah_actions.h"

#include "core/share/system_share.h"
#include "features/quran/share/share_menus.h"
#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/platform/haptics.h"
#include "core/registry/service_registry.h"
#include "data/bookmarks/ayah_bookmark_store.h"
#include "data/quran_notes/quran_notes_repository.h"
#include "features/quran/controller/ayah_range.h"
#include "features/quran/reader/leaf_selection.h"
#include "features/quran/reader/reader_selection.h"
#include "features/quran/share/ayah_card_share.h"
#include "features/quran/share/mushaf_export_service.h"
#include "features/study/bookmarks_notes/ayah_mark_sheet.h"
#include "features/study/bookmarks_notes/mark_entries.h"
#include "packages/quran_audio/quran_audio_error.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QPromise>
#include <QtQuick/QQuickItem>

namespace sq {

namespace {

// Glyphs of the icon font.
constexpr int kBookmarkIcon = 0xF02E;
constexpr int kCopyIcon = 0xF0C5;
constexpr int kInfoIcon = 0xF05A;
constexpr int kWarningIcon = 0xF071;

// Call it only inside a catch block: the text comes from the exception being handled at that
// moment.
void logFailure(const QString& what)
{
    debugLog(QStringLiteral("[MushafReader] "),
             QStringLiteral("%1: %2").arg(what, exceptionText(std::current_exception())));
}

// Returned when there is nothing to do, so a caller can wait on the result in the same way as for
// real work.
QFuture<void> ready()
{
    return QtFuture::makeReadyFuture();
}

} // namespace

// The selection is held weakly and not owned, which is why it is tested for null before use. The
// saved set starts empty and stays so until adoptSaved() is called.
LeafAyahActions::LeafAyahActions(LeafSelection* selection, Ports ports, QObject* parent)
    : QObject(parent)
    , m_selection(selection)
    , m_ports(std::move(ports))
{
}

// Answers from the leaf's own copy, so a change in the store shows here only after it has been
// adopted.
bool LeafAyahActions::isSaved(int surah, int ayah) const
{
    return m_saved.contains(AyahBookmarkStore::idOf(surah, ayah));
}

bool LeafAyahActions::selectedSaved() const
{
    return m_selection && m_selection->active() && isSaved(m_selection->surah(), m_selection->ayah());
}

QVariantList LeafAyahActions::savedAyahsValue() const
{
    QVariantList out;
    // A QSet has no dependable order, so the ids are sorted before they go out as a list.
    for (const QString& id : AyahBookmarkStore::sortedIds(m_saved))
        out.append(id);
    return out;
}

void LeafAyahActions::adoptSaved()
{
    AyahBookmarkStore& store = m_ports.bookmarks();
    if (store.loaded()) {
        // The signal is sent only when the sets differ, so adopting the same ids twice does not
        // disturb the bindings.
        if (store.ids() != m_saved) {
            m_saved = store.ids();
            emit savedAyahsChanged();
        }
        return;
    }
    // The store is fetched again and its loaded() tested in the callback. If loading did not
    // succeed, the old copy stays and no signal is sent.
    whenFinished(this, store.ensureLoaded(), [](LeafAyahActions& self, QFuture<void>) {
        const AyahBookmarkStore& store = self.m_ports.bookmarks();
        if (store.loaded() && store.ids() != self.m_saved) {
            self.m_saved = store.ids();
            emit self.savedAyahsChanged();
        }
    });
}

void LeafAyahActions::reloadSaved()
{
    // The copy is taken after the reload ends, as an earlier one would hold the ids from before
    // it. If the store is still not loaded then, adoptSaved() asks it to load.
    whenFinished(this, m_ports.bookmarks().reload(), [](LeafAyahActions& self, QFuture<void>) { self.adoptSaved(); });
}

void LeafAyahActions::toast(const QString& message, int icon)
{
    if (m_ports.toast)
        m_ports.toast(ToastRequest{message, icon});
}

QString LeafAyahActions::ayahText() const
{
    return m_selection ? m_selection->ayahText() : QString();
}

// ---------------------------------------------------------------------------------------

QFuture<void> LeafAyahActions::bookmarkSelectedAyah()
{
    if (!m_selection || !m_selection->active())
        return ready();
    // The id and the page are fixed now, so a page turn or a new selection during the save cannot
    // redirect the result to another ayah or page.
    const QString id = AyahBookmarkStore::idOf(m_selection->surah(), m_selection->ayah());
    const int page = m_ports.page();
    // QPromise can only be moved, so it is shared to let copyable callbacks hold it. If the last
    // holder goes without finishing it, Qt cancels the future rather than leaving it pending.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(this, m_ports.bookmarks().toggle(id), [id, page, done](LeafAyahActions& self, QFuture<bool> toggled) {
        bool added = false;
        try {
            // result() rethrows a failure of the toggle, so nothing below the catch runs unless
            // the store has answered. True means the ayah was added, false that it was removed.
            added = toggled.result();
        } catch (...) {
            // The list, the shared ids and this leaf's copy stay as they were; no success toast.
            logFailure(QStringLiteral("saving ayah %1").arg(id));
            done->finish();
            return;
        }
        // Saving an ayah saves its page; removing it leaves the page saved.
        if (added && self.m_ports.screen && self.m_ports.screen())
            self.m_ports.screen()->markPageBookmarked(page);
        // The store and this leaf's copy are given the same outcome before the signal, so whoever
        // reads isSaved() on the signal sees the new state.
        self.m_ports.bookmarks().applyToggle(id, added);
        if (added)
            self.m_saved.insert(id);
        else
            self.m_saved.remove(id);
        emit self.savedAyahsChanged();
        self.toast(added ? savedToast() : removedToast(), kBookmarkIcon);
        done->finish();
    });
    return done->future();
}

QFuture<void> LeafAyahActions::quickMarkSelectedAyah(int colour)
{
    if (!m_selection || !m_selection->active())
        return ready();
    const int surah = m_selection->surah();
    const int ayah = m_selection->ayah();
    QuranNotesRepository* notes = &m_ports.notes();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    // The mark is read before it is saved because saveMark() takes the colour and the note
    // together. Choosing colour 3 for an ayah with colour 1 and a note saves colour 3 with that
    // same note; an ayah without a mark gets an empty note.
    whenFinished(this, notes->getMark(surah, ayah),
                 [=](LeafAyahActions& self, QFuture<std::optional<AyahMark>> existing) {
                     QString note;
                     try {
                         if (const auto mark = existing.result())
                             note = mark->note; // the note stays; only the colour changes
                     } catch (...) {
                         logFailure(QStringLiteral("reading the mark of %1:%2").arg(surah).arg(ayah));
                     }
                     whenFinished(&self, self.m_ports.notes().saveMark(surah, ayah, colour, note),
                                  [done](LeafAyahActions&, QFuture<void> saved) {
                                      try {
                                          // A void future has no result to read; waiting on it is
                                          // what rethrows its exception. This action passes the
                                          // failure on to its caller, while the other actions here
                                          // only log it and finish normally.
                                          saved.waitForFinished();
                                      } catch (...) {
                                          logFailure(QStringLiteral("saving a mark"));
                                          // The tray shows the stored colour again.
                                          done->setException(std::current_exception());
                                      }
                                      done->finish();
                                  });
                 });
    return done->future();
}

QString LeafAyahActions::markSheetLabel(const QString& surahName, int ayah)
{
    return markSheetTitle(surahName, ayah);
}

QFuture<void> LeafAyahActions::markSelectedAyah()
{
    if (!m_selection || !m_selection->active())
        return ready();
    const int surah = m_selection->surah();
    const int ayah = m_selection->ayah();
    const QString label = markSheetLabel(m_ports.surahName ? m_ports.surahName(surah) : QString(), ayah);
    const QString text = ayahText();
    // The names and the text are read above this line because ayahText() asks the live selection,
    // which is given up here before the sheet opens.
    m_selection->dismiss();
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QQuickItem* context = m_ports.context ? m_ports.context() : nullptr;
    QFuture<bool> sheet = m_ports.markSheet ? m_ports.markSheet(context, surah, ayah, label, text)
                                            : AyahMarkSheet::show(context, surah, ayah, label, text);
    whenFinished(this, sheet, [done](LeafAyahActions& self, QFuture<bool> changed) {
        bool reload = false;
        try {
            changed.waitForFinished();
            // A cancelled sheet can finish without a result, so the count is tested before
            // result() is read. That case counts as unchanged.
            reload = changed.resultCount() > 0 && changed.result();
        } catch (...) {
            // The stored mark could not be read: no sheet opened.
            logFailure(QStringLiteral("mark sheet"));
            self.toast(markOpenFailedToast(), kInfoIcon);
        }
        // The marks on the page are read again only when the sheet reports a change; a closed or
        // failed sheet costs no reload.
        if (reload && self.m_ports.screen && self.m_ports.screen())
            self.m_ports.screen()->loadAyahMarks();
        done->finish();
    });
    return done->future();
}

// Unlike the share path, this writes straight to the clipboard and opens no menu. The selection is
// not dismissed, so the tray can be used again. The surahName port must be set.
void LeafAyahActions::copySelectedAyah()
{
    if (!m_selection || !m_selection->active())
        return;
    const int surah = m_selection->surah();
    const ShareLinks links = m_ports.links ? m_ports.links() : ShareLinks();
    ClipboardPort::setText(readerShareMessage(m_selection->ayah(), surah, m_ports.surahName(surah), {ayahText()}, true,
                                              std::nullopt, links));
    toast(copiedToast(), kCopyIcon);
}

void LeafAyahActions::copyCardText(const QString& text, const QString& toastText)
{
    // Blank text leaves the clipboard as it was. Trimming serves only this test; the text is
    // copied with its own spacing.
    if (text.trimmed().isEmpty())
        return;
    ClipboardPort::setText(text);
    // The copy happens in either case, but the toast is shown only while the tray is open.
    if (m_selection && m_selection->trayOpen())
        toast(toastText, kCopyIcon);
}

// Moves the anchor by the host's offset, then clips it to the window. An anchor at (10, 20) sized
// 100 by 40 with offset (0, 50) lands at (10, 70); a window 400 by 90 cuts its height to 20, and
// one 400 by 60 leaves nothing, so there is no anchor. Without a window the moved rectangle is
// returned unclipped.
std::optional<QRectF> LeafAyahActions::shareOrigin(std::optional<QRectF> anchor, QPointF hostOffset,
                                                   std::optional<QRectF> window)
{
    if (!anchor)
        return std::nullopt;
    const QRectF inWindow = anchor->translated(hostOffset);
    if (!window)
        return inWindow;
    const QRectF clipped = inWindow.intersected(*window);
    return clipped.isEmpty() ? std::nullopt : std::optional(clipped);
}

// Runs in up to three waits: the choice, then either the text share or the making of the card's
// subject, then the card share. Each way out finishes the same promise, and a new branch must do
// so too.
QFuture<void> LeafAyahActions::shareSelectedAyah(std::optional<ShareChoice> choice, std::optional<QRectF> control)
{
    if (!m_selection || !m_selection->active())
        return ready();
    const int surah = m_selection->surah();
    const int ayah = m_selection->ayah();
    const std::optional<QRectF> anchor = m_selection->anchorRect();
    const QPointF offset = m_selection->globalShift();
    const QString name = m_ports.surahName(surah);
    const ShareLinks links = m_ports.links ? m_ports.links() : ShareLinks();
    const QString text = readerShareMessage(ayah, surah, name, {ayahText()}, false, std::nullopt, links);
    const std::optional<QRectF> window = m_ports.windowRect ? m_ports.windowRect() : std::nullopt;
    // The menu grows from the control that opened it, else from the selected ayah.
    const std::optional<QRectF> menuAnchor = control ? control : shareOrigin(anchor, offset, window);
    QQuickItem* context = m_ports.context ? m_ports.context() : nullptr;
    // A given choice is wrapped as a finished future, so the menu and the direct calls share one
    // continuation.
    const QFuture<std::optional<ShareChoice>> chosen =
        choice ? QtFuture::makeReadyFuture(choice)
               : (m_ports.chooseShare ? m_ports.chooseShare(context, menuAnchor) : showAyahShareSheet(context, menuAnchor));
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(this, chosen, [=](LeafAyahActions& self, QFuture<std::optional<ShareChoice>> picked) {
        std::optional<ShareChoice> what;
        try {
            what = picked.result();
        } catch (...) {
            logFailure(QStringLiteral("share menu"));
        }
        // An empty optional equals no choice, so a dismissed or failed menu passes this test by
        // and ends quietly below.
        if (what == ShareChoice::Text) {
            whenFinished(&self, SystemShare::current().shareText(text, name, menuAnchor),
                         [done](LeafAyahActions& self, QFuture<ShareReport> sent) {
                             try {
                                 // The toast depends on the report: it appears only when the text
                                 // was copied, and any other outcome finishes without a message.
                                 if (sent.result().copiedText)
                                     self.toast(textCopiedToast(), kCopyIcon);
                             } catch (...) {
                                 logFailure(QStringLiteral("text share"));
                             }
                             done->finish();
                         });
            return;
        }
        if (!what) {
            done->finish();
            return;
        }
        const QString caption = MushafExportService::ayahCardCaption(name, ayah);
        QFuture<MushafCardSubjectPtr> asked = self.subjectOf(surah, ayah, caption);
        // Text and no choice have already returned, so what remains is a card, either through the
        // studio or straight away.
        const bool studio = what == ShareChoice::Studio;
        // The file name uses plain digits rather than the app's numerals. Surah 1, ayah 7 gives
        // "الفاتحة-7" with that name, or "1-7" when the name is empty.
        const QString base = (name.isEmpty() ? QString::number(surah) : name) + u'-' + QString::number(ayah);
        whenFinished(&self, asked,
                     [done, context = QPointer<QQuickItem>(context), menuAnchor, studio, text,
                      base](LeafAyahActions& self, QFuture<MushafCardSubjectPtr> made) {
                         MushafCardSubjectPtr subject;
                         try {
                             subject = made.resultCount() ? made.result() : nullptr;
                         } catch (...) {
                             logFailure(QStringLiteral("ayah card"));
                         }
                         // An exception, a future without a result and a null subject all arrive
                         // here as null, so one toast covers the three.
                         if (!subject) {
                             self.toast(cardFailedToast(), kWarningIcon);
                             done->finish();
                             return;
                         }
                         whenFinished(&self, self.shareCard(context, menuAnchor, studio, text, base, subject),
                                      [done](LeafAyahActions&, QFuture<void> shared) {
                                          try {
                                              shared.waitForFinished();
                                          } catch (...) {
                                              logFailure(QStringLiteral("ayah card share"));
                                          }
                                          done->finish();
                                      });
                     });
    });
    return done->future();
}

// The port comes first, then the registered service, and with neither a finished null, which the
// caller treats as a failed card. The catch covers only what the call itself throws; an error
// inside the returned future surfaces when the caller reads it.
QFuture<MushafCardSubjectPtr> LeafAyahActions::subjectOf(int surah, int ayah, const QString& caption)
{
    try {
        if (m_ports.ayahSubject)
            return m_ports.ayahSubject(surah, ayah, caption);
        if (auto* service = ServiceRegistry::global().tryFind<MushafExportService>())
            return service->ayahSubject(ayah, caption, surah);
    } catch (...) {
        logFailure(QStringLiteral("ayah card"));
    }
    return QtFuture::makeReadyFuture(MushafCardSubjectPtr());
}

QFuture<void> LeafAyahActions::shareCard(QQuickItem* context, std::optional<QRectF> anchor, bool studio,
                                         const QString& text, const QString& fileBase, MushafCardSubjectPtr subject)
{
    if (m_ports.shareCard)
        return m_ports.shareCard(context, anchor, studio, text, fileBase, std::move(subject));
    // The palette is needed only by the built-in share, so a shareCard port is never given one.
    const MushafPalette palette = m_ports.palette ? m_ports.palette() : MushafPalette();
    return shareAyahCard(context, anchor, studio, text, palette, fileBase, std::move(subject));
}

void LeafAyahActions::reciteSelectedAyah()
{
    if (!m_selection || !m_selection->active())
        return;
    // Both numbers are copied before the dismissal, since the selection need not hold them
    // afterwards.
    const int surah = m_selection->surah();
    const int ayah = m_selection->ayah();
    m_selection->dismiss();
    if (m_ports.screen && m_ports.screen())
        m_ports.screen()->startTasmeeForAyah(surah, ayah);
}

QFuture<void> LeafAyahActions::playFromSelectedAyah()
{
    // The play function is supplied through setPlayFrom(); until then a press finishes at once and
    // plays nothing.
    if (!m_selection || !m_selection->active() || !m_playFrom)
        return ready();
    return m_playFrom();
}

// Acts on the player alone, so it needs no selected ayah. Without a registered audio service it
// does nothing.
QFuture<void> LeafAyahActions::toggleAudioPauseResume()
{
    QuranAudioService* audio = ServiceRegistry::global().tryFind<QuranAudioService>();
    if (!audio)
        return ready();
    using playback::QuranPlaybackStatus;
    const QuranPlaybackStatus status = audio->currentState().status;
    // Loading and buffering count as running, so a press before the sound starts pauses it. Any
    // other status asks for a resume.
    const bool running = status == QuranPlaybackStatus::playing || status == QuranPlaybackStatus::loading
        || status == QuranPlaybackStatus::buffering;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    whenFinished(this, running ? audio->pause() : audio->resume(), [done](LeafAyahActions& self, QFuture<void> result) {
        try {
            result.waitForFinished();
        } catch (...) {
            logFailure(QStringLiteral("pause or resume"));
            self.toast(playbackControlToast(), kInfoIcon);
        }
        done->finish();
    });
    return done->future();
}

void LeafAyahActions::beginRangeFromSelection()
{
    if (!m_selection || !m_selection->active())
        return;
    // active() was checked just above, which the dereference relies on. The region is copied so
    // that it outlives the changes to the selection that follow.
    const LibyanAyahRegion region = *m_selection->selectedAyah();
    m_selection->beginRange(region);
    m_selection->dismiss(false); // the ayah stays highlighted
    Haptics::selectionClick();
    toast(rangeToast(), kInfoIcon);
}

void LeafAyahActions::openAudioDownloads()
{
    // The port may be set and still return no screen, so both are tested.
    if (m_ports.screen && m_ports.screen())
        m_ports.screen()->openAudioDownloadsSheet();
}

} // namespace sq
