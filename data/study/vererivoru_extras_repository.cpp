/*
 * Reads the extra study material of an ayah or surah and turns SQL rows into records. Most ayah
 * queries go through perAyah, which translates the edition's ayah into Hafs ayahs and hands them
 * to a callback run by readStudy; surah information and the question sets call readStudy directly.
 * Small row builders are shared where two queries give the same record. qiraatAshr takes another
 * path: a coroutine that combines two registered repositories and leaves the study handle alone.
 * The methods are const and keep no results between calls.
 */
#include "data/study/vererivoru_extras_repository.h"

#include "core/async/co_future.h"
#include "core/async/on_ui_thread.h"
#include "core/registry/service_registry.h"
#include "data/quran/quran_repository.h"
#include "data/study/study_content_repository.h"
#include "data/study/study_sites.h"

#include <QtCore/QRegularExpression>

#include <algorithm>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

// Both callers must select id, note_text, source, media and ayahs_ref. mutashabihatNotes has no
// author to offer and selects NULL AS source, so this builder finds the same columns for both.
StudyNote noteOf(const SqlRow& row)
{
    StudyNote note;
    note.id = requiredInteger(row, u"id");
    note.text = cleanedColumnOrEmpty(row, u"note_text");
    note.source = cleanedColumn(row, u"source");
    note.media = StudyNoteMedia::parse(optionalText(row, u"media"));
    note.places = HafsPlace::parse(optionalText(row, u"ayahs_ref"));
    return note;
}

// The table names and the select list are pasted into the SQL, so they must be fixed identifiers
// from the code; surah and ayahs are bound. `ayahs` has to equal the number of ayahs bound after
// the surah. A note linked to several of them joins several times, and GROUP BY folds these rows
// into one, placed by its smallest ayah: with note 9 linked to 1 and 2 and note 4 linked to 2, the
// order is 9, 4.
QString noteStatement(const QString& noteTable, const QString& linkTable, const QString& select, qsizetype ayahs)
{
    return u"SELECT "_s + select + u" FROM "_s + linkTable + u" b JOIN "_s + noteTable + u" n ON n.id = b.note_id\n"_s
        + u"WHERE b.surah = ? AND b.ayah IN ("_s + studyPlaceholders(ayahs) + u")\n"_s
        + u"GROUP BY n.id ORDER BY min(b.ayah), n.id"_s;
}

// Serves qaItems and qaForAyah, so a column read here must be delivered by the queries of both.
QaItem qaItemOf(const SqlRow& row)
{
    QaItem item;
    item.options = QaItem::parseOptions(optionalText(row, u"options"));
    item.id = requiredInteger(row, u"id");
    item.question = cleanedColumnOrEmpty(row, u"question");
    item.answer = cleanedColumnOrEmpty(row, u"answer");
    item.correct = optionalInt(row, u"correct");
    item.explanation = cleanedColumn(row, u"explanation");
    return item;
}

} // namespace

// The registry is kept as a plain pointer and not owned: it has to outlive this object and also
// the qiraatAshr calls still running.
VererivoruExtrasRepository::VererivoruExtrasRepository(StudyHandle handle, ServiceRegistry* registry)
    : m_handle(std::move(handle))
    , m_registry(registry ? registry : &ServiceRegistry::global())
{
}

QStringList VererivoruExtrasRepository::spokenWords(const QString& ayahText)
{
    static const QRegularExpression digits(u"[\\x{0660}-\\x{0669}\\x{06F0}-\\x{06F9}]"_s);
    static const QRegularExpression space(u"\\s+"_s);
    QString text = ayahText;
    // Digits go before the split, so a number standing alone leaves just white space and yields no
    // word, and one attached to a word leaves the word whole.
    text.remove(digits);
    QStringList words;
    for (const QString& piece : text.split(space, Qt::SkipEmptyParts)) {
        // The sign is dropped when it is a piece of its own; attached to a word it stays.
        if (piece != u"\u06DE"_s)
            words << piece;
    }
    return words;
}

QFuture<QList<QiraaAshrWord>> VererivoruExtrasRepository::qiraatAshr(int surah, int ayah) const
{
    // The coroutine is a static function with its arguments passed by value. They are copied into
    // its frame, so it does not touch `this` after a suspension and the repository may be gone by
    // then.
    struct Run
    {
        static CoFuture<QList<QiraaAshrWord>> go(ServiceRegistry* registry, int surah, int ayah)
        {
            try {
                if (!registry->isRegistered<StudyContentRepository>())
                    co_return QList<QiraaAshrWord>();
                // Held by value, so the index stays valid across the second wait below.
                const WordReadingsIndex index = co_await onUiThread(registry->find<StudyContentRepository>().readings());
                // An ayah without reading rows ends here and spares the verse lookup.
                if (index.wordsOfAyah(surah, ayah).isEmpty())
                    co_return QList<QiraaAshrWord>();
                // Spelling is optional: without a Quran repository or a verse the list stays empty
                // and the records are still built from the index.
                QStringList spoken;
                if (registry->isRegistered<QuranRepository>()) {
                    const std::optional<VerseModel> verse =
                        co_await onUiThread(registry->find<QuranRepository>().getVerse(surah, ayah));
                    if (verse)
                        spoken = spokenWords(verse->textAr);
                }
                co_return qiraaWordsOf(index, surah, ayah, spoken);
            } catch (...) {
                // Failures of either lookup, of the awaited futures and of building the records
                // all become an empty list here, so malformed index data looks to the caller like
                // an ayah without readings.
                co_return QList<QiraaAshrWord>();
            }
        }
    };
    return Run::go(m_registry, surah, ayah).future();
}

// Turns the ayah into its Hafs ayahs before the read and captures them by value, since the work
// may run after this call has returned. When there are none, the answer is a default-built R and
// no read is started. The callbacks may therefore rely on at least one ayah, which asbabBooks
// needs for its minimum and maximum and the others for their IN lists.
template <class R>
QFuture<R> VererivoruExtrasRepository::perAyah(int surah, int ayah,
                                               std::function<R(Transaction&, const QList<int>&)> work) const
{
    const QList<int> hafs = hafsAyahsOf(surah, ayah);
    if (hafs.isEmpty())
        return readyFuture(R());
    return readStudy<R>(m_handle, [work = std::move(work), hafs](Transaction& t) { return work(t, hafs); });
}

QFuture<QList<AsbabBookEntry>> VererivoruExtrasRepository::asbabBooks(int surah, int ayah) const
{
    return perAyah<QList<AsbabBookEntry>>(surah, ayah, [surah](Transaction& t, const QList<int>& hafs) {
        // Entries cover a range of ayahs, so this is an overlap test between two ranges, with the
        // highest ayah bound before the lowest. For Hafs ayahs 5 and 6, an entry 3 to 5 matches (3
        // <= 6 and 5 >= 5), and an entry 7 to 9 does not (7 <= 6 fails). Dereferencing both
        // iterators relies on the list not being empty.
        const auto [low, high] = std::minmax_element(hafs.cbegin(), hafs.cend());
        const SqlRows rows = t.rawQuery(u"SELECT b.title, b.author, b.death_year, e.text, e.ayah_from, e.ayah_to\n"
                                        u"FROM asbab_entries e JOIN asbab_books b ON b.book_id = e.book_id\n"
                                        u"WHERE e.surah = ? AND e.ayah_from <= ? AND e.ayah_to >= ?\n"
                                        u"ORDER BY b.sort, e.ayah_from, e.id"_s,
                                        {surah, *high, *low});
        QList<AsbabBookEntry> out;
        for (const SqlRow& row : rows) {
            const std::optional<QString> text = cleanedColumn(row, u"text");
            // An entry without usable text is left out, and the remaining ones are still returned.
            if (!text)
                continue;
            AsbabBookEntry entry;
            entry.title = requiredText(row, u"title");
            entry.author = requiredText(row, u"author");
            entry.deathYear = optionalInt(row, u"death_year");
            entry.text = *text;
            entry.ayahFrom = int(requiredInteger(row, u"ayah_from"));
            entry.ayahTo = int(requiredInteger(row, u"ayah_to"));
            out << entry;
        }
        return out;
    });
}

QFuture<QList<StudyNote>> VererivoruExtrasRepository::mutashabihatNotes(int surah, int ayah) const
{
    return perAyah<QList<StudyNote>>(surah, ayah, [surah](Transaction& t, const QList<int>& hafs) {
        QList<StudyNote> out;
        const QString sql = noteStatement(u"mutashabihat_notes"_s, u"mutashabihat_by_ayah"_s,
                                          u"n.id, n.note_text, NULL AS source, n.media, n.ayahs_ref"_s, hafs.size());
        for (const SqlRow& row : t.rawQuery(sql, studyArguments(surah, hafs)))
            out << noteOf(row);
        return out;
    });
}

QFuture<QList<StudyNote>> VererivoruExtrasRepository::ahkam(int surah, int ayah) const
{
    return perAyah<QList<StudyNote>>(surah, ayah, [surah](Transaction& t, const QList<int>& hafs) {
        // Two lists keep the statement's order within each kind while putting written notes first:
        // rows W1, T1, W2 come out as W1, W2, T1.
        QList<StudyNote> written;
        QList<StudyNote> talks;
        const QString sql = noteStatement(u"ahkam_notes"_s, u"ahkam_by_ayah"_s,
                                          u"n.id, n.note_text, n.author AS source, n.media, n.ayahs_ref"_s, hafs.size());
        for (const SqlRow& row : t.rawQuery(sql, studyArguments(surah, hafs))) {
            StudyNote note = noteOf(row);
            if (!StudyNote::isTalkNote(note.text, note.media)) {
                written << note;
                continue;
            }
            // The test above needs the original text, so the text is replaced by the talk's title
            // after it, not before.
            note.text = StudyNote::talkTitle(note.text);
            note.title.reset();
            talks << note;
        }
        return written + talks;
    });
}

QString VererivoruExtrasRepository::fatwaSource(const std::optional<QString>& mufti,
                                                const std::optional<QString>& sourceUrl)
{
    QStringList parts;
    if (mufti)
        parts << *mufti;
    if (const std::optional<QString> site = fatwaSiteName(sourceUrl.value_or(QString())))
        parts << *site;
    // Joining puts the separator between two parts and adds none to a single one. With neither a
    // mufti nor a recognised site, the fixed label stands in.
    return parts.isEmpty() ? u"vududuro radedava"_s : parts.join(u" · "_s);
}

QFuture<QList<StudyNote>> VererivoruExtrasRepository::fatwas(int surah, int ayah) const
{
    return perAyah<QList<StudyNote>>(surah, ayah, [surah](Transaction& t, const QList<int>& hafs) {
        // Folds and orders as noteStatement does, but over fatwa_id and other columns: a fatwa
        // linked to ayahs 3 and 4 appears once, at the place of 3.
        const QString sql = u"SELECT f.id, f.title, f.question, f.answer, f.mufti, f.source_url, f.ayahs_ref\n"
                            u"FROM fatwas_by_ayah fa JOIN fatwas f ON f.id = fa.fatwa_id\n"
                            u"WHERE fa.surah = ? AND fa.ayah IN ("_s
            + studyPlaceholders(hafs.size()) + u")\nGROUP BY f.id ORDER BY min(fa.ayah), f.id"_s;
        QList<StudyNote> out;
        for (const SqlRow& row : t.rawQuery(sql, studyArguments(surah, hafs))) {
            StudyNote note;
            note.id = requiredInteger(row, u"id");
            note.title = cleanedColumn(row, u"title");
            // Question and answer share one text. A missing one leaves its label with nothing
            // after it.
            note.text = u"السؤال: "_s + cleanedColumnOrEmpty(row, u"question") + u"\n\nالجواب: "_s
                + cleanedColumnOrEmpty(row, u"answer");
            // The address is used twice: it names the site in the credit and, when not empty,
            // becomes a website medium of the note.
            const std::optional<QString> link = optionalText(row, u"source_url");
            note.source = fatwaSource(cleanedColumn(row, u"mufti"), link);
            if (link && !link->isEmpty())
                note.media << StudyNoteMedia{u"website"_s, link, std::nullopt};
            note.places = HafsPlace::parse(optionalText(row, u"ayahs_ref"));
            out << note;
        }
        return out;
    });
}

QFuture<QList<NasekhEntry>> VererivoruExtrasRepository::nasekh(int surah, int ayah) const
{
    return perAyah<QList<NasekhEntry>>(surah, ayah, [surah](Transaction& t, const QList<int>& hafs) {
        // The ayah is a column of the table itself, so there are no links to fold and no GROUP BY.
        // A passage stored under two of the ayahs is returned twice, ordered by ayah and then by
        // book.
        const QString sql = u"SELECT passage, book_name, author, death_year, part, page FROM nasekh\n"
                            u"WHERE surah = ? AND ayah IN ("_s
            + studyPlaceholders(hafs.size()) + u") ORDER BY ayah, book_id"_s;
        QList<NasekhEntry> out;
        for (const SqlRow& row : t.rawQuery(sql, studyArguments(surah, hafs))) {
            const std::optional<QString> passage = cleanedColumn(row, u"passage");
            if (!passage)
                continue;
            NasekhEntry entry;
            entry.passage = *passage;
            entry.bookName = requiredText(row, u"book_name");
            entry.author = requiredText(row, u"author");
            entry.deathYear = optionalInt(row, u"death_year");
            entry.part = optionalText(row, u"part");
            entry.page = optionalInt(row, u"page");
            out << entry;
        }
        return out;
    });
}

QFuture<std::optional<SurahInfo>> VererivoruExtrasRepository::surahInfo(int surah) const
{
    // A surah number needs no translation to Hafs ayahs, so this skips perAyah. The lambda spells
    // out its return type because it returns both nullopt and a SurahInfo, from which no common
    // type could be deduced.
    return readStudy<std::optional<SurahInfo>>(m_handle, [surah](Transaction& t) -> std::optional<SurahInfo> {
        QueryOptions options;
        options.where = u"surah = ?"_s;
        options.whereArgs = {surah};
        const SqlRows rows = t.query(u"surah_info"_s, options);
        if (rows.isEmpty())
            return std::nullopt;
        const SqlRow& row = rows.first();
        SurahInfo info;
        info.revelationType = cleanedColumn(row, u"revelation_type");
        info.revelationOrder = optionalInt(row, u"revelation_order");
        info.introduction = cleanedColumn(row, u"introduction");
        info.names = cleanedColumn(row, u"names");
        info.purposes = cleanedColumn(row, u"purposes");
        info.topics = cleanedColumn(row, u"topics");
        info.virtues = cleanedColumn(row, u"virtues");
        info.prophetGuidance = cleanedColumn(row, u"prophet_guidance");
        return info;
    });
}

QFuture<QList<QaSet>> VererivoruExtrasRepository::qaSets() const
{
    return readStudy<QList<QaSet>>(m_handle, [](Transaction& t) {
        QueryOptions options;
        // The id settles the order of sets with an equal sort value.
        options.orderBy = u"sort, id"_s;
        QList<QaSet> out;
        for (const SqlRow& row : t.query(u"qa_sets"_s, options)) {
            QaSet set;
            set.id = requiredInteger(row, u"id");
            set.title = requiredText(row, u"title");
            set.description = cleanedColumn(row, u"description");
            // The count is the number stored with the set; it is not computed from the qa rows.
            set.count = int(requiredInteger(row, u"count"));
            out << set;
        }
        return out;
    });
}

QFuture<QList<QaItem>> VererivoruExtrasRepository::qaItems(qint64 setId) const
{
    return readStudy<QList<QaItem>>(m_handle, [setId](Transaction& t) {
        QueryOptions options;
        // A set id without rows gives an empty list, not an error.
        options.where = u"set_id = ?"_s;
        options.whereArgs = {setId};
        options.orderBy = u"id"_s;
        QList<QaItem> out;
        for (const SqlRow& row : t.query(u"qa"_s, options))
            out << qaItemOf(row);
        return out;
    });
}

QFuture<QList<QaItem>> VererivoruExtrasRepository::qaForAyah(int surah, int ayah) const
{
    return perAyah<QList<QaItem>>(surah, ayah, [surah](Transaction& t, const QList<int>& hafs) {
        // A question linked to several of the ayahs appears once. Unlike the notes, questions are
        // ordered by id and not by ayah.
        const QString sql = u"SELECT q.* FROM qa_by_ayah b JOIN qa q ON q.id = b.qa_id\n"
                            u"WHERE b.surah = ? AND b.ayah IN ("_s
            + studyPlaceholders(hafs.size()) + u") GROUP BY q.id ORDER BY q.id"_s;
        QList<QaItem> out;
        for (const SqlRow& row : t.rawQuery(sql, studyArguments(surah, hafs)))
            out << qaItemOf(row);
        return out;
    });
}

} // namespace sq
