/*
 * Holds one mark while it is edited: open() or openFrom() loads the ayah and its stored mark,
 * pick() and setNote() change the working colour and note, and save() or remove() sends the result
 * to the notes store. The stored mark stays apart from the working values, so edits change neither
 * hasMark() nor the save label. Writes are asynchronous and share two flags that keep a save and a
 * delete from overlapping. Success ends in finished(true), failure in a toast with the state kept.
 */
#include "features/study/bookmarks_notes/mark_sheet_state.h"

#include "core/async/when_finished.h"
#include "core/kit/app_toast.h"
#include "core/platform/debug_log.h"
#include "core/platform/haptics.h"
#include "data/quran_notes/quran_notes_repository.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSheetWarningGlyph = 0xF071;

// The store is looked up at each save or delete through the function, not when the state is built.
MarkSheetState::Ports markSheetPorts()
{
    return {[]() -> QuranNotesRepository& { return QuranNotesRepository::shared(); },
            [](QQuickItem* context, const ToastRequest& request) { AppToast::instance()->show(context, request); }};
}

} // namespace

MarkSheetState::MarkSheetState(QObject* parent)
    : MarkSheetState(markSheetPorts(), parent)
{
}

MarkSheetState::MarkSheetState(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

// Signals openedChanged before the colour and note are replaced, so a handler of it that reads
// those two still sees the previous values; they follow with their own signals, sent only on a
// real change.
void MarkSheetState::open(int surah, int ayah, const QString& title, const QString& text,
                          const std::optional<AyahMark>& existing)
{
    m_surah = surah;
    m_ayah = ayah;
    m_title = title;
    m_text = text;
    m_existing = existing;
    // A stored colour outside the palette is pulled to its nearest end, so with six colours 9
    // becomes 5 and -1 becomes 0. m_existing keeps the stored value as it was.
    const int colour = existing ? std::clamp(existing->colour, 0, AyahMarkPalette::kCount - 1) : 0;
    const QString note = existing ? existing->note : QString();
    emit openedChanged();
    if (colour != m_colour) {
        m_colour = colour;
        emit colourChanged();
    }
    setNote(note);
}

// The keys here must match those openFrom() reads, since a misspelt one would silently load as 0
// or an empty text there.
QVariantMap MarkSheetState::requestOf(int surah, int ayah, const QString& title, const QString& text,
                                      const std::optional<AyahMark>& existing)
{
    QVariantMap request{{u"surah"_s, surah}, {u"ayah"_s, ayah}, {u"title"_s, title}, {u"text"_s, text}};
    if (existing) {
        request.insert(u"mark"_s, QVariantMap{{u"colour"_s, existing->colour},
                                              {u"note"_s, existing->note},
                                              {u"updatedAtMs"_s, existing->updatedAtMs}});
    } else {
        request.insert(u"mark"_s, QVariant());
    }
    return request;
}

void MarkSheetState::openFrom(const QVariantMap& request)
{
    const int surah = request.value(u"surah"_s).toInt();
    const int ayah = request.value(u"ayah"_s).toInt();
    std::optional<AyahMark> existing;
    const QVariant mark = request.value(u"mark"_s);
    // A missing or null mark leaves `existing` empty, which opens the sheet as for an unmarked
    // ayah. Inside a mark, absent keys fall back to 0 and "".
    if (mark.canConvert<QVariantMap>() && !mark.isNull()) {
        const QVariantMap m = mark.toMap();
        existing = AyahMark{surah, ayah, m.value(u"note"_s).toString(), m.value(u"colour"_s).toInt(),
                            m.value(u"updatedAtMs"_s).toLongLong()};
    }
    open(surah, ayah, request.value(u"title"_s).toString(), request.value(u"text"_s).toString(), existing);
}

QColor MarkSheetState::solid() const
{
    return QColor::fromRgba(AyahMarkPalette::at(m_colour).solid);
}

QColor MarkSheetState::wash() const
{
    return QColor::fromRgba(AyahMarkPalette::at(m_colour).wash);
}

void MarkSheetState::setNote(const QString& note)
{
    if (note == m_note)
        return;
    m_note = note;
    emit noteChanged();
}

QString MarkSheetState::saveLabel() const
{
    return hasMark() ? u"تحديث"_s : u"حفظ العلامة"_s;
}

// The index of each entry is the value pick() takes and save() stores.
QVariantList MarkSheetState::swatches()
{
    QVariantList out;
    const auto& entries = AyahMarkPalette::entries();
    for (int i = 0; i < AyahMarkPalette::kCount; ++i) {
        out.append(QVariantMap{{u"index"_s, i},
                               {u"name"_s, entries[i].name},
                               {u"solid"_s, QColor::fromRgba(entries[i].solid)},
                               {u"wash"_s, QColor::fromRgba(entries[i].wash)}});
    }
    return out;
}

void MarkSheetState::setContext(QQuickItem* context)
{
    if (context == m_context)
        return;
    m_context = context;
    emit contextChanged();
}

void MarkSheetState::pick(int index)
{
    if (index < 0 || index >= AyahMarkPalette::kCount)
        return;
    // Tapping the colour already chosen still gives the click, but no change signal; an index
    // outside the palette gives neither.
    Haptics::selectionClick();
    if (index == m_colour)
        return;
    m_colour = index;
    emit colourChanged();
}

void MarkSheetState::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

// Without a toast port the message is dropped. The context may be null by now, as m_context clears
// itself when its item is destroyed.
void MarkSheetState::toast(const QString& message)
{
    if (!m_ports.toast)
        return;
    ToastRequest request;
    request.message = message;
    request.icon = kSheetWarningGlyph;
    m_ports.toast(m_context, request);
}

void MarkSheetState::save()
{
    // A second tap during a write, or a save during a delete, is ignored rather than queued.
    if (m_busy || m_deleting)
        return;
    setBusy(true);
    whenFinished(this, m_ports.notes().saveMark(m_surah, m_ayah, m_colour, m_note),
                 [](MarkSheetState& self, QFuture<void> saved) {
                     try {
                         // The future has already finished, so this does not block; it rethrows an
                         // exception stored by the write, which is how a failure reaches the catch
                         // below.
                         saved.waitForFinished();
                     } catch (...) {
                         debugLog(u"[MarkSheet] "_s, u"the mark could not be saved"_s);
                         self.setBusy(false);
                         self.toast(saveFailedToast());
                         return;
                     }
                     Haptics::mediumImpact();
                     // Busy is not cleared on this path, so further taps while the sheet closes
                     // stop at the guard in save().
                     emit self.finished(true);
                 });
}

void MarkSheetState::remove()
{
    if (!hasMark() || m_busy || m_deleting)
        return;
    m_deleting = true;
    whenFinished(this, m_ports.notes().deleteMark(m_surah, m_ayah), [](MarkSheetState& self, QFuture<void> deleted) {
        // Cleared before the result is examined, so that both outcomes release the guard and a
        // failed delete can be tried again.
        self.m_deleting = false;
        try {
            deleted.waitForFinished();
        } catch (...) {
            debugLog(u"[MarkSheet] "_s, u"the mark could not be deleted"_s);
            self.toast(deleteFailedToast());
            return;
        }
        Haptics::mediumImpact();
        emit self.finished(true);
    });
}

} // namespace sq
