/*
 * Drives the screen that shows a tafsir book's index and opens the reader from it. A load starts
 * when the component completes and again whenever the book id changes after that; it moves the
 * status from loading to ready or failed, and on success replaces the book and its data. The
 * reader can also hand over a book it has loaded itself. Both ways raise the same generation
 * counter, so only the latest of them takes effect.
 */
#include "features/library/tafsir_reader_screen_state.h"

#include "core/async/on_ui_thread.h"
#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/platform/debug_log.h"
#include "core/registry/service_registry.h"
#include "data/library/library_book_values.h"
#include "data/library/library_repository.h"
#include "data/quran/quran_repository.h"
#include "features/library/tafsir_book_labels.h"

namespace sq {

namespace {

using namespace Qt::Literals::StringLiterals;

// The entry to start at: the asked ayah's, else the book's last-read one, else the first.
TafsirIndexChooser initialIndexChooser(const QString& bookId, const std::optional<TafsirFocus>& focus)
{
    // The chooser runs later, once the entries are read, so it holds copies of the id and the
    // focus as they were when the load began.
    return [bookId, focus](const QList<TafsirEntry>& entries) -> QFuture<int> {
        LibraryRepository* library = ServiceRegistry::global().tryFind<LibraryRepository>();
        if (!library)
            return QtFuture::makeReadyFuture(initialTafsirIndex(entries, focus, std::nullopt));
        // A last-read place that can't be read is treated as none, so it never fails the load; the
        // asked ayah still counts.
        return onUiThread(library->getLastReadBlockId(bookId)
                              .then([entries, focus](const std::optional<QString>& lastRead) {
                                  return initialTafsirIndex(entries, focus, lastRead);
                              })
                              .onFailed([entries, focus] { return initialTafsirIndex(entries, focus, std::nullopt); }));
    };
}

} // namespace

TafsirReaderScreenState::TafsirReaderScreenState(QObject* parent)
    : QObject(parent)
{
}

TafsirReaderScreenState::~TafsirReaderScreenState() = default;

void TafsirReaderScreenState::componentComplete()
{
    if (m_started)
        return;
    m_started = true;
    load(m_bookId);
}

void TafsirReaderScreenState::setBookId(const QString& id)
{
    // An unchanged id starts no load. This also covers a book taken in by adoptBook(), which sets
    // the id itself.
    if (id == m_bookId)
        return;
    m_bookId = id;
    emit bookChanged();
    // Before completion the id is only stored, and componentComplete() then loads it once.
    if (m_started)
        load(m_bookId);
}

void TafsirReaderScreenState::setSurah(int surah)
{
    if (surah == m_surah)
        return;
    // Starts no load: the surah and ayah are read through focus() when the next load begins, so
    // they should be set before completion to affect the first one.
    m_surah = surah;
    emit openingChanged();
}

void TafsirReaderScreenState::setAyah(int ayah)
{
    if (ayah == m_ayah)
        return;
    m_ayah = ayah;
    emit openingChanged();
}

void TafsirReaderScreenState::switchToBook(const QString& id)
{
    setBookId(id);
}

void TafsirReaderScreenState::setStatus(const QString& status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

std::optional<TafsirFocus> TafsirReaderScreenState::focus() const
{
    if (!opensAtAyah())
        return std::nullopt;
    return TafsirFocus::fromEditionAyah(m_surah, m_ayah);
}

QString TafsirReaderScreenState::authorLine() const
{
    return m_book ? tafsirAuthorLine(*m_book) : QString();
}

QVariantMap TafsirReaderScreenState::bookValue() const
{
    if (!m_book)
        return {};
    QVariantMap value = libraryBookValue(*m_book);
    value.insert(u"author_line"_s, tafsirAuthorLine(*m_book));
    return value;
}

QVariantList TafsirReaderScreenState::surahTiles() const
{
    QVariantList tiles;
    if (!m_data)
        return tiles;
    for (const TafsirSurah& surah : m_data->content.surahs) {
        // Counts the surah's ayahs in the content, not its pages: five ayahs that share one text
        // count as 5 here but make one entry.
        const int count = int(surah.ayahs.size());
        tiles.append(QVariantMap{{u"number"_s, surah.number},
                                 {u"title"_s, surah.title},
                                 {u"count"_s, count},
                                 {u"numberText"_s, formatNumerals(QString::number(surah.number))},
                                 {u"countText"_s, formatNumerals(QString::number(count)) + u" آية في التفسير"_s}});
    }
    return tiles;
}

QString TafsirReaderScreenState::countsLine() const
{
    const int surahs = m_data ? int(m_data->content.surahs.size()) : 0;
    return formatNumerals(QString::number(surahs)) + u" سورة · "_s + formatNumerals(QString::number(entryCount())) + u" آية"_s;
}

int TafsirReaderScreenState::readerIndexForSurah(int surah) const
{
    // Returns -1 when there is nothing to open, which differs from 0: that is the first entry, and
    // also the answer for a surah without entries.
    if (!m_data || m_data->entries.isEmpty())
        return -1;
    return m_data->indexForSurah(surah);
}

void TafsirReaderScreenState::adoptBook(const LibraryBook& book, TafsirReaderDataPtr data)
{
    // The reader's switch: the index shows the new book when the user comes back to it,
    // without loading it again; a load still under way for the old book is dropped.
    ++m_generation;
    // All fields are set before any signal goes out, so a listener to one signal never finds the
    // new book beside the old data.
    m_book = book;
    m_bookId = book.id;
    m_data = std::move(data);
    setStatus(u"ready"_s);
    emit bookChanged();
    emit dataChanged();
}

void TafsirReaderScreenState::load(const QString& id)
{
    // Each load takes its own number, and its callback compares it with the current one; without
    // this a slow load of an earlier book could overwrite a later one.
    const int generation = ++m_generation;
    setStatus(u"loading"_s);
    // The registered loader is only the default; one that is already set stays in use.
    if (!m_loader)
        m_loader = registeredTafsirBookLoader();
    QFuture<TafsirBookLoad> loading = onUiThread(m_loader(id, initialIndexChooser(id, focus())));
    whenFinished(this, loading, [generation](TafsirReaderScreenState& self, QFuture<TafsirBookLoad> done) {
        // A later book, or the reader's own switch, took over.
        if (generation != self.m_generation)
            return;
        std::optional<TafsirBookLoad> loaded;
        try {
            // result() rethrows what made the load fail. The optional then stays empty, and the
            // check below reports the failure.
            loaded = done.result();
        } catch (const std::exception& e) {
            debugLog(u"[TafsirReader] ", u"book not read: "_s + QString::fromUtf8(e.what()));
        }
        if (!loaded || !loaded->data) {
            self.setStatus(u"failed"_s);
            return;
        }
        self.m_book = loaded->book;
        self.m_data = loaded->data;
        emit self.bookChanged();
        emit self.dataChanged();
        // Set after the book and data are in place and announced, so whoever waits for ready finds
        // them there.
        self.setStatus(u"ready"_s);
        // The reader is asked for at most once per screen, after the first load that succeeds with
        // an ayah to open at. A failed load leaves the flag unset, so a later success can still
        // open it, while later book changes only refresh the index.
        if (self.opensAtAyah() && !self.m_readerShown) {
            self.m_readerShown = true;
            if (self.m_data->entries.isEmpty())
                emit self.notice(QString::fromUtf8(kNoEntriesText));
            else
                emit self.readerWanted(self.m_data->initialIndex);
        }
    });
}

} // namespace sq
