/*
 * Reads surahs for the tafsir list, pairing each surah's verses with a book's entries and keeping
 * the results in memory by surah number. Built items ask for their surah through itemBuilt, which
 * goes through load and read; the result lands in m_loaded, eviction runs around it, then
 * surahLoaded is emitted. begin and switchTo raise the generation, so a load started before them
 * is dropped when it finishes. Books that aren't lazy are read whole and shared between surahs.
 */
#include "features/library/tafsir_under_loads.h"

#include "core/async/ready_future.h"
#include "core/async/when_finished.h"
#include "core/platform/debug_log.h"
#include "core/platform/error.h"
#include "core/registry/service_registry.h"
#include "data/library/library_repository.h"
#include "data/quran/quran_repository.h"

#include <QtCore/QPromise>

#include <cstdlib>
#include <memory>

namespace sq {

namespace {

using namespace Qt::Literals::StringLiterals;

template <class T>
QFuture<T> failed(const QString& why)
{
    return QtFuture::makeExceptionalFuture<T>(std::make_exception_ptr(Error(why)));
}

// Turns a throw from the call itself into a failed future, so callers handle one kind of failure.
// An unset port ends here too, since calling an empty std::function throws.
template <class T>
QFuture<T> guarded(const std::function<QFuture<T>()>& call)
{
    try {
        return call();
    } catch (...) {
        return QtFuture::makeExceptionalFuture<T>(std::current_exception());
    }
}

} // namespace

TafsirUnderLoads::Ports TafsirUnderLoads::Ports::registered()
{
    Ports ports;
    // The service is looked up at each call, not when the ports are made, and a missing one gives
    // a failed future.
    ports.verses = [](int surah) {
        QuranRepository* quran = ServiceRegistry::global().tryFind<QuranRepository>();
        return quran ? quran->getVersesBySurah(surah) : failed<QList<VerseModel>>(u"no Quran text"_s);
    };
    ports.isLazy = [](const LibraryBook& book) { return LibraryJsonDataSource::isLazyTafsir(book); };
    ports.surah = [](const LibraryBook& book, int surah) {
        LibraryRepository* library = ServiceRegistry::global().tryFind<LibraryRepository>();
        return library ? library->getTafsirSurah(book, surah) : failed<TafsirSurah>(u"no library"_s);
    };
    ports.content = [](const LibraryBook& book) {
        LibraryRepository* library = ServiceRegistry::global().tryFind<LibraryRepository>();
        return library ? library->getTafsirContent(book) : failed<TafsirContent>(u"no library"_s);
    };
    return ports;
}

TafsirUnderLoads::TafsirUnderLoads(Ports ports, QObject* parent)
    : QObject(parent)
    , m_ports(std::move(ports))
{
}

TafsirUnderLoads::~TafsirUnderLoads() = default;

// Surahs of the same book share one read, running or finished, through the memo kept under the
// book's id.
QFuture<TafsirContent> TafsirUnderLoads::wholeBook(const LibraryBook& book)
{
    if (const auto memo = m_wholeBooks.constFind(book.id); memo != m_wholeBooks.cend())
        return memo->read;
    const WholeBookRead memo{guarded<TafsirContent>([&] { return m_ports.content(book); }), ++m_wholeBookSerial};
    // Stored before the callback is attached, so a callback that runs at once still finds the
    // entry it may have to remove.
    m_wholeBooks.insert(book.id, memo);
    // A failed read is forgotten, so the next surah asks again.
    whenFinished(this, memo.read, [id = book.id, serial = memo.serial](TafsirUnderLoads& self, QFuture<TafsirContent> done) {
        const auto held = self.m_wholeBooks.constFind(id);
        // The serial guards a newer read under the same id: if read 4 of a book was dropped by a
        // switch and the book is now held as read 5, a late failure of 4 must leave 5 in place.
        if (done.resultCount() == 0 && held != self.m_wholeBooks.cend() && held->serial == serial)
            self.m_wholeBooks.remove(id);
    });
    return memo.read;
}

// The returned future gives a list even when the read fails; the list is then empty, so the verses
// can still be shown without tafsir.
QFuture<QList<TafsirAyah>> TafsirUnderLoads::entries(const LibraryBook& book, int surah)
{
    auto done = std::make_shared<QPromise<QList<TafsirAyah>>>();
    done->start();
    const auto settle = [done](QList<TafsirAyah> entries) {
        done->addResult(std::move(entries));
        done->finish();
    };
    const bool lazy = m_ports.isLazy ? m_ports.isLazy(book) : true;
    if (lazy) {
        whenFinished(this, guarded<TafsirSurah>([&] { return m_ports.surah(book, surah); }),
                     [settle](TafsirUnderLoads&, QFuture<TafsirSurah> read) {
                         try {
                             settle(read.resultCount() ? read.result().ayahs : QList<TafsirAyah>());
                         } catch (...) {
                             settle({});
                         }
                     });
    } else {
        whenFinished(this, wholeBook(book), [settle](TafsirUnderLoads&, QFuture<TafsirContent> read) {
            try {
                // This is the whole book's list, not narrowed to the surah here; read passes the
                // surah number on to tafsirUnderSurah with it.
                settle(read.resultCount() ? read.result().ayahs() : QList<TafsirAyah>());
            } catch (...) {
                settle({});
            }
        });
    }
    return done->future();
}

QFuture<TafsirUnderSurah> TafsirUnderLoads::read(const LibraryBook& book, int surah)
{
    auto done = std::make_shared<QPromise<TafsirUnderSurah>>();
    done->start();
    const QFuture<QList<VerseModel>> verses = guarded<QList<VerseModel>>([&] { return m_ports.verses(surah); });
    // Started before the verses are waited for, so the two reads overlap.
    const QFuture<QList<TafsirAyah>> tafsir = entries(book, surah);
    whenFinished(this, verses, [done, tafsir, surah](TafsirUnderLoads& self, QFuture<QList<VerseModel>> read) {
        QList<VerseModel> rows;
        try {
            rows = read.resultCount() ? read.result() : QList<VerseModel>();
        } catch (...) {
            debugLog(u"[TafsirUnder] "_s, u"surah %1: %2"_s.arg(surah).arg(exceptionText(std::current_exception())));
        }
        // Every surah has ayahs: none is a text that could not be read, tried again later.
        if (rows.isEmpty()) {
            done->setException(std::make_exception_ptr(Error(u"no verses of surah %1"_s.arg(surah))));
            done->finish();
            return;
        }
        whenFinished(&self, tafsir, [done, rows, surah](TafsirUnderLoads&, QFuture<QList<TafsirAyah>> entries) {
            QList<TafsirAyah> list;
            try {
                list = entries.resultCount() ? entries.result() : QList<TafsirAyah>();
            } catch (...) {
            }
            done->addResult(tafsirUnderSurah(surah, rows, list));
            done->finish();
        });
    });
    return done->future();
}

// Whole-book memos survive a begin, unlike the loaded surahs. Without a book, load does nothing
// until a later begin or switchTo gives one.
void TafsirUnderLoads::begin(const std::optional<LibraryBook>& book, int surahCount)
{
    ++m_generation;
    m_book = book;
    m_surahCount = surahCount;
    m_loaded.clear();
    m_inFlight.clear();
}

// No signal, eviction or generation check happens here: the data must belong to the current book.
void TafsirUnderLoads::store(int surah, const TafsirUnderSurah& data)
{
    m_loaded.insert(surah, data);
}

// The pointer leads into m_loaded, so use it before anything inserts, erases or clears there,
// including a finishing load.
const TafsirUnderSurah* TafsirUnderLoads::loaded(int surah) const
{
    const auto found = m_loaded.constFind(surah);
    return found == m_loaded.cend() ? nullptr : &*found;
}

void TafsirUnderLoads::load(int surah)
{
    // Neighbours may be asked for blindly: with 114 surahs, 0 and 115 are turned away here.
    if (!m_book || surah < 1 || surah > m_surahCount || m_loaded.contains(surah) || m_inFlight.contains(surah))
        return;
    const int generation = m_generation;
    m_inFlight.insert(surah);
    whenFinished(this, read(*m_book, surah), [surah, generation](TafsirUnderLoads& self, QFuture<TafsirUnderSurah> done) {
        // Must come before the in-flight removal: after a switch, the same surah number may
        // already be in flight for the new book.
        if (generation != self.m_generation)
            return;
        self.m_inFlight.remove(surah);
        std::optional<TafsirUnderSurah> data;
        try {
            if (done.resultCount())
                data = done.result();
        } catch (...) {
        }
        // A failed surah is no longer in flight and emits nothing, so the next item built from it
        // asks again.
        if (!data)
            return;
        self.m_loaded.insert(surah, *data);
        self.evictAround(surah);
        emit self.surahLoaded(surah);
    });
}

// In a short surah both conditions can hold for one ayah, and then both neighbours are read.
void TafsirUnderLoads::itemBuilt(int surah, int ayah, int ayahCount)
{
    if (ayah <= kReadAheadAyahs)
        load(surah - 1);
    if (ayah > ayahCount - kReadAheadAyahs)
        load(surah + 1);
    load(surah);
}

void TafsirUnderLoads::switchTo(const LibraryBook& book, const std::optional<TafsirUnderSurah>& first, int surah)
{
    ++m_generation;
    m_book = book;
    m_loaded.clear();
    m_inFlight.clear();
    // The new book's memo stays, so a whole-book read already made for it is reused; the others
    // are released.
    for (auto it = m_wholeBooks.begin(); it != m_wholeBooks.end();)
        it = it.key() == book.id ? std::next(it) : m_wholeBooks.erase(it);
    // Without first data the surah is simply read again when load next asks for it.
    if (first)
        m_loaded.insert(surah, *first);
}

void TafsirUnderLoads::evictAround(int kept)
{
    const QSet<int> tracked = m_tracked ? m_tracked() : QSet<int>();
    QList<int> gone;
    for (auto it = m_loaded.begin(); it != m_loaded.end();) {
        const int surah = it.key();
        // Being just loaded, on screen or near the place is each enough to stay. With the place at
        // surah 50, a surah exactly kKeptSurahsAround away stays, and one step further goes unless
        // tracked or just loaded.
        if (surah != kept && !tracked.contains(surah) && std::abs(surah - m_placeSurah) > kKeptSurahsAround) {
            gone.append(surah);
            it = m_loaded.erase(it);
        } else {
            ++it;
        }
    }
    // Emitted after the loop, so a listener that calls back in can't disturb the iteration.
    if (!gone.isEmpty())
        emit surahsEvicted(gone);
}

} // namespace sq
