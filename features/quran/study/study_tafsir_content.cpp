/*
 * Builds the passage the tray shows for one ayah from a library book, and gathers the short
 * tafsir's extras. The load finds the book in the index, reads its entries, keeps the blocks
 * holding the ayah's tafsir numbers, and hands them to the pure passage step, which joins the
 * texts and sets the range and focus. Two numberings meet here: blocks are matched by tafsir
 * numbers, while the request's ayah, the verse texts and the shown range follow the edition. Both
 * loads are coroutines behind plain futures, and the repositories passed to them must outlive the
 * read.
 */
#include "features/quran/study/study_tafsir_content.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/ayah_numbering/ayah_numbering.h"
#include "core/numerals/numerals.h"
#include "data/library/library_repository.h"
#include "data/quran/quran_repository.h"
#include "data/study/study_content_repository.h"
#include "data/tafsir/tafsir_content.h"
#include "features/library/tafsir_reader_data.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace sq {

namespace {

TafsirEntry entryOf(const TafsirBlock& block)
{
    // The focus functions take an entry, not a block; its surah comes from the block's first ayah.
    TafsirEntry entry;
    entry.surah = block.first.surah;
    entry.first = block.first;
    entry.lastAyah = block.lastAyah;
    entry.ids = block.ids;
    return entry;
}

// The ayah numbers the first block holds; the quoted openings are looked for only then.
QList<int> focusAyahsOf(const QList<TafsirBlock>& blocks, int surah, const QList<int>& numbers)
{
    // An empty result means no focus is needed: there are no blocks, or the first does not span
    // ayahs. With a first block over 3 to 5 and the numbers 5 and 6, only 5 is kept.
    QList<int> inFirst;
    if (blocks.isEmpty() || !blocks.first().spans())
        return inFirst;
    for (int n : numbers) {
        if (blocks.first().contains(surah, n))
            inFirst << n;
    }
    return inFirst;
}

// Built outside the coroutine below: gcc 12 destroys a temporary of a co_await expression
// twice.
QFuture<LibraryIndex> indexOf(LibraryRepository& library)
{
    return onUiThread(library.getIndex());
}

QFuture<QList<TafsirAyah>> entriesOf(LibraryRepository& library, const LibraryBook& book, int surah)
{
    // A lazy tafsir is read for the one surah, any other book as a whole, so the second read can
    // bring other surahs too; trayTafsirBlocks drops those.
    if (library.isLazyTafsir(book))
        return onUiThread(library.getTafsirSurah(book, surah).then([](const TafsirSurah& s) { return s.ayahs; }));
    return onUiThread(library.getTafsirContent(book).then([](const TafsirContent& c) { return c.ayahs(); }));
}

// The surah's edition ayah to its text; a failed read leaves only the markers to go by.
QFuture<QHash<int, QString>> versesOf(QuranRepository* quran, int surah)
{
    if (!quran)
        return QtFuture::makeReadyFuture(QHash<int, QString>());
    return onUiThread(quran->getVersesBySurah(surah)
                          .then([](const QList<VerseModel>& verses) {
                              QHash<int, QString> texts;
                              for (const VerseModel& v : verses)
                                  texts.insert(v.ayahNum, v.textAr);
                              return texts;
                          })
                          .onFailed([] { return QHash<int, QString>(); }));
}

// The id and the request come as shared copies because the caller's references may be gone once
// the first co_await suspends; the frame then keeps them alive.
CoFuture<TrayTafsirPassage> passageBody(LibraryRepository* library, QuranRepository* quran,
                                        std::shared_ptr<const QString> bookId,
                                        std::shared_ptr<const TrayStudyRequest> request)
{
    QFuture<LibraryIndex> indexing = indexOf(*library);
    const LibraryIndex index = co_await std::move(indexing);
    // The iterator points into `index`, a local of the coroutine frame, so the book stays valid
    // for the read that follows.
    const auto found = std::find_if(index.books.cbegin(), index.books.cend(),
                                    [&](const LibraryBook& b) { return b.id == *bookId; });
    // An unknown id fails the load; an empty passage would look like an ayah the book says nothing
    // about.
    if (found == index.books.cend())
        throw std::runtime_error("no library book " + bookId->toStdString());
    QFuture<QList<TafsirAyah>> reading = entriesOf(*library, *found, request->surah);
    const QList<TafsirAyah> entries = co_await std::move(reading);
    const QList<int> numbers = trayTafsirAyahNumbers(*request);
    const QList<TafsirBlock> blocks = trayTafsirBlocks(entries, request->surah, numbers);
    QHash<int, QString> verses;
    // The verses cost a read, so they are fetched only when the first block spans ayahs and holds
    // one asked for. Otherwise the empty map does no harm, as trayTafsirPassage makes the same
    // test and returns before using it.
    if (!focusAyahsOf(blocks, request->surah, numbers).isEmpty()) {
        QFuture<QHash<int, QString>> versing = versesOf(quran, request->surah);
        verses = co_await std::move(versing);
    }
    co_return trayTafsirPassage(blocks, *request, verses);
}

// One shape serves the benefits and the passage; the keys are those the header promises, and a
// renamed key would not be caught at compile time.
QVariantMap rangeNoteMap(const AyahRangeNote& note)
{
    return {{u"fromAyah"_s, note.fromAyah}, {u"toAyah"_s, note.toAyah}, {u"texts"_s, note.texts}};
}

// This function and the next two keep the wrapped call out of extrasBody's co_await expressions,
// for the reason given at indexOf.
QFuture<QList<AyahRangeNote>> benefitsOf(StudyContentRepository& content, int surah, int ayah)
{
    return onUiThread(content.benefits(surah, ayah));
}

QFuture<std::optional<AyahRangeNote>> passageOf(StudyContentRepository& content, int surah, int ayah)
{
    return onUiThread(content.passage(surah, ayah));
}

QFuture<std::optional<QString>> aimsOf(StudyContentRepository& content, int surah)
{
    return onUiThread(content.surahAims(surah));
}

// Each read starts after the one before has ended, and the map is built only at the end, so a
// failed read gives no partial extras.
CoFuture<QVariant> extrasBody(StudyContentRepository* content, int surah, int ayah)
{
    QFuture<QList<AyahRangeNote>> benefitting = benefitsOf(*content, surah, ayah);
    const QList<AyahRangeNote> benefits = co_await std::move(benefitting);
    QFuture<std::optional<AyahRangeNote>> passaging = passageOf(*content, surah, ayah);
    const std::optional<AyahRangeNote> passage = co_await std::move(passaging);
    // Stays an invalid QVariant, meaning none, for any ayah but 1, where nothing is read, and for
    // ayah 1 when the surah has no text.
    QVariant aims;
    if (ayah == 1) {
        QFuture<std::optional<QString>> aiming = aimsOf(*content, surah);
        const std::optional<QString> text = co_await std::move(aiming);
        if (text)
            aims = *text;
    }
    QVariantList benefitMaps;
    for (const AyahRangeNote& b : benefits)
        benefitMaps << rangeNoteMap(b);
    co_return QVariant(QVariantMap{{u"benefits"_s, benefitMaps},
                                   {u"passage"_s, passage ? QVariant(rangeNoteMap(*passage)) : QVariant()},
                                   {u"surahAims"_s, aims}});
}

} // namespace

QList<TrayTafsirBook> trayTafsirBooks(const LibraryIndex& index)
{
    QList<TrayTafsirBook> books;
    for (const LibraryBook& b : index.books) {
        if (b.type == LibraryBookType::tafsirBook && b.status == LibraryBookStatus::available)
            books.append({b.id, b.titleAr, b.authorAr.value_or(QString()), b.sortOrder});
    }
    // sortOrder counts only when both books or neither are the simplified one, which keeps the
    // ordering consistent. Orders 3 and 1 with the simplified book at 7 come out as simplified, 1,
    // 3; equal orders stay as the index had them.
    std::stable_sort(books.begin(), books.end(), [](const TrayTafsirBook& a, const TrayTafsirBook& b) {
        const bool aFirst = a.id == QLatin1StringView(kSimplifiedTafsirId);
        const bool bFirst = b.id == QLatin1StringView(kSimplifiedTafsirId);
        if (aFirst != bFirst)
            return aFirst;
        return a.sortOrder < b.sortOrder;
    });
    return books;
}

QList<int> trayTafsirAyahNumbers(const TrayStudyRequest& request)
{
    return request.tafsirAyahNumbers.isEmpty() ? tafsirAyahNumbersForQalun(request.surah, request.ayah)
                                               : request.tafsirAyahNumbers;
}

QList<TafsirBlock> trayTafsirBlocks(const QList<TafsirAyah>& entries, int surah, const QList<int>& ayahNumbers)
{
    // Narrowed to the surah before grouping, so tafsirBlocks sees one surah whether the book was
    // read whole or in part.
    QList<TafsirAyah> ofSurah;
    for (const TafsirAyah& e : entries) {
        if (e.surah == surah)
            ofSurah << e;
    }
    QList<TafsirBlock> kept;
    for (const TafsirBlock& block : tafsirBlocks(ofSurah)) {
        // A blank block would add an empty gap to the joined text and could become the first or
        // last block, from which the range and focus are taken.
        if (block.first.text.trimmed().isEmpty())
            continue;
        if (std::any_of(ayahNumbers.cbegin(), ayahNumbers.cend(), [&](int n) { return block.contains(surah, n); }))
            kept << block;
    }
    return kept;
}

std::optional<QString> trayTafsirRange(const QList<TafsirBlock>& blocks, int surah, int ayah)
{
    if (blocks.isEmpty())
        return std::nullopt;
    // Takes the first number of the opening end and the last of the closing end, so a tafsir ayah
    // that maps to several edition ayahs widens the range. Ends mapping to {4} and {5, 6} give
    // 4–6; both mapping to {4} give none. An end with no counterpart falls back to the request's
    // ayah.
    const QList<int> firsts = qalunAyahNumbersForTafsir(surah, blocks.first().first.ayah);
    const QList<int> lasts = qalunAyahNumbersForTafsir(surah, blocks.last().lastAyah);
    const int first = firsts.isEmpty() ? ayah : firsts.first();
    const int last = lasts.isEmpty() ? ayah : lasts.last();
    if (first == last)
        return std::nullopt;
    return u"تفسير الآيات %1–%2 معًا"_s.arg(formatNumerals(QString::number(first)),
                                              formatNumerals(QString::number(last)));
}

TrayTafsirPassage trayTafsirPassage(const QList<TafsirBlock>& blocks, const TrayStudyRequest& request,
                                    const QHash<int, QString>& verses)
{
    TrayTafsirPassage passage;
    QStringList texts;
    for (const TafsirBlock& b : blocks)
        texts << b.first.text.trimmed();
    passage.text = texts.join(u"\n\n"_s);
    passage.range = trayTafsirRange(blocks, request.surah, request.ayah);
    // Only the first block can carry a focus; its text opens the joined passage, so later blocks
    // do not shift the span.
    const QList<int> focusAyahs = focusAyahsOf(blocks, request.surah, trayTafsirAyahNumbers(request));
    if (focusAyahs.isEmpty())
        return passage;
    const TafsirEntry entry = entryOf(blocks.first());
    // Without a span the focus fields keep their defaults, as they do for a block that needs no
    // focus.
    if (const auto span = tafsirPageFocus(entry, focusAyahs, tafsirQuranText(entry, verses).byHafs)) {
        passage.focusStart = span->start;
        passage.focusEnd = span->end;
    }
    return passage;
}

QFuture<TrayTafsirPassage> loadTrayTafsirPassage(LibraryRepository& library, QuranRepository* quran,
                                                 const QString& bookId, const TrayStudyRequest& request)
{
    return passageBody(&library, quran, std::make_shared<const QString>(bookId),
                       std::make_shared<const TrayStudyRequest>(request))
        .future();
}

QFuture<QVariant> loadMukhtasarExtras(StudyContentRepository& content, int surah, int ayah)
{
    // The two numbers are copied into the coroutine frame, so no shared copies are needed here.
    return extrasBody(&content, surah, ayah).future();
}

} // namespace sq
