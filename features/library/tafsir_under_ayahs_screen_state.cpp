/*
 * Drives the screen that lists the mushaf's ayahs with a tafsir under them. A start reads surahs,
 * book index, remembered book and display settings side by side, then settles the book and place,
 * reads the first surah and ends the loading state. From then on the view asks for rows by index
 * and reports which it tracks and which is on top; the top row becomes the current place, which
 * goes to the opener and, after a delay, to storage. A run counter drops the results of a start
 * that a newer one has replaced. Passage loading and eviction are left to TafsirUnderLoads.
 */
#include "features/library/tafsir_under_ayahs_screen_state.h"

#include "core/async/ready_future.h"
#include "core/async/when_finished.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/platform/error.h"
#include "core/prefs/preferences.h"
#include "core/registry/service_registry.h"
#include "core/settings/study_text_scale.h"
#include "data/library/library_book_values.h"
#include "data/quran/quran_repository.h"
#include "data/tafsir/tafsir_book_memory.h"
#include "features/library/tafsir_books.h"
#include "features/library/tafsir_books_screen_state.h"
#include "features/library/tafsir_under_ayah_text.h"
#include "features/library/tafsir_under_ayahs_opener.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QColor>

#include <algorithm>
#include <memory>

namespace sq {

namespace {

using namespace Qt::Literals::StringLiterals;

// Meant for finished futures: it does not wait. A future without a result or with an exception
// gives the fallback, so one failed read does not stop the start.
template <class T>
T resultOr(const QFuture<T>& future, T fallback)
{
    try {
        if (future.resultCount())
            return future.result();
    } catch (...) {
    }
    return fallback;
}

std::function<QFuture<LibraryIndex>()>& testIndexLoader()
{
    static std::function<QFuture<LibraryIndex>()> loader;
    return loader;
}

} // namespace

void TafsirUnderAyahsScreenState::setIndexLoaderForTesting(std::function<QFuture<LibraryIndex>()> loader)
{
    testIndexLoader() = std::move(loader);
}

// The ports look up their services when called, not here, so a service registered or a test loader
// set later is still picked up.
TafsirUnderAyahsScreenState::Ports TafsirUnderAyahsScreenState::Ports::registered()
{
    Ports ports;
    ports.surahs = [] {
        QuranRepository* quran = ServiceRegistry::global().tryFind<QuranRepository>();
        // An empty list leaves the ayah index empty, and finishStart then shows the screen without
        // reading any tafsir.
        return quran ? quran->getAllSurahs() : readyFuture(QList<SurahModel>());
    };
    ports.index = [] { return testIndexLoader() ? testIndexLoader()() : registeredLibraryIndexLoader()(); };
    ports.rememberedBook = [] { return TafsirBookMemory::load(); };
    ports.displaySettings = [] {
        return Preferences::ready().then(QCoreApplication::instance(), [](PreferenceStore* store) {
            return store ? ReaderDisplaySettings::load(*store) : ReaderDisplaySettings();
        });
    };
    ports.loads = TafsirUnderLoads::Ports::registered();
    return ports;
}

TafsirUnderAyahsScreenState::TafsirUnderAyahsScreenState(QObject* parent)
    : QObject(parent)
    , m_loads(std::make_unique<TafsirUnderLoads>(TafsirUnderLoads::Ports{}))
    , m_topTask(std::make_unique<FrameTask>([this] {
        // The pending index is cleared before it is used, so a second run without a new report
        // does nothing.
        if (const std::optional<int> top = std::exchange(m_pendingTop, std::nullopt))
            takeTopIndex(*top);
    }))
{
    connect(StudyTextScale::instance(), &StudyTextScale::currentChanged, this, &TafsirUnderAyahsScreenState::followTextScale);
}

TafsirUnderAyahsScreenState::~TafsirUnderAyahsScreenState()
{
    // The delayed save is dropped because the current place is written directly below.
    m_saveTimer.cancel();
    // The place is a real ayah only once the start has finished; a screen closed before then
    // leaves the remembered place and the reader as they were.
    if (m_ready)
        TafsirUnderAyahsMemory::save(m_place, m_ports.placeStore);
    if (m_opener)
        m_opener->screenClosed();
}

// Must come before start: this replaces the loads object, and start connects its signals to the
// one that exists then.
void TafsirUnderAyahsScreenState::setPorts(Ports ports)
{
    m_ports = std::move(ports);
    m_portsSet = true;
    m_loads = std::make_unique<TafsirUnderLoads>(m_ports.loads);
}

void TafsirUnderAyahsScreenState::setStartSurah(int surah)
{
    if (surah == m_start.surah)
        return;
    m_start.surah = surah;
    emit startChanged();
}

void TafsirUnderAyahsScreenState::setStartAyah(int ayah)
{
    if (ayah == m_start.ayah)
        return;
    m_start.ayah = ayah;
    emit startChanged();
}

void TafsirUnderAyahsScreenState::setGivenBookId(const QString& id)
{
    if (id == m_givenBookId)
        return;
    m_givenBookId = id;
    emit startChanged();
}

void TafsirUnderAyahsScreenState::setOpener(TafsirUnderAyahsOpener* opener)
{
    if (opener == m_opener)
        return;
    m_opener = opener;
    emit startChanged();
}

void TafsirUnderAyahsScreenState::setTopInset(double inset)
{
    if (qFuzzyCompare(inset, m_topInset))
        return;
    // Until a list is made its anchor stands just under the bar.
    if (qFuzzyCompare(m_anchorOffset, m_topInset))
        m_anchorOffset = inset;
    m_topInset = inset;
    emit topInsetChanged();
}

// Runs once. The ports come first, since setting them creates the loads object that is connected
// next. The starting place is copied here, so changing the start surah or ayah afterwards does not
// move the screen.
void TafsirUnderAyahsScreenState::start()
{
    if (m_started)
        return;
    m_started = true;
    if (!m_portsSet)
        setPorts(Ports::registered());
    m_loads->setTrackedSurahs([this] { return trackedSurahs(); });
    connect(m_loads.get(), &TafsirUnderLoads::surahLoaded, this, &TafsirUnderAyahsScreenState::surahLoaded);
    connect(m_loads.get(), &TafsirUnderLoads::surahsEvicted, this, &TafsirUnderAyahsScreenState::surahsEvicted);
    m_place = m_start;
    run();
}

// Everything the list needs, read side by side; then the book and the place.
void TafsirUnderAyahsScreenState::run()
{
    const int runs = ++m_runs;
    // A port that is unset or throws at once yields a ready fallback, so there are still four
    // futures to finish and the count below can reach zero.
    const auto call = [](const auto& port, auto fallback) {
        try {
            return port ? port() : fallback;
        } catch (...) {
            return fallback;
        }
    };
    const QFuture<QList<SurahModel>> surahs = call(m_ports.surahs, readyFuture(QList<SurahModel>()));
    const QFuture<LibraryIndex> index = call(m_ports.index, readyFuture(LibraryIndex()));
    const QFuture<std::optional<QString>> remembered =
        call(m_ports.rememberedBook, readyFuture(std::optional<QString>()));
    const QFuture<ReaderDisplaySettings> settings = call(m_ports.displaySettings, readyFuture(ReaderDisplaySettings()));
    // The four side by side; the last to finish goes on.
    const auto all = std::make_shared<int>(4);
    const auto done = [runs, all, surahs, index, remembered, settings](TafsirUnderAyahsScreenState& self) {
        if (--*all > 0 || runs != self.m_runs)
            return;
        self.finishStart(resultOr(surahs, QList<SurahModel>()), tafsirSwitcherBooks(resultOr(index, LibraryIndex()).books),
                         resultOr(remembered, std::optional<QString>()), resultOr(settings, ReaderDisplaySettings()));
    };
    whenFinished(this, surahs, [done](TafsirUnderAyahsScreenState& self, QFuture<QList<SurahModel>>) { done(self); });
    whenFinished(this, index, [done](TafsirUnderAyahsScreenState& self, QFuture<LibraryIndex>) { done(self); });
    whenFinished(this, remembered, [done](TafsirUnderAyahsScreenState& self, QFuture<std::optional<QString>>) { done(self); });
    whenFinished(this, settings, [done](TafsirUnderAyahsScreenState& self, QFuture<ReaderDisplaySettings>) { done(self); });
}

// Settles book, settings and place from what was read, then reads the surah of the place before
// showing anything, so the first rows can appear with their tafsir. A given book id wins over the
// remembered one; an id that is not offered falls back to the first book, and with no books there
// is none.
void TafsirUnderAyahsScreenState::finishStart(const QList<SurahModel>& surahs, QList<LibraryBook> books,
                                               const std::optional<QString>& remembered,
                                               const ReaderDisplaySettings& settings)
{
    const QString wanted = !m_givenBookId.isEmpty() ? m_givenBookId : remembered.value_or(QString());
    std::optional<LibraryBook> book;
    if (!books.isEmpty()) {
        const auto found = std::find_if(books.cbegin(), books.cend(), [&](const LibraryBook& b) { return b.id == wanted; });
        book = found != books.cend() ? *found : books.first();
    }
    m_surahs = surahs;
    m_index = MushafAyahIndex(surahs);
    // The chosen book was copied out above, so the list can be moved from.
    m_books = std::move(books);
    m_book = book;
    // The shared scale may have moved while the settings were read.
    m_settings = settings.copyWith(StudyTextScale::instance()->current());
    // The place is resolved to a row and then read back from that row, so the anchor and the place
    // agree. When packsClosed starts another run, m_place is still where the user stood, and the
    // list returns there.
    m_anchorIndex = m_index.indexOf(m_place);
    m_anchorOffset = m_topInset;
    m_place = m_index.placeAt(m_anchorIndex, m_place);
    m_loads->begin(m_book, m_index.surahCount());
    m_loads->setPlaceSurah(m_place.surah);

    // The flags are set before the signals, so that handlers reading the properties see the
    // finished state. This also runs without a book or surahs, and after a failed read, so the
    // screen does not stay loading.
    const auto shown = [](TafsirUnderAyahsScreenState& self) {
        self.m_ready = true;
        self.m_loading = false;
        emit self.settingsChanged();
        emit self.bookChanged();
        emit self.generationChanged();
        emit self.placeChanged();
        emit self.loadingChanged();
        if (self.m_opener)
            self.m_opener->notePlace(self.m_place.surah, self.m_place.ayah);
    };
    if (!m_book || m_index.total() <= 0) {
        shown(*this);
        return;
    }
    const int runs = m_runs;
    whenFinished(this, m_loads->read(*m_book, m_place.surah),
                 [runs, shown, surah = m_place.surah](TafsirUnderAyahsScreenState& self, QFuture<TafsirUnderSurah> read) {
                     if (runs != self.m_runs)
                         return;
                     // If the read failed nothing is stored, and the rows of that surah report
                     // themselves as not loaded.
                     if (read.resultCount()) {
                         try {
                             self.m_loads->store(surah, read.result());
                         } catch (...) {
                         }
                     }
                     shown(self);
                 });
}

void TafsirUnderAyahsScreenState::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

// Surah numbers start at 1 and the list at 0, so this relies on the surahs being in mushaf order.
// Empty while loading, when the place may not be settled yet.
QString TafsirUnderAyahsScreenState::placeTitle() const
{
    if (m_loading || m_surahs.isEmpty() || m_place.surah < 1 || m_place.surah > m_surahs.size())
        return {};
    return m_surahs[m_place.surah - 1].nameAr;
}

QString TafsirUnderAyahsScreenState::placeLabel() const
{
    if (m_loading || m_surahs.isEmpty())
        return {};
    return u"الآية "_s + formatNumerals(QString::number(m_place.ayah));
}

QVariantMap TafsirUnderAyahsScreenState::bookValue() const
{
    return m_book ? libraryBookValue(*m_book) : QVariantMap();
}

// Ayahs 3 and 5 give a heading for the range 3–5; a passage on a single ayah, such as 7 and 7,
// gets none.
QString TafsirUnderAyahsScreenState::passageHeading(int firstAyah, int lastAyah)
{
    if (firstAyah >= lastAyah)
        return {};
    return u"تفسير الآيات "_s + formatNumerals(QString::number(firstAyah)) + u"–"_s
        + formatNumerals(QString::number(lastAyah));
}

void TafsirUnderAyahsScreenState::selectionClick()
{
    Haptics::selectionClick();
}

// Body and number are escaped before the font tag is added, so characters of the text cannot be
// taken for markup. The accent's transparency is dropped.
QString TafsirUnderAyahsScreenState::typedAyah(const QString& body, const QString& number, const QColor& accent)
{
    QString text = body.toHtmlEscaped();
    if (!number.isEmpty())
        text += u"<font color=\""_s + accent.name(QColor::HexRgb) + u"\">"_s + number.toHtmlEscaped() + u"</font>"_s;
    return text;
}

// Centres a column of at most 820: a width of 1000 leaves 90 on each side, while 600 would give a
// negative margin and gets the minimum of 24.
double TafsirUnderAyahsScreenState::sideMargin(double width)
{
    return std::max(24.0, (width - 820) / 2);
}

// The same column with a smaller minimum; from a width of 868 on it equals sideMargin, so bar and
// text line up.
double TafsirUnderAyahsScreenState::barMargin(double width)
{
    return std::max(16.0, (width - 820) / 2);
}

// Not a pure getter: building a row also reports it to the loads. The row is returned even when
// its surah is not loaded, with "loaded" false and no passages or caption.
QVariantMap TafsirUnderAyahsScreenState::item(int index)
{
    const TafsirUnderPlace place = m_index.placeAt(index, m_place);
    const int count = m_index.ayahCount(place.surah);
    m_loads->itemBuilt(place.surah, place.ayah, count);

    const TafsirUnderSurah* surah = m_loads->loaded(place.surah);
    // The fixed wording comes first and needs no loaded surah; other ayahs have no text until
    // theirs is.
    QString text = tafsirUnderOverrideText(place.surah, place.ayah).value_or(QString());
    if (text.isEmpty() && surah) {
        if (const auto verse = surah->verses.constFind(place.ayah); verse != surah->verses.cend())
            text = verse->textAr;
    }
    const TafsirUnderAyahSpan span = tafsirUnderAyahSpan(text);
    QVariantList passages;
    QString caption;
    if (surah) {
        // Passages are looked up by their last ayah, so one covering 3 to 5 appears under ayah 5
        // with a heading for the range.
        for (const TafsirUnderPassage& passage : surah->passagesByLastAyah.value(place.ayah)) {
            passages.append(QVariantMap{{u"text"_s, passage.text},
                                        {u"firstAyah"_s, passage.firstAyah},
                                        {u"lastAyah"_s, passage.lastAyah},
                                        {u"heading"_s, passageHeading(passage.firstAyah, passage.lastAyah)}});
        }
        if (passages.isEmpty()) {
            // An ayah without a passage points to the later ayah recorded for it in continuesTo: a
            // value of 5 for ayah 3 gives a caption naming ayah 5. Zero means none is recorded,
            // and the caption says there is no tafsir.
            const int next = surah->continuesTo.value(place.ayah, 0);
            caption = next ? u"تفسيرها بعد الآية "_s + formatNumerals(QString::number(next)) : QString::fromUtf8(kNoPassageText);
        }
    }
    const QString name = place.surah >= 1 && place.surah <= m_surahs.size() ? m_surahs[place.surah - 1].nameAr : QString();
    return {{u"surah"_s, place.surah},   {u"ayah"_s, place.ayah},         {u"surahName"_s, name},
            {u"band"_s, place.ayah == 1}, {u"loaded"_s, surah != nullptr}, {u"text"_s, text.trimmed()},
            {u"body"_s, span.body},      {u"number"_s, span.number},      {u"passages"_s, passages},
            {u"caption"_s, caption}};
}

// Counted rather than flagged, so when a row is tracked twice, one untrack does not release it.
// Calls must be paired with untrack.
void TafsirUnderAyahsScreenState::track(int index)
{
    ++m_tracked[index];
}

void TafsirUnderAyahsScreenState::untrack(int index)
{
    const auto found = m_tracked.find(index);
    // The entry is erased at zero, since trackedSurahs goes by the keys alone. An index that was
    // not tracked is ignored.
    if (found != m_tracked.end() && --*found <= 0)
        m_tracked.erase(found);
}

// The loads object gets this as a callback in start, so it sees the rows tracked at the moment it
// asks. Several rows of one surah count once.
QSet<int> TafsirUnderAyahsScreenState::trackedSurahs() const
{
    QSet<int> surahs;
    for (auto it = m_tracked.cbegin(); it != m_tracked.cend(); ++it)
        surahs.insert(m_index.placeAt(it.key(), m_place).surah);
    return surahs;
}

// Keeps just the newest index, so a burst of scroll reports before the task runs ends as one
// change of place.
void TafsirUnderAyahsScreenState::noteTopIndex(int index)
{
    m_pendingTop = index;
    m_topTask->request();
}

void TafsirUnderAyahsScreenState::takeTopIndex(int index)
{
    // Reports made before the start has finished are ignored, as they would overwrite the place
    // the list is about to open at.
    if (!m_ready || m_loading || index < 0 || m_index.isEmpty())
        return;
    const TafsirUnderPlace place = m_index.placeAt(index, m_place);
    if (place == m_place)
        return;
    setPlace(place);
    if (m_opener)
        m_opener->notePlace(place.surah, place.ayah);
    // A new place restarts the delay, so scrolling through many ayahs writes the one where it came
    // to rest. An unchanged place returned above and leaves a running delay alone.
    m_saveTimer.cancel();
    Clock& clock = m_ports.clock ? *m_ports.clock : Clock::system();
    m_saveTimer = clock.singleShot(kSaveDelayMs, this, [this, place] { TafsirUnderAyahsMemory::save(place, m_ports.placeStore); });
}

void TafsirUnderAyahsScreenState::setPlace(const TafsirUnderPlace& place)
{
    m_place = place;
    // The loads learn the new surah before the signal, so rows rebuilt in response already meet
    // the updated state.
    m_loads->setPlaceSurah(place.surah);
    emit placeChanged();
}

// The current book stays shown while the new one's surah is read. The request is ignored without a
// current book, during a load or another switch, and for the book already shown.
void TafsirUnderAyahsScreenState::switchToBook(const QVariantMap& value, double anchorOffset)
{
    if (!m_book || m_switching || m_loading)
        return;
    std::optional<LibraryBook> book = libraryBookFromValue(value);
    if (!book || book->id == m_book->id)
        return;
    // The offered book's own record where it is one of them (the packs may have added one).
    const auto offered = std::find_if(m_books.cbegin(), m_books.cend(), [&](const LibraryBook& b) { return b.id == book->id; });
    if (offered != m_books.cend())
        book = *offered;
    // Kept for the whole switch: it names the surah to read and the row the new list is anchored
    // at, with the offset the view passed in.
    const TafsirUnderPlace place = m_place;
    m_switching = true;
    emit switchingChanged();
    whenFinished(this, m_loads->read(*book, place.surah),
                 [book = *book, place, anchorOffset](TafsirUnderAyahsScreenState& self, QFuture<TafsirUnderSurah> read) {
                     std::optional<TafsirUnderSurah> first;
                     try {
                         if (read.resultCount())
                             first = read.result();
                     } catch (...) {
                     }
                     // The switch goes through even when the read failed, with no first surah to
                     // hand over. Loads, book and anchor are all in place before the signals,
                     // because the view may rebuild its list on them.
                     self.m_loads->switchTo(book, first, place.surah);
                     self.m_book = book;
                     self.m_anchorIndex = self.m_index.indexOf(place);
                     self.m_anchorOffset = anchorOffset;
                     self.m_switching = false;
                     emit self.bookChanged();
                     emit self.generationChanged();
                     emit self.switchingChanged();
                 });
}

// Reads the index again and, if it offers books, repeats the whole start at the current place. An
// empty or failed answer leaves the screen as it is. The raised counter makes older pending runs
// drop their results.
void TafsirUnderAyahsScreenState::packsClosed()
{
    if (!m_started || m_loading || m_switching)
        return;
    const int runs = ++m_runs;
    const QFuture<LibraryIndex> index = m_ports.index ? m_ports.index() : readyFuture(LibraryIndex());
    whenFinished(this, index, [runs](TafsirUnderAyahsScreenState& self, QFuture<LibraryIndex> read) {
        if (runs != self.m_runs)
            return;
        const QList<LibraryBook> books = tafsirSwitcherBooks(resultOr(read, LibraryIndex()).books);
        if (books.isEmpty())
            return;
        self.m_books = books;
        // Set before the new run so that its end, which clears the flag, is seen as a change.
        self.setLoading(true);
        self.run();
    });
}

// A change made during the start is also covered, since finishStart applies the current scale over
// the settings it read.
void TafsirUnderAyahsScreenState::followTextScale()
{
    const double scale = StudyTextScale::instance()->current();
    if (qFuzzyCompare(scale, m_settings.fontScale()))
        return;
    m_settings = m_settings.copyWith(scale);
    emit settingsChanged();
}

} // namespace sq
