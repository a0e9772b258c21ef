/*
 * Reads a tafsir book into a list of entries and answers questions about them. Loading runs as a
 * chain: the library index gives the book, the book gives its content, blank surah titles are
 * filled, the content becomes entries, and the chooser picks where to start. The rest is pure
 * functions that translate between two ayah numberings: entries hold tafsir numbers, while labels
 * and Quran verses go by the edition's numbers, and one tafsir ayah may stand for several edition
 * ayahs or for none.
 */
#include "features/library/tafsir_reader_data.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/numerals/numerals.h"
#include "core/registry/service_registry.h"
#include "data/library/library_repository.h"
#include "data/quran/quran_repository.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace sq {

namespace {

using namespace Qt::Literals::StringLiterals;

QString number(int n)
{
    return formatNumerals(QString::number(n));
}

// The surah names of the Quran database, none when it cannot say.
QFuture<QHash<int, QString>> surahNames(QuranRepository* quran)
{
    if (!quran)
        return QtFuture::makeReadyFuture(QHash<int, QString>());
    return onUiThread(quran->getAllSurahs()
                          .then([](const QList<SurahModel>& surahs) {
                              QHash<int, QString> names;
                              for (const SurahModel& s : surahs)
                                  names.insert(s.num, s.nameAr);
                              // A failed query ends as an empty map, so missing names never fail
                              // the book; withSurahNames() then falls back to the surah's number.
                              return names;
                          })
                          .onFailed([] { return QHash<int, QString>(); }));
}

// Built outside the coroutine below: gcc 12 destroys a temporary of a co_await expression
// twice, and a by-value parameter holding optionals once too often.
QFuture<TafsirContent> wholeBook(LibraryRepository& library, const LibraryBook& book)
{
    return onUiThread(library.getTafsirContent(book));
}

QFuture<int> choose(const TafsirIndexChooser& chooser, const QList<TafsirEntry>& entries)
{
    return onUiThread(chooser(entries));
}

// The two repositories are kept as bare pointers across every suspension, so both must outlive the
// returned future. The book and the chooser are shared instead, which keeps them alive without
// help from the caller.
CoFuture<TafsirReaderDataPtr> readBody(LibraryRepository* library, QuranRepository* quran,
                                       std::shared_ptr<const LibraryBook> book, std::shared_ptr<TafsirIndexChooser> chooser)
{
    QFuture<TafsirContent> reading = wholeBook(*library, *book);
    TafsirContent content = co_await std::move(reading);
    // The Quran database is asked only when some title is blank, so a book with full titles
    // doesn't wait for it.
    if (hasBlankSurahTitle(content)) {
        QFuture<QHash<int, QString>> naming = surahNames(quran);
        const QHash<int, QString> names = co_await std::move(naming);
        content = withSurahNames(content, names);
    }
    auto data = std::make_shared<TafsirReaderData>();
    // The entries copy titles and ayahs out of the content, so they must be built before it is
    // moved into the data on the next line.
    data->entries = tafsirEntries(content);
    data->content = std::move(content);
    // An empty std::function throws when called, so it is tested first; without a chooser or
    // entries the initial index stays 0.
    if (!data->entries.isEmpty() && *chooser) {
        QFuture<int> choosing = choose(*chooser, data->entries);
        data->initialIndex = co_await std::move(choosing);
    }
    co_return TafsirReaderDataPtr(std::move(data));
}

QFuture<LibraryIndex> libraryIndex(LibraryRepository& library)
{
    return onUiThread(library.getIndex());
}

QFuture<TafsirReaderDataPtr> readWhole(LibraryRepository& library, QuranRepository* quran, const LibraryBook& book,
                                       const TafsirIndexChooser& chooser)
{
    return onUiThread(readTafsirBook(library, quran, book, chooser));
}

CoFuture<TafsirBookLoad> loadBody(LibraryRepository* library, QuranRepository* quran, QString bookId,
                                  std::shared_ptr<TafsirIndexChooser> chooser)
{
    QFuture<LibraryIndex> indexing = libraryIndex(*library);
    const LibraryIndex index = co_await std::move(indexing);
    std::optional<LibraryBook> found;
    for (const LibraryBook& book : index.books) {
        if (book.id == bookId)
            found = book;
    }
    // Thrown inside the coroutine, so the caller meets it as a failed future and not as an
    // exception from the call.
    if (!found)
        throw std::runtime_error("no library book " + bookId.toStdString());
    QFuture<TafsirReaderDataPtr> reading = readWhole(*library, quran, *found, *chooser);
    TafsirBookLoad load;
    load.data = co_await std::move(reading);
    load.book = *found;
    co_return load;
}

} // namespace

int TafsirEntry::displayAyahNumber() const
{
    // Takes the first edition number, where displayLastAyahNumber() takes the last. If a single
    // tafsir ayah maps to 5 and 6, these give 5 and 6, so spans() is true although first.ayah
    // equals lastAyah.
    const QList<int> edition = qalunAyahNumbersForTafsir(surah, first.ayah);
    return edition.isEmpty() ? first.ayah : edition.first();
}

int TafsirEntry::displayLastAyahNumber() const
{
    const QList<int> edition = qalunAyahNumbersForTafsir(surah, lastAyah);
    return edition.isEmpty() ? lastAyah : edition.last();
}

QString TafsirEntry::ayahLabel() const
{
    // Decided on edition numbers: two tafsir ayahs that both map to edition ayah 7 get the label
    // of a single ayah.
    if (spans())
        return u"الآيات "_s + number(displayAyahNumber()) + u'–' + number(displayLastAyahNumber());
    return u"الآية "_s + number(displayAyahNumber());
}

QString TafsirEntry::positionLabel() const
{
    return surahTitle + u" · "_s + ayahLabel();
}

std::optional<TafsirFocus> TafsirFocus::fromEditionAyah(int surah, int ayah)
{
    const QList<int> ayahs = tafsirAyahNumbersForQalun(surah, ayah);
    if (ayahs.isEmpty())
        return std::nullopt;
    return TafsirFocus{surah, ayahs};
}

QList<int> TafsirFocus::ayahsIn(const TafsirEntry& entry) const
{
    QList<int> in;
    if (entry.surah != surah)
        return in;
    // Keeps the order of the focus list, which tafsirPageFocus() relies on when it takes the first
    // and last as the ends of the range.
    for (int a : ayahs) {
        if (a >= entry.first.ayah && a <= entry.lastAyah)
            in.append(a);
    }
    return in;
}

int TafsirReaderData::indexForSurah(int surah) const
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries.at(i).surah == surah)
            return int(i);
    }
    return 0;
}

int TafsirReaderData::entryCountOf(int surah) const
{
    return int(std::count_if(entries.cbegin(), entries.cend(), [surah](const TafsirEntry& e) { return e.surah == surah; }));
}

QList<TafsirEntry> tafsirEntries(const TafsirContent& content)
{
    QList<TafsirEntry> entries;
    for (const TafsirSurah& surah : content.surahs) {
        for (const TafsirBlock& block : tafsirBlocks(surah.ayahs))
            entries.append(TafsirEntry{surah.number, surah.title, block.first, block.lastAyah, block.ids});
    }
    return entries;
}

bool hasBlankSurahTitle(const TafsirContent& content)
{
    // A title of white space alone counts as blank, and withSurahNames() uses the same test when
    // it fills titles.
    return std::any_of(content.surahs.cbegin(), content.surahs.cend(),
                       [](const TafsirSurah& s) { return s.title.trimmed().isEmpty(); });
}

TafsirContent withSurahNames(const TafsirContent& content, const QHash<int, QString>& names)
{
    if (!hasBlankSurahTitle(content))
        return content;
    TafsirContent named = content;
    for (TafsirSurah& surah : named.surahs) {
        // Titles the book already has are kept, even where the map holds another name for that
        // surah.
        if (surah.title.trimmed().isEmpty())
            surah.title = names.value(surah.number, u"سورة "_s + QString::number(surah.number));
    }
    return named;
}

int initialTafsirIndex(const QList<TafsirEntry>& entries, const std::optional<TafsirFocus>& requested,
                       const std::optional<QString>& lastReadId)
{
    if (entries.isEmpty())
        return 0;
    // The request is tried over all entries before the last-read id is looked at, so an asked ayah
    // wins over reading progress. A request that no entry covers falls through to the last-read
    // id.
    if (requested) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const TafsirEntry& e = entries.at(i);
            if (std::any_of(requested->ayahs.cbegin(), requested->ayahs.cend(), [&](int a) { return e.covers(requested->surah, a); }))
                return int(i);
        }
    }
    if (lastReadId) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            // Ids merged into a block count too, so a place saved under an ayah that now shares
            // its text with others still leads to its page.
            if (entries.at(i).id() == *lastReadId || entries.at(i).ids.contains(*lastReadId))
                return int(i);
        }
    }
    return 0;
}

// Needs entries in rising order of surah and ayah, since it stops at the first one past the
// position. With entries 2:1–3 and 2:7–9, position 2:5 stops at the second and steps back to
// 2:1–3. If surah 3 starts at ayah 4, position 3:1 has no earlier entry in its surah and gets 3:4.
int nearestEntryIndex(const QList<TafsirEntry>& entries, int surah, int ayah)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TafsirEntry& e = entries.at(i);
        if (e.covers(surah, ayah))
            return int(i);
        const bool after = e.surah > surah || (e.surah == surah && e.first.ayah > ayah);
        if (!after)
            continue;
        // Nothing lies before the first entry, and entries.at(-1) would be out of range.
        if (i == 0)
            return 0;
        return entries.at(i - 1).surah == surah ? int(i - 1) : int(i);
    }
    return entries.isEmpty() ? 0 : int(entries.size() - 1);
}

QString compactTafsirSnippet(const QString& text)
{
    // The Unicode option makes \s match spaces beyond ASCII, such as the no-break space.
    static const QRegularExpression spaces(u"\\s+"_s, QRegularExpression::UseUnicodePropertiesOption);
    const QString compact = QString(text).replace(spaces, u" "_s).trimmed();
    // A text of exactly 150 units stays whole; one of 151 is cut to 150 and gets the dots.
    if (compact.size() < 151)
        return compact;
    return tafsirTextHead(compact, 150) + u"..."_s;
}

QString tafsirTextHead(const QString& text, qsizetype units)
{
    // These two checks must come first: the surrogate test reads the units at the cut and just
    // before it, so the cut has to lie inside the text.
    if (units >= text.size())
        return text;
    if (units <= 0)
        return {};
    // The unit after the cut is the second half of a pair: leave the first half out too.
    if (text.at(units).isLowSurrogate() && text.at(units - 1).isHighSurrogate())
        --units;
    return text.left(units);
}

// Say tafsir ayah 1 maps to edition ayahs 1 and 2, and ayah 2 to 2 and 3. Then byHafs holds verses
// 1 and 2 under key 1 and verses 2 and 3 under key 2, while the text has verses 1, 2 and 3 once
// each. Verses missing from the map are skipped and leave no empty lines.
TafsirQuranText tafsirQuranText(const TafsirEntry& entry, const QHash<int, QString>& verses)
{
    TafsirQuranText out;
    QList<int> ordered;
    for (int i = entry.first.ayah; i <= entry.lastAyah; ++i) {
        QStringList texts;
        for (int edition : qalunAyahNumbersForTafsir(entry.surah, i)) {
            if (!ordered.contains(edition))
                ordered.append(edition);
            const QString text = verses.value(edition);
            if (!text.isEmpty())
                texts.append(text);
        }
        const QString joined = texts.join(u' ');
        if (!joined.isEmpty())
            out.byHafs.insert(i, joined);
    }
    QStringList all;
    for (int edition : std::as_const(ordered)) {
        const QString text = verses.value(edition);
        if (!text.isEmpty())
            all.append(text);
    }
    out.text = all.join(u'\n');
    return out;
}

QList<int> tafsirPrintedAyahs(const TafsirEntry& entry)
{
    QList<int> ayahs;
    for (int i = entry.first.ayah; i <= entry.lastAyah; ++i) {
        for (int edition : qalunAyahNumbersForTafsir(entry.surah, i)) {
            if (!ayahs.contains(edition))
                ayahs.append(edition);
        }
    }
    std::sort(ayahs.begin(), ayahs.end());
    return ayahs;
}

QString tafsirShareText(const TafsirEntry& entry, const QString& bookTitle, const QString& quranText)
{
    QStringList lines{entry.positionLabel(), bookTitle};
    // A blank Quran text takes its separating empty line with it, so no double gap is left before
    // the tafsir.
    if (!quranText.trimmed().isEmpty())
        lines << QString() << quranText.trimmed();
    lines << QString() << entry.first.text.trimmed();
    return lines.join(u'\n').trimmed();
}

std::optional<TafsirSpan> tafsirPageFocus(const TafsirEntry& entry, const QList<int>& focusAyahs,
                                          const QHash<int, QString>& byHafs)
{
    if (focusAyahs.isEmpty() || entry.lastAyah == entry.first.ayah)
        return std::nullopt;
    // Offsets are found in the trimmed text, so the range fits only a text trimmed the same way,
    // as TafsirPageState shows it.
    const QString text = entry.first.text.trimmed();
    const std::optional<TafsirSpan> first = tafsirAyahSection(text, focusAyahs.first(), byHafs, entry.first.ayah, entry.lastAyah);
    if (!first)
        return std::nullopt;
    std::optional<TafsirSpan> last = first;
    // If the last ayah's part can't be found, the first one's stands in. Parts 40–90 and 90–130
    // give 40–130, but 40–90 when the second is missing.
    if (focusAyahs.size() > 1)
        last = tafsirAyahSection(text, focusAyahs.last(), byHafs, entry.first.ayah, entry.lastAyah).value_or(*first);
    return TafsirSpan{first->start, std::max(first->end, last->end)};
}

bool tafsirFocusDrawn(const QString& text, qsizetype start, qsizetype end)
{
    // first() and sliced() need positions inside the text, so the bounds are checked before them;
    // this also turns away the -1 that stands for no focus.
    if (start < 0 || start >= end || end > text.size())
        return false;
    return !text.first(start).trimmed().isEmpty() || !text.sliced(end).trimmed().isEmpty();
}

QFuture<TafsirReaderDataPtr> readTafsirBook(LibraryRepository& library, QuranRepository* quran, const LibraryBook& book,
                                            TafsirIndexChooser chooser)
{
    // The book is copied here, before the coroutine starts, so the caller's reference need not
    // outlive this call.
    return readBody(&library, quran, std::make_shared<const LibraryBook>(book),
                    std::make_shared<TafsirIndexChooser>(std::move(chooser)))
        .future();
}

QFuture<TafsirBookLoad> loadTafsirBook(LibraryRepository& library, QuranRepository* quran, const QString& bookId,
                                       TafsirIndexChooser chooser)
{
    return loadBody(&library, quran, bookId, std::make_shared<TafsirIndexChooser>(std::move(chooser))).future();
}

TafsirBookLoader registeredTafsirBookLoader()
{
    return [](const QString& bookId, TafsirIndexChooser chooser) -> QFuture<TafsirBookLoad> {
        // Looked up at each load, not when the loader is made, so a library registered later is
        // still found. A missing Quran repository is passed on as null, which costs only the surah
        // names.
        LibraryRepository* library = ServiceRegistry::global().tryFind<LibraryRepository>();
        if (!library)
            return QtFuture::makeExceptionalFuture<TafsirBookLoad>(std::make_exception_ptr(std::runtime_error("no library")));
        return loadTafsirBook(*library, ServiceRegistry::global().tryFind<QuranRepository>(), bookId, std::move(chooser));
    };
}

} // namespace sq
