/*
 * Reads reflections, rhetoric notes, topics and word meanings for an ayah from the study database.
 * The ayah questions go through perAyah, which turns the Qalun number into Hafs ayahs and runs the
 * query inside one read of the handle. Each statement has one placeholder for the surah and then
 * one for each ayah, and studyArguments has to supply the values in that order. getAyahsForTopic
 * goes the other way, from a topic to Qalun places.
 */
#include "data/study/ayah_note_repositories.h"

#include "core/arabic_text/study_text_cleaner.h"

#include <QtCore/QSet>

namespace sq {

using namespace Qt::StringLiterals;

namespace {

const QString kTalkFallback = u"مقطع مرئي"_s;

// A NULL column becomes an empty text, so callers cannot tell the two apart.
QString cleanedOrEmpty(const std::optional<QString>& text)
{
    return text ? cleanStudyText(*text) : QString();
}

// Columns are found by name, so each SELECT that feeds this must yield id, note_text, source,
// book_name and media. Only the id is required; the others may be NULL.
AyahStudyNote ayahNoteOf(const SqlRow& row)
{
    AyahStudyNote note;
    note.id = requiredInteger(row, u"id");
    note.text = cleanedOrEmpty(optionalText(row, u"note_text"));
    note.source = optionalText(row, u"source");
    note.bookName = optionalText(row, u"book_name");
    note.media = StudyNoteMedia::parse(optionalText(row, u"media"));
    return note;
}

// Joins the parts in SQL order: head, bracketed placeholders, further conditions, grouping. The
// head has to end in "IN " and extra, when given, has to start with AND and end in a line break,
// because only the bracket gets one here.
QString notesStatement(const QString& head, const QString& extra, const QString& group, qsizetype ayahs)
{
    return head + u"("_s + studyPlaceholders(ayahs) + u")\n"_s + extra + group;
}

// Callers name R themselves, since a lambda gives the compiler nothing to deduce it from through
// std::function. An ayah without Hafs numbers is answered with an empty R, and the handle is not
// asked at all.
template <class R>
QFuture<R> perAyah(const StudyHandle& handle, int surah, int ayah, std::function<R(Transaction&, const QList<int>&)> work)
{
    const QList<int> hafs = hafsAyahsOf(surah, ayah);
    if (hafs.isEmpty())
        return readyFuture(R());
    // The work and the ayah list are owned by the closure, as the read may run after this function
    // has returned.
    return readStudy<R>(handle, [work = std::move(work), hafs](Transaction& t) { return work(t, hafs); });
}

} // namespace

WaqafatRepository::WaqafatRepository(StudyHandle handle)
    : m_handle(std::move(handle))
{
}

QFuture<QList<WaqfaNote>> WaqafatRepository::getNotes(int surah, int ayah) const
{
    return perAyah<QList<WaqfaNote>>(m_handle, surah, ayah, [surah](Transaction& t, const QList<int>& hafs) {
        const QVariantList args = studyArguments(surah, hafs);
        QList<WaqfaNote> notes;
        // Grouping by id returns a note once even when it is linked to several of the ayahs,
        // placed by the earliest: a note on ayahs 3 and 4 is listed once, with those of 3. The id
        // settles ties, so the order is stable.
        const QString waqafat = notesStatement(u"SELECT w.id, w.note_text, w.source, w.book_name, w.media\n"
                                               u"FROM waqafat_by_ayah wa\n"
                                               u"JOIN waqafat w ON w.id = wa.note_id\n"
                                               u"WHERE wa.surah = ? AND wa.ayah IN "_s,
                                               {}, u"GROUP BY w.id\nORDER BY min(wa.ayah), w.id"_s, hafs.size());
        for (const SqlRow& row : t.rawQuery(waqafat, args))
            notes << ayahNoteOf(row);
        // A second query with the same arguments. Its failure is caught here because an exception
        // leaving the lambda would fail the whole read and lose the notes already collected.
        try {
            // The NULL stands in for a book name, so that ayahNoteOf finds the column it asks for.
            const QString topics = notesStatement(u"SELECT t.id, t.note_text, t.source, NULL AS book_name, t.media\n"
                                                  u"FROM topic_notes_by_ayah ta\n"
                                                  u"JOIN topic_notes t ON t.id = ta.note_id\n"
                                                  u"WHERE ta.surah = ? AND ta.ayah IN "_s,
                                                  {}, u"GROUP BY t.id\nORDER BY min(ta.ayah), t.id"_s, hafs.size());
            // Gathered in a list of its own, so a failure halfway through the rows adds no topic
            // notes rather than some of them.
            QList<WaqfaNote> topicNotes;
            for (const SqlRow& row : t.rawQuery(topics, args))
                topicNotes << ayahNoteOf(row);
            notes += topicNotes;
        } catch (...) {
            // The topic notes alone failed: the reflections stand.
        }
        return writtenThenTalks(notes, kTalkFallback);
    });
}

BalaghaRepository::BalaghaRepository(StudyHandle handle)
    : m_handle(std::move(handle))
{
}

QFuture<QList<BalaghaNote>> BalaghaRepository::getNotes(int surah, int ayah) const
{
    return perAyah<QList<BalaghaNote>>(m_handle, surah, ayah, [surah](Transaction& t, const QList<int>& hafs) {
        // The extra conditions drop texts that start with the given phrase and texts of 25
        // characters or fewer, measured before cleaning: 25 is out, 26 is in. A NULL text
        // satisfies neither condition, so its row is dropped as well, even when it has media.
        const QString sql = notesStatement(u"SELECT b.id, b.note_text, b.source, b.book_name, b.media\n"
                                           u"FROM balagha_by_ayah ba\n"
                                           u"JOIN balagha b ON b.id = ba.note_id\n"
                                           u"WHERE ba.surah = ? AND ba.ayah IN "_s,
                                           u"AND b.note_text NOT LIKE 'وقفات مع%'\nAND length(b.note_text) > 25\n"_s,
                                           u"GROUP BY b.id\nORDER BY min(ba.ayah), b.id"_s, hafs.size());
        QList<BalaghaNote> notes;
        for (const SqlRow& row : t.rawQuery(sql, studyArguments(surah, hafs)))
            notes << ayahNoteOf(row);
        return writtenThenTalks(notes, kTalkFallback);
    });
}

AyahTopicsRepository::AyahTopicsRepository(StudyHandle handle)
    : m_handle(std::move(handle))
{
}

QFuture<QList<AyahTopic>> AyahTopicsRepository::getTopics(int surah, int ayah) const
{
    return perAyah<QList<AyahTopic>>(m_handle, surah, ayah, [surah](Transaction& t, const QList<int>& hafs) {
        // One row for each topic, ordered by the earliest of the asked ayahs that carries it and
        // then by its lowest rowid.
        const QString sql = notesStatement(u"SELECT * FROM topics_by_ayah\nWHERE surah = ? AND ayah IN "_s, {},
                                           u"GROUP BY topic_id\nORDER BY min(ayah), min(rowid)"_s, hafs.size());
        QList<AyahTopic> out;
        for (const SqlRow& row : t.rawQuery(sql, studyArguments(surah, hafs))) {
            optionalInteger(row, u"parent_id");
            AyahTopic topic;
            topic.name = cleanedOrEmpty(optionalText(row, u"topic_name"));
            topic.topicId = optionalInteger(row, u"topic_id");
            out << topic;
        }
        return out;
    });
}

// The result keeps the order of surah and Hafs ayah, each place appearing once.
QFuture<QList<QPair<int, int>>> AyahTopicsRepository::getAyahsForTopic(qint64 topicId) const
{
    return readStudy<QList<QPair<int, int>>>(m_handle, [topicId](Transaction& t) {
        QueryOptions options;
        options.columns = {u"surah"_s, u"ayah"_s};
        options.where = u"topic_id = ?"_s;
        options.whereArgs = {topicId};
        options.orderBy = u"surah, ayah"_s;
        QList<QPair<int, int>> out;
        QSet<QPair<int, int>> seen;
        for (const SqlRow& row : t.query(u"topics_by_ayah"_s, options)) {
            const int surah = int(requiredInteger(row, u"surah"));
            const int ayah = int(requiredInteger(row, u"ayah"));
            // Tested before the conversion, so it is Hafs 1:1 that is left out.
            if (surah == 1 && ayah == 1)
                continue;
            // Neighbouring Hafs ayahs can share their first Qalun ayah. If two of them both give
            // 5, the first adds the place and the second is skipped.
            const QPair<int, int> place(surah, firstQalunAyah(surah, ayah));
            if (seen.contains(place))
                continue;
            seen.insert(place);
            out << place;
        }
        return out;
    });
}

WordMeaningsRepository::WordMeaningsRepository(StudyHandle handle)
    : m_handle(std::move(handle))
{
}

QFuture<QList<WordMeaning>> WordMeaningsRepository::getWords(int surah, int ayah) const
{
    return perAyah<QList<WordMeaning>>(m_handle, surah, ayah, [surah](Transaction& t, const QList<int>& hafs) {
        QueryOptions options;
        // The number of placeholders and the ayahs in the arguments both come from hafs and must
        // stay equal.
        options.where = u"surah = ? AND ayah IN ("_s + studyPlaceholders(hafs.size()) + u")"_s;
        options.whereArgs = studyArguments(surah, hafs);
        // The id orders the words within one ayah, which the ayah column alone would leave open.
        options.orderBy = u"ayah, id"_s;
        QList<WordMeaning> out;
        for (const SqlRow& row : t.query(u"meanings"_s, options)) {
            optionalInteger(row, u"ayah");
            WordMeaning meaning;
            meaning.word = cleanedOrEmpty(optionalText(row, u"word_text"));
            meaning.meaning = cleanedOrEmpty(optionalText(row, u"meaning"));
            meaning.bookName = optionalText(row, u"book_name");
            meaning.bookAuthor = optionalText(row, u"book_author");
            out << meaning;
        }
        return out;
    });
}

// Asks only whether the handle yields a database, without looking into the meanings table. No
// database and a failed handle both give false, so callers need not handle an error.
QFuture<bool> WordMeaningsRepository::isAvailable() const
{
    return m_handle()
        .then([](const std::optional<Database>& db) { return db.has_value(); })
        .onFailed([] { return false; });
}

} // namespace sq
