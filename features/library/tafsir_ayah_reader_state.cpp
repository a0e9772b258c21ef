/*
 * Drives a reader that shows one tafsir entry at a time. start takes a book with its loaded
 * entries, begin connects settings, bookmarks and audio, and later moves go through the current
 * index. A jump marks its entry read and then moves, while a page the user has turned to is made
 * current first and marked after. Switching books replaces book, data and focus together and
 * raises the generation, so a jump still waiting from the earlier book is dropped.
 */
#include "features/library/tafsir_ayah_reader_state.h"

#include "core/async/on_ui_thread.h"
#include "core/async/shared_result.h"
#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/study_text_scale.h"
#include "core/share/system_share.h"
#include "core/study_marks/study_marks.h"
#include "core/study_marks/study_places.h"
#include "data/library/library_book_values.h"
#include "data/library/library_repository.h"
#include "data/quran/quran_repository.h"
#include "features/library/tafsir_book_labels.h"
#include "features/library/tafsir_reader_screen_state.h"
#include "features/tafsir_audio/tafsir_access.h"
#include "packages/quran_audio/quran_audio_service.h"

#include <QtCore/QTimer>

#include <algorithm>

namespace sq {

namespace {

using namespace Qt::Literals::StringLiterals;

using Verses = QHash<int, QString>;

// A missing repository and a failed read both answer an empty table, so callers handle absent
// verses in one way and need no failure path.
QFuture<Verses> readVerses(int surah)
{
    QuranRepository* quran = ServiceRegistry::global().tryFind<QuranRepository>();
    if (!quran)
        return QtFuture::makeReadyFuture(Verses());
    return onUiThread(quran->getVersesBySurah(surah)
                          .then([](const QList<VerseModel>& verses) {
                              Verses texts;
                              for (const VerseModel& verse : verses)
                                  texts.insert(verse.ayahNum, verse.textAr);
                              return texts;
                          })
                          .onFailed([] { return Verses(); }));
}

LibraryRepository* library()
{
    return ServiceRegistry::global().tryFind<LibraryRepository>();
}

} // namespace

TafsirListening TafsirListening::registered()
{
    TafsirListening listening;
    listening.notifier = [] { return tafsirAudioPlayback(); };
    listening.report = [] {
        TafsirPlaybackReport report;
        const std::optional<QuranAudioPlaybackState> state = tafsirAudioState();
        // Without a player state the report names no surah, which TafsirAudioFollow takes as
        // nothing heard.
        if (!state)
            return report;
        report.surah = state->surahNumber;
        report.playing = state->status == playback::QuranPlaybackStatus::playing;
        if (report.surah)
            report.heard = heardTafsirPassage(*report.surah);
        return report;
    };
    return listening;
}

// A QSet has no stable order, so sorting makes equal sets of bookmarks give the same stored list.
QStringList sortedTafsirBookmarks(const QSet<QString>& ids)
{
    QStringList sorted(ids.cbegin(), ids.cend());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

TafsirAyahReaderState::TafsirAyahReaderState(QObject* parent)
    : QObject(parent)
{
}

TafsirAyahReaderState::~TafsirAyahReaderState() = default;

void TafsirAyahReaderState::componentComplete()
{
    // Nothing starts while the screen, its data or its book is absent, and m_started stays false,
    // so a direct call to start still works.
    if (m_started || !m_screen || !m_screen->data() || !m_screen->book())
        return;
    start(*m_screen->book(), m_screen->data(), m_screen->focus(), m_startIndex);
}

void TafsirAyahReaderState::setScreen(TafsirReaderScreenState* screen)
{
    if (screen == m_screen)
        return;
    m_screen = screen;
    emit screenChanged();
}

void TafsirAyahReaderState::setStartIndex(int index)
{
    if (index == m_startIndex)
        return;
    m_startIndex = index;
    emit screenChanged();
}

// Has to come before start: begin connects to the notifier once, so a later value would change the
// reports that are read but not the signal that is listened to.
void TafsirAyahReaderState::setListening(TafsirListening listening)
{
    m_listening = std::move(listening);
}

void TafsirAyahReaderState::start(const LibraryBook& book, TafsirReaderDataPtr data, std::optional<TafsirFocus> focus,
                                  int index)
{
    // The reader starts once; a call without data does not use up that one start.
    if (m_started || !data)
        return;
    m_started = true;
    m_book = book;
    m_data = std::move(data);
    m_focus = std::move(focus);
    ++m_generation;
    // The inner max keeps the upper bound at 0 for an empty book, as clamp needs its bounds in
    // order. With 12 entries, index 40 becomes 11.
    m_currentIndex = std::clamp(index, 0, std::max(0, count() - 1));
    emit dataChanged();
    emit currentChanged();
    begin();
}

void TafsirAyahReaderState::begin()
{
    m_settings = ReaderDisplaySettings::load(Preferences::instance());
    emit settingsChanged();
    connect(StudyTextScale::instance(), &StudyTextScale::currentChanged, this, &TafsirAyahReaderState::onTextScale);
    loadBookmarks();
    // A listening set beforehand is kept; the registered player is only the default.
    if (!m_listening)
        m_listening = TafsirListening::registered();
    if (m_listening->notifier)
        m_notifier = m_listening->notifier();
    if (m_notifier)
        connect(m_notifier, &QuranAudioService::stateChanged, this, &TafsirAyahReaderState::followAudio);
    // The first page is read once it is shown, unless the reader has moved on already.
    QTimer::singleShot(0, this, [this] {
        // The zero timer runs once control is back in the event loop. markRead sets m_marked, so a
        // jump or page turn made in between keeps the start page from being recorded too.
        if (count() > 0 && !m_marked)
            markRead(m_currentIndex);
    });
}

QVariantMap TafsirAyahReaderState::bookValue() const
{
    if (!m_book)
        return {};
    QVariantMap value = libraryBookValue(*m_book);
    value.insert(u"author_line"_s, tafsirAuthorLine(*m_book));
    return value;
}

// Answers null without data or for an index outside the list, which the label getters turn into an
// empty string. The pointer leads into m_data, which a book switch replaces, so code that waits
// for an answer copies the entry first.
const TafsirEntry* TafsirAyahReaderState::entryAt(int index) const
{
    if (!m_data || index < 0 || index >= count())
        return nullptr;
    return &m_data->entries.at(index);
}

QString TafsirAyahReaderState::surahTitle() const
{
    const TafsirEntry* entry = entryAt(m_currentIndex);
    return entry ? entry->surahTitle : QString();
}

QString TafsirAyahReaderState::ayahLabel() const
{
    const TafsirEntry* entry = entryAt(m_currentIndex);
    return entry ? entry->ayahLabel() : QString();
}

QString TafsirAyahReaderState::positionLabel() const
{
    const TafsirEntry* entry = entryAt(m_currentIndex);
    return entry ? entry->positionLabel() : QString();
}

QString TafsirAyahReaderState::entryId() const
{
    const TafsirEntry* entry = entryAt(m_currentIndex);
    return entry ? entry->id() : QString();
}

bool TafsirAyahReaderState::bookmarked() const
{
    const TafsirEntry* entry = entryAt(m_currentIndex);
    return entry && m_bookmarks.contains(entry->id());
}

int TafsirAyahReaderState::indexOfEntry(const QString& id) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_data->entries.at(i).id() == id)
            return i;
    }
    // No entry of the current book has this id.
    return -1;
}

// Moves the index without marking anything read; jumpToIndex and pageChanged see to that. An index
// outside the book lands on its nearest end.
void TafsirAyahReaderState::setCurrent(int index)
{
    const int clamped = std::clamp(index, 0, std::max(0, count() - 1));
    if (clamped == m_currentIndex)
        return;
    m_currentIndex = clamped;
    emit currentChanged();
    // Whether the bookmark is shown depends on the current entry, so a move changes it even though
    // the set is the same.
    emit bookmarksChanged();
}

StudyPlace TafsirAyahReaderState::studyPlace(const TafsirEntry& entry) const
{
    return StudyPlaces::tafsir(bookId(), bookTitle(), entry.surah, entry.surahTitle, entry.displayAyahNumber(), entry.id());
}

// Records the entry in the study marks and then in the library. A missing library or a failed
// write still ends as a normal finish, so a jump waiting on this future goes ahead.
QFuture<void> TafsirAyahReaderState::markRead(int index)
{
    const TafsirEntry* entry = entryAt(index);
    if (!entry)
        return QtFuture::makeReadyFuture();
    m_marked = true;
    StudyMarks::instance().visit(studyPlace(*entry));
    LibraryRepository* source = library();
    if (!source)
        return QtFuture::makeReadyFuture();
    return onUiThread(source->markBlockRead(entry->id(), bookId()).onFailed([] {}));
}

void TafsirAyahReaderState::jumpToIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    // The index only has meaning in the book it was asked for, so the generation is noted now and
    // compared once the mark is written.
    const int generation = m_generation;
    whenFinished(this, markRead(index), [index, generation](TafsirAyahReaderState& self, const QFuture<void>&) {
        if (generation != self.m_generation)
            return;
        // The index is set before the view is asked to move. When the view then reports that page,
        // pageChanged finds it already current and does not mark it a second time.
        self.setCurrent(index);
        emit self.moveRequested(index);
    });
}

void TafsirAyahReaderState::goToRelativeAyah(int delta)
{
    const int target = m_currentIndex + delta;
    if (target >= 0 && target < count()) {
        jumpToIndex(target);
        return;
    }
    // In a book of 20 entries, index 19 with delta 1 gives 20, which is outside, so the last-entry
    // text is shown; index 0 with delta -1 shows the first-entry text.
    emit toast(QString::fromUtf8(delta < 1 ? kFirstText : kLastText), u"info"_s, 1150);
}

void TafsirAyahReaderState::pageChanged(int page)
{
    if (page < 0 || page >= count() || page == m_currentIndex)
        return;
    setCurrent(page);
    markRead(page);
}

// Each book has its own list, so the key follows m_book and loadBookmarks must run after the book
// is replaced.
QString TafsirAyahReaderState::bookmarksKey() const
{
    return QString::fromLatin1(kBookmarksKeyPrefix) + bookId();
}

void TafsirAyahReaderState::loadBookmarks()
{
    const QStringList stored = Preferences::instance().getStringList(bookmarksKey()).value_or(QStringList());
    m_bookmarks = QSet<QString>(stored.cbegin(), stored.cend());
    emit bookmarksChanged();
}

void TafsirAyahReaderState::toggleBookmark()
{
    const TafsirEntry* entry = entryAt(m_currentIndex);
    if (!entry)
        return;
    QSet<QString> marks = m_bookmarks;
    const bool added = !marks.contains(entry->id());
    if (added)
        marks.insert(entry->id());
    else
        marks.remove(entry->id());
    m_bookmarks = marks;
    emit bookmarksChanged();
    Preferences::instance().setStringList(bookmarksKey(), sortedTafsirBookmarks(marks));
    // The saved study places follow once they are read, so a place removed there is not
    // saved again here.
    const StudyPlace place = studyPlace(*entry);
    // The new bookmark state is the one wanted in the study marks as well, so the place is toggled
    // only where the two differ. A plain toggle would undo a place that already agrees.
    whenFinished(this, StudyMarks::instance().load(), [place, added](TafsirAyahReaderState&, const QFuture<void>&) {
        if (added != StudyMarks::instance().isSaved(place.id()))
            StudyMarks::instance().toggle(place);
    });
    emit toast(QString::fromUtf8(added ? kSavedText : kUnsavedText), added ? u"bookmark"_s : u"bookmarkOutline"_s, 0);
}

// The first request for a surah starts the read and later ones share its result, even while it is
// still running. The table is keyed by surah alone, because the verses do not depend on the tafsir
// book.
QFuture<Verses> TafsirAyahReaderState::versesOf(int surah)
{
    std::shared_ptr<SharedResult<Verses>>& shared = m_verses[surah];
    if (!shared)
        shared = SharedResult<Verses>::follow(readVerses(surah));
    return onUiThread(shared->future());
}

QFuture<TafsirQuranText> TafsirAyahReaderState::quranTextFor(int index)
{
    const TafsirEntry* entry = entryAt(index);
    if (!entry)
        return QtFuture::makeReadyFuture(TafsirQuranText());
    const TafsirEntry copy = *entry;
    QFuture<Verses> verses = versesOf(copy.surah);
    // Verses already read give a ready future, with no further step to wait for. A finished future
    // without a result counts as no verses.
    if (verses.isFinished())
        return QtFuture::makeReadyFuture(tafsirQuranText(copy, verses.isValid() && verses.resultCount() ? verses.result() : Verses()));
    return onUiThread(verses.then([copy](const Verses& texts) { return tafsirQuranText(copy, texts); })
                          .onFailed([copy] { return tafsirQuranText(copy, Verses()); }));
}

void TafsirAyahReaderState::copyEntry(int index)
{
    const TafsirEntry* entry = entryAt(index);
    if (!entry)
        return;
    const TafsirEntry copy = *entry;
    whenFinished(this, quranTextFor(index), [copy](TafsirAyahReaderState& self, QFuture<TafsirQuranText> done) {
        // Without a result the entry is still copied, with an empty Quran text.
        const QString quran = done.resultCount() ? done.result().text : QString();
        ClipboardPort::setText(tafsirShareText(copy, self.bookTitle(), quran));
        emit self.toast(QString::fromUtf8(kCopiedText), u"copy"_s, 1200);
    });
}

void TafsirAyahReaderState::shareEntry(int index, const QRectF& anchor)
{
    const TafsirEntry* entry = entryAt(index);
    if (!entry)
        return;
    const TafsirEntry copy = *entry;
    // An empty rectangle is passed on as no anchor at all.
    const std::optional<QRectF> at = anchor.isEmpty() ? std::nullopt : std::optional<QRectF>(anchor);
    whenFinished(this, quranTextFor(index), [copy, at](TafsirAyahReaderState& self, QFuture<TafsirQuranText> done) {
        const QString quran = done.resultCount() ? done.result().text : QString();
        const QString text = tafsirShareText(copy, self.bookTitle(), quran);
        whenFinished(&self, SystemShare::current().shareText(text, self.bookTitle(), at),
                     [](TafsirAyahReaderState& reader, QFuture<ShareReport> shared) {
                         try {
                             // result() throws again whatever made the share fail. That is only
                             // logged, and the message appears just when the report says the text
                             // was copied.
                             if (shared.result().copiedText)
                                 emit reader.toast(QString::fromUtf8(kSharedText), u"copy"_s, 0);
                         } catch (const std::exception& e) {
                             debugLog(u"[TafsirReader] ", u"share failed: "_s + QString::fromUtf8(e.what()));
                         }
                     });
    });
}

void TafsirAyahReaderState::switchToBook(const QString& id)
{
    const TafsirEntry* entry = entryAt(m_currentIndex);
    // One switch runs at a time, and the book already shown is not loaded again.
    if (m_switching || !m_book || id.isEmpty() || id == m_book->id || !entry)
        return;
    // The place to open the other book at: the asked ayah when its part is shown, else the
    // entry's first ayah.
    std::optional<TafsirFocus> kept;
    int surah = entry->surah;
    int ayah = entry->first.ayah;
    if (m_focus) {
        // If ayahsIn answers 6 and 7 for an entry that starts at 5, the other book is opened near
        // ayah 6 and the focus is kept. If it answers none, ayah 5 is used and the focus is
        // dropped.
        const QList<int> in = m_focus->ayahsIn(*entry);
        if (!in.isEmpty()) {
            kept = m_focus;
            surah = m_focus->surah;
            ayah = in.first();
        }
    }
    m_switching = true;
    emit switchingChanged();
    if (!m_loader)
        m_loader = registeredTafsirBookLoader();
    // The place travels as surah and ayah, since books may group ayahs differently and the same
    // index could be another passage.
    const TafsirIndexChooser nearest = [surah, ayah](const QList<TafsirEntry>& entries) {
        return QtFuture::makeReadyFuture(nearestEntryIndex(entries, surah, ayah));
    };
    whenFinished(this, onUiThread(m_loader(id, nearest)), [kept](TafsirAyahReaderState& self, QFuture<TafsirBookLoad> done) {
        std::optional<TafsirBookLoad> loaded;
        try {
            loaded = done.result();
        } catch (const std::exception& e) {
            debugLog(u"[TafsirReader] ", u"book not read: "_s + QString::fromUtf8(e.what()));
        }
        // A failed load, missing data and an empty book end alike: the current book stays and a
        // new switch is allowed. finishSwitch relies on this, as its clamp needs at least one
        // entry.
        if (!loaded || !loaded->data || loaded->data->entries.isEmpty()) {
            self.m_switching = false;
            emit self.switchingChanged();
            emit self.toast(QString::fromUtf8(kSwitchFailedText), u"info"_s, 0);
            return;
        }
        self.finishSwitch(loaded->book, loaded->data, kept);
    });
}

// Replaces the fields before the first signal, so listeners never see the new book with the old
// entries or index. The old bookmarks are cleared at once, and loadBookmarks then reads the list
// under the new book's key.
void TafsirAyahReaderState::finishSwitch(const LibraryBook& book, TafsirReaderDataPtr data, std::optional<TafsirFocus> focus)
{
    m_book = book;
    m_data = std::move(data);
    m_focus = std::move(focus);
    ++m_generation;
    m_currentIndex = std::clamp(m_data->initialIndex, 0, count() - 1);
    m_bookmarks.clear();
    m_switching = false;
    emit dataChanged();
    emit currentChanged();
    emit switchingChanged();
    loadBookmarks();
    markRead(m_currentIndex);
    // The screen gets the same data, so it shows the book the reader changed to.
    if (m_screen)
        m_screen->adoptBook(book, m_data);
}

// Equal settings cause neither a signal nor a write to the preferences.
void TafsirAyahReaderState::adoptSettings(const ReaderDisplaySettings& settings)
{
    if (settings == m_settings)
        return;
    m_settings = settings;
    emit settingsChanged();
    settings.save(Preferences::instance());
}

void TafsirAyahReaderState::onTextScale()
{
    const double scale = StudyTextScale::instance()->current();
    if (scale == m_settings.fontScale())
        return;
    // Only the font scale is replaced, and the change stays in memory; adoptSettings is the step
    // that saves.
    m_settings = m_settings.copyWith(scale);
    emit settingsChanged();
}

void TafsirAyahReaderState::followAudio()
{
    if (!m_data || !m_listening || !m_listening->report)
        return;
    const TafsirAudioFollow::Step step = m_follow.update(bookId(), m_data->entries, m_currentIndex, m_listening->report());
    // The mark is announced before the jump, which waits for its entry to be marked read.
    if (step.heardChanged)
        emit heardChanged();
    if (step.jumpTo)
        jumpToIndex(*step.jumpTo);
}

} // namespace sq
