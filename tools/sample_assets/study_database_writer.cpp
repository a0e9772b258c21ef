// The sample study databases: "vererivoru_data.db" (Brotli) with every table the study
// repositories read, and the classic i'rab "irab_full.db" (gzip), both in Hafs numbering.
// Every text is a labelled sample that restates real data; the note pictures the notes name
// are drawn by writeStudyNotePictures from the list this writer keeps.

#include "tools/sample_assets/sample_sqlite.h"
#include "tools/sample_assets/study_sample_text.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/compression/compression.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <algorithm>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {

// A talk clip is a note under 150 characters with a video (the study notes' rule).
constexpr int kTalkLength = 150;

QString place(int surah, int ayah)
{
    return QString::number(surah) + u':' + QString::number(ayah);
}

QString compactJson(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QString videoMedia(int id)
{
    // An address outside every real site: the sample claims no clip of anyone.
    return compactJson({QJsonObject{{u"type"_s, u"youtube"_s},
                                    {u"url"_s, u"https://video.example/embed/sample-%1"_s.arg(id)}}});
}

QString imageMedia(const QString& file)
{
    return compactJson({QJsonObject{{u"type"_s, u"image"_s}, {u"file"_s, file}}});
}

// The sample notes' pictures, named as the notes name them; the writers run one after the
// other on one thread.
QList<StudyNotePicture>& picturesOf(const AssetBuild&)
{
    static QList<StudyNotePicture> pictures;
    return pictures;
}

struct Note
{
    QString text;
    QVariant media; // null: none
};

// The n-th sample note of a table on a Hafs ayah: a talk clip (short, a video), a written
// note with a picture, or a plain written note (the ayah, its translation).
Note sampleNote(const AssetBuild& build, const QString& table, int n, const HafsAyah& at)
{
    const StudySources& sources = StudySources::of(build);
    if (n % 4 == 3) {
        Note talk{sampleText(u"مقطع مرئي عن الآية %1"_s.arg(place(at.surah, at.ayah))), videoMedia(n)};
        Q_ASSERT(talk.text.size() < kTalkLength);
        return talk;
    }
    QString text = sampleText(quotedAyah(sources.text(at.surah, at.ayah)) + u"\n"_s
                              + sources.translation(at.surah, at.ayah));
    // A written note is never taken for a clip, whatever its length.
    if (n % 4 == 1) {
        const QString file = u"%1-%2.webp"_s.arg(table).arg(n);
        picturesOf(build).append({file, at.surah, at.ayah, sources.text(at.surah, at.ayah)});
        return {text, imageMedia(file)};
    }
    return {text, QVariant()};
}

int hafsPage(const AssetBuild& build, int surah, int ayah)
{
    return build.hafsLists.pageOfAyahId(build.hafsLists.ayahIdOf(surah, ayah));
}

// The first ayah of each of the surah's rukus (Hafs numbering), from 1.
QList<int> rukuStarts(const AssetBuild& build, int surah)
{
    QList<int> starts{1};
    for (const int id : build.hafsLists.rukus) {
        const auto [inSurah, ayah] = build.hafsLists.surahAyahOf(id);
        if (inSurah == surah && ayah > 1)
            starts.append(ayah);
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

// A number as the records write it: Arabic-Indic digits in some surahs, Western in others,
// so both reach the reader.
QString recordNumber(int surah, int n)
{
    QString digits = QString::number(n);
    if (surah % 2 == 0) {
        for (QChar& c : digits)
            c = QChar(c.unicode() - u'0' + 0x0660);
    }
    return digits;
}

// The first words of an ayah between the brackets the records use: braces in some surahs,
// ornate brackets in others.
QString quotedOpening(const StudySources& sources, int surah, int ayah, int words)
{
    const QString opening = sources.wordsOf(surah, ayah).mid(0, words).join(u' ');
    return surah % 2 == 0 ? quotedAyah(opening) : u'{' + opening + u'}';
}

// Each record follows the texts' line conventions with real data only: the introduction's
// facts broken over two lines and the surah's opening words quoted; the names; the topics as
// a starred heading over one numbered item per ruku (its opening words and its range, real
// division boundaries) and a see-also line to its first page.
void writeSurahInfo(const AssetBuild& build, SampleSqlite& db)
{
    const StudySources& sources = StudySources::of(build);
    db.exec("CREATE TABLE surah_info (surah INTEGER PRIMARY KEY, revelation_type TEXT, revelation_order INTEGER, "
            "introduction TEXT, names TEXT, purposes TEXT, topics TEXT, virtues TEXT, prophet_guidance TEXT)");
    SampleSqlite::Statement row(db, "INSERT INTO surah_info VALUES (?, ?, ?, ?, ?, NULL, ?, NULL, NULL)");
    for (const QalunSurah& surah : build.text.surahs) {
        // One surah is left without information, for the card's empty state.
        if (surah.number == 103)
            continue;
        const MetaSurah& meta = build.hafsLists.surahs[surah.number - 1];
        const QString type = meta.makki ? u"مكية"_s : u"مدنية"_s;
        const int hafsAyahs = sources.ayahCount(surah.number);
        const QString introduction = sampleText(
            u"سورة %1 %2، عدد آياتها %3 في مصحف حفص\nو%4 في رواية قالون، وترتيبها في النزول %5.\nتبدأ بقوله تعالى: %6."_s
                .arg(surah.transliteration, type)
                .arg(hafsAyahs)
                .arg(surah.ayahs.size())
                .arg(meta.revelationOrder)
                .arg(quotedOpening(sources, surah.number, 1, 6)));
        const QList<int> starts = rukuStarts(build, surah.number);
        QString topics = sampleText(u"أقسام السورة كما تعدّها ركوعاتها في مصحف حفص، وعددها %1.\n* ركوعاتها:"_s
                                        .arg(meta.rukuCount));
        for (qsizetype i = 0; i < starts.size(); ++i) {
            const int from = starts[i];
            const int to = i + 1 < starts.size() ? starts[i + 1] - 1 : hafsAyahs;
            topics += u"\n%1. يبدأ بـ %2 (%3-%4)"_s.arg(i + 1)
                          .arg(quotedOpening(sources, surah.number, from, 3), recordNumber(surah.number, from),
                               recordNumber(surah.number, to));
        }
        topics += u"\nينظر: الصفحة %1 من مصحف حفص."_s.arg(hafsPage(build, surah.number, 1));
        row.insert({surah.number, type, meta.revelationOrder, introduction, sampleText(surah.transliteration), topics});
    }
}

void writeAsbab(const AssetBuild& build, SampleSqlite& db, const QList<HafsAyah>& openings)
{
    const StudySources& sources = StudySources::of(build);
    db.exec("CREATE TABLE asbab_books (book_id INTEGER PRIMARY KEY, title TEXT NOT NULL, author TEXT NOT NULL, "
            "death_year INTEGER, sort INTEGER NOT NULL)");
    db.exec("INSERT INTO asbab_books VALUES (1, 'عيّنة', 'عيّنة', NULL, 1), (2, 'عيّنة ثانية', 'عيّنة', NULL, 2)");
    db.exec("CREATE TABLE asbab_entries (id INTEGER PRIMARY KEY, book_id INTEGER NOT NULL, surah INTEGER NOT NULL, "
            "ayah_from INTEGER NOT NULL, ayah_to INTEGER NOT NULL, text TEXT)");
    SampleSqlite::Statement row(db, "INSERT INTO asbab_entries VALUES (?, ?, ?, ?, ?, ?)");
    int id = 0;
    for (int i = 0; i < openings.size(); i += 2) {
        const HafsAyah at = openings[i];
        // Some passages cover the next ayah too, so ranges overlap ayahs of both narrations.
        const int last = std::min(at.ayah + (i % 4 == 0 ? 1 : 0), sources.ayahCount(at.surah));
        row.insert({++id, 1 + (i / 2) % 2, at.surah, at.ayah, last,
                    sampleText(quotedAyah(sources.text(at.surah, at.ayah)) + u"\n"_s
                               + sources.translation(at.surah, at.ayah))});
    }
}

void writeNoteTable(const AssetBuild& build, SampleSqlite& db, const QString& table, bool withSource,
                    bool withBookName, bool withAuthor, const QList<HafsAyah>& openings, int first, int step)
{
    QString columns = u"id INTEGER PRIMARY KEY, note_text TEXT"_s;
    if (withSource)
        columns += u", source TEXT"_s;
    if (withBookName)
        columns += u", book_name TEXT"_s;
    if (withAuthor)
        columns += u", author TEXT"_s;
    columns += u", media TEXT, ayahs_ref TEXT"_s;
    db.exec(u"CREATE TABLE %1 (%2)"_s.arg(table, columns).toUtf8().constData());
    // The rulings notes' links are "ahkam_by_ayah"; every other table's are "<table>_by_ayah".
    const QString links = table == u"ahkam_notes" ? u"ahkam_by_ayah"_s : table + u"_by_ayah"_s;
    db.exec(u"CREATE TABLE %1 (note_id INTEGER NOT NULL, surah INTEGER NOT NULL, ayah INTEGER NOT NULL)"_s
                .arg(links)
                .toUtf8()
                .constData());
    const int fields = 4 + int(withSource) + int(withBookName) + int(withAuthor);
    QStringList marks;
    for (int k = 0; k < fields; ++k)
        marks << u"?"_s;
    SampleSqlite::Statement note(db, u"INSERT INTO %1 VALUES (%2)"_s.arg(table, marks.join(u", ")).toUtf8().constData());
    SampleSqlite::Statement link(db, u"INSERT INTO %1 VALUES (?, ?, ?)"_s.arg(links).toUtf8().constData());
    int id = 0;
    for (int i = first; i < openings.size(); i += step) {
        const HafsAyah at = openings[i];
        const Note sample = sampleNote(build, table, ++id, at);
        // A pictured note concerns the next ayah too, so the notes' place chips have data.
        const bool pictured = sample.media.toString().contains(u"\"image\""_s);
        const bool twoPlaces = pictured && at.ayah < StudySources::of(build).ayahCount(at.surah);
        const QString ref = twoPlaces ? place(at.surah, at.ayah) + u","_s + place(at.surah, at.ayah + 1) : place(at.surah, at.ayah);
        // initializer lists cannot grow, so the optional columns pick a statement shape.
        if (withSource && withBookName)
            note.insert({id, sample.text, kSampleField, kSampleField, sample.media, ref});
        else if (withSource)
            note.insert({id, sample.text, kSampleField, sample.media, ref});
        else if (withAuthor)
            note.insert({id, sample.text, kSampleField, sample.media, ref});
        else
            note.insert({id, sample.text, sample.media, ref});
        link.insert({id, at.surah, at.ayah});
        if (twoPlaces)
            link.insert({id, at.surah, at.ayah + 1});
    }
}

void writeMutashabihatNotes(const AssetBuild& build, SampleSqlite& db)
{
    const StudySources& sources = StudySources::of(build);
    db.exec("CREATE TABLE mutashabihat_notes (id INTEGER PRIMARY KEY, note_text TEXT, media TEXT, ayahs_ref TEXT)");
    db.exec("CREATE TABLE mutashabihat_by_ayah (note_id INTEGER NOT NULL, surah INTEGER NOT NULL, ayah INTEGER NOT NULL)");
    SampleSqlite::Statement note(db, "INSERT INTO mutashabihat_notes VALUES (?, ?, ?, ?)");
    SampleSqlite::Statement link(db, "INSERT INTO mutashabihat_by_ayah VALUES (?, ?, ?)");
    QList<HafsAyah> ayahs;
    QList<QStringList> words;
    sources.everyAyah(ayahs, words);
    int id = 0;
    for (const SharedRun& run : sharedRuns(words, 4, 6)) {
        QStringList refs;
        for (const auto& [index, word] : run.places)
            refs << place(ayahs[index].surah, ayahs[index].ayah);
        ++id;
        QVariant media;
        if (id % 10 == 0) {
            const HafsAyah first = ayahs[run.places.first().first];
            const QString file = u"mutashabihat-%1.webp"_s.arg(id);
            picturesOf(build).append({file, first.surah, first.ayah, run.words.join(u' ')});
            media = imageMedia(file);
        }
        note.insert({id, sampleText(u"تشترك المواضع %1 في قوله %2."_s.arg(refs.join(u"، "), quotedAyah(run.words.join(u' ')))),
                     media, refs.join(u',')});
        for (const auto& [index, word] : run.places)
            link.insert({id, ayahs[index].surah, ayahs[index].ayah});
        if (id >= 400)
            break;
    }
}

void writeFatwas(const AssetBuild& build, SampleSqlite& db, const QList<HafsAyah>& openings)
{
    const StudySources& sources = StudySources::of(build);
    db.exec("CREATE TABLE fatwas (id INTEGER PRIMARY KEY, title TEXT, question TEXT, answer TEXT, mufti TEXT, "
            "source_url TEXT, ayahs_ref TEXT)");
    db.exec("CREATE TABLE fatwas_by_ayah (fatwa_id INTEGER NOT NULL, surah INTEGER NOT NULL, ayah INTEGER NOT NULL)");
    SampleSqlite::Statement fatwa(db, "INSERT INTO fatwas VALUES (?, ?, ?, ?, ?, ?, ?)");
    SampleSqlite::Statement link(db, "INSERT INTO fatwas_by_ayah VALUES (?, ?, ?)");
    int id = 0;
    for (int i = 1; i < openings.size(); i += 4) {
        const HafsAyah at = openings[i];
        ++id;
        // The links name a host of the reserved example domain, outside the table of
        // known sites, so no sample is credited to a real one.
        const QVariant url = id % 3 == 0 ? QVariant() : QVariant(u"https://fatwa.example/sample/%1"_s.arg(id));
        const QVariant mufti = id % 5 == 0 ? QVariant() : QVariant(kSampleField);
        fatwa.insert({id, sampleText(u"سؤال عن الآية %1"_s.arg(place(at.surah, at.ayah))),
                      sampleText(u"ما ترجمة الآية %1 إلى الإنجليزية؟"_s.arg(place(at.surah, at.ayah))),
                      sources.translation(at.surah, at.ayah), mufti, url, place(at.surah, at.ayah)});
        link.insert({id, at.surah, at.ayah});
    }
}

void writeNasekh(const AssetBuild& build, SampleSqlite& db, const QList<HafsAyah>& openings)
{
    const StudySources& sources = StudySources::of(build);
    db.exec("CREATE TABLE nasekh (surah INTEGER NOT NULL, ayah INTEGER NOT NULL, book_id INTEGER NOT NULL, "
            "passage TEXT, book_name TEXT NOT NULL, author TEXT NOT NULL, death_year INTEGER, part TEXT, page INTEGER)");
    SampleSqlite::Statement row(db, "INSERT INTO nasekh VALUES (?, ?, 1, ?, ?, ?, NULL, NULL, ?)");
    for (int i = 3; i < openings.size(); i += 8) {
        const HafsAyah at = openings[i];
        row.insert({at.surah, at.ayah, sampleText(quotedAyah(sources.text(at.surah, at.ayah))), kSampleField,
                    kSampleField, hafsPage(build, at.surah, at.ayah)});
    }
}

void writeQuestions(const AssetBuild& build, SampleSqlite& db)
{
    const StudySources& sources = StudySources::of(build);
    db.exec("CREATE TABLE qa_sets (id INTEGER PRIMARY KEY, title TEXT NOT NULL, description TEXT, count INTEGER NOT NULL, "
            "sort INTEGER NOT NULL)");
    db.exec("CREATE TABLE qa (id INTEGER PRIMARY KEY, set_id INTEGER NOT NULL, question TEXT, answer TEXT, options TEXT, "
            "correct INTEGER, explanation TEXT)");
    db.exec("CREATE TABLE qa_by_ayah (qa_id INTEGER NOT NULL, surah INTEGER NOT NULL, ayah INTEGER NOT NULL)");
    SampleSqlite::Statement set(db, "INSERT INTO qa_sets VALUES (?, ?, ?, 114, ?)");
    set.insert({1, sampleTitle(u"عدد الآيات"_s), sampleText(u"عدد آيات كل سورة في مصحف حفص."_s), 1});
    set.insert({2, sampleTitle(u"ترتيب النزول"_s), QVariant(), 2});
    SampleSqlite::Statement question(db, "INSERT INTO qa VALUES (?, ?, ?, ?, ?, ?, ?)");
    SampleSqlite::Statement link(db, "INSERT INTO qa_by_ayah VALUES (?, ?, 1)");
    int id = 0;
    for (const QalunSurah& surah : build.text.surahs) {
        const int count = sources.ayahCount(surah.number);
        const int order = build.hafsLists.surahs[surah.number - 1].revelationOrder;
        // The right answer's place among the choices moves from surah to surah.
        const int correct = surah.number % 3;
        for (int kind = 0; kind < 2; ++kind) {
            const int right = kind == 0 ? count : order;
            QJsonArray options;
            for (int k = 0; k < 3; ++k) {
                const int value = right + (k - correct) * (kind == 0 ? 1 : 2);
                // Some choices are stored as numbers, as the format allows.
                if (surah.number % 2 == 0)
                    options.append(value);
                else
                    options.append(QString::number(value));
            }
            const QString text = kind == 0 ? u"كم عدد آيات سورة %1 في مصحف حفص؟"_s.arg(surah.transliteration)
                                           : u"ما ترتيب نزول سورة %1؟"_s.arg(surah.transliteration);
            question.insert({++id, kind + 1, sampleText(text), QString::number(right), compactJson(options), correct,
                             kind == 0 ? QVariant(sampleText(u"من جدول السور."_s)) : QVariant()});
            link.insert({id, surah.number});
        }
    }
}

void writeTopics(const AssetBuild& build, SampleSqlite& db)
{
    db.exec("CREATE TABLE topics_by_ayah (surah INTEGER NOT NULL, ayah INTEGER NOT NULL, topic_id INTEGER, "
            "topic_name TEXT, parent_id INTEGER)");
    SampleSqlite::Statement row(db, "INSERT INTO topics_by_ayah VALUES (?, ?, ?, ?, ?)");
    // A topic per hizb: each Hafs ayah under the hizb of the first edition ayah that holds it.
    QSet<std::pair<int, int>> seen;
    for (const QalunSurah& surah : build.text.surahs) {
        for (const QalunAyah& ayah : surah.ayahs) {
            const Thumun& thumun = build.divisions.thumunOf(surah.number, ayah.ayah);
            for (int hafs : tafsirAyahNumbersForQalun(surah.number, ayah.ayah)) {
                if (!seen.contains({surah.number, hafs})) {
                    seen.insert({surah.number, hafs});
                    row.insert({surah.number, hafs, thumun.hizb(), sampleText(u"الحزب %1"_s.arg(thumun.hizb())),
                                thumun.juz()});
                }
            }
        }
    }
}

void writeMeanings(const AssetBuild& build, SampleSqlite& db)
{
    const StudySources& sources = StudySources::of(build);
    db.exec("CREATE TABLE meanings (id INTEGER PRIMARY KEY, surah INTEGER NOT NULL, ayah INTEGER, word_text TEXT, "
            "meaning TEXT, book_name TEXT, book_author TEXT)");
    SampleSqlite::Statement row(db, "INSERT INTO meanings VALUES (?, ?, ?, ?, ?, ?, ?)");
    int id = 0;
    for (int s = 1; s <= 114; ++s) {
        for (int a = 1; a <= sources.ayahCount(s); ++a) {
            const QStringList spoken = sources.transliteratedWords(s, a);
            const QStringList& words = sources.wordsOf(s, a);
            for (int w = 0; w < spoken.size(); ++w)
                row.insert({++id, s, a, words[w], sampleText(spoken[w]), kSampleField, kSampleField});
        }
    }
}

void writeSarf(const AssetBuild& build, SampleSqlite& db)
{
    const StudySources& sources = StudySources::of(build);
    db.exec("CREATE TABLE sarf (id INTEGER PRIMARY KEY, surah INTEGER NOT NULL, ayah INTEGER NOT NULL, "
            "book_id INTEGER NOT NULL, content TEXT, book_name TEXT, book_author TEXT, page INTEGER)");
    SampleSqlite::Statement row(db, "INSERT INTO sarf VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    // One content per Hafs ruku and book, stored for each of its ayahs, so an entry is shared
    // by the ruku's ayahs; the second book's rukus are taken two at a time.
    const QList<int>& rukus = build.hafsLists.rukus;
    int id = 0;
    for (int book = 1; book <= 2; ++book) {
        for (int r = 0; r < rukus.size(); r += book) {
            const auto [surah, from] = build.hafsLists.surahAyahOf(rukus[r]);
            const int next = r + book < rukus.size() ? rukus[r + book] : build.hafsLists.ayahIdOf(114, 6) + 1;
            const int count = sources.ayahCount(surah);
            const int to = std::min(count, from + (next - rukus[r]) - 1);
            const QString content = book == 1
                                        ? sampleText(u"الركوع %1 من سورة %2، الآيات %3 إلى %4 في مصحف حفص."_s
                                                         .arg(r + 1)
                                                         .arg(surah)
                                                         .arg(from)
                                                         .arg(to))
                                        : sampleText(u"من الآية %1 إلى الآية %2 من سورة %3."_s.arg(from).arg(to).arg(surah));
            for (int a = from; a <= to; ++a)
                row.insert({++id, surah, a, book, content, book == 1 ? kSampleField : kSampleSecondField, kSampleField,
                            hafsPage(build, surah, from)});
        }
    }
}

QByteArray irabDatabase(const AssetBuild& build)
{
    const StudySources& sources = StudySources::of(build);
    SampleSqlite db(u"irab_full.db"_s);
    db.exec("CREATE TABLE irab (surah INTEGER NOT NULL, ayah INTEGER NOT NULL, text TEXT)");
    SampleSqlite::Statement row(db, "INSERT INTO irab VALUES (?, ?, ?)");
    for (int s = 1; s <= 114; ++s) {
        QHash<QString, int> firstOf;
        for (int a = 1; a <= sources.ayahCount(s); ++a) {
            const QString text = sources.text(s, a);
            // A repeated ayah sends the reader to its first occurrence in the surah.
            if (const auto twin = firstOf.constFind(text); twin != firstOf.cend()) {
                row.insert({s, a, sampleText(u"يراجع إعراب الآية «%1»"_s.arg(*twin))});
                continue;
            }
            firstOf.insert(text, a);
            row.insert({s, a, sampleText(u"كلمات الآية: "_s + sources.wordsOf(s, a).join(u"، "))});
        }
    }
    db.exec("CREATE INDEX irab_by_ayah ON irab (surah, ayah)");
    return db.finish();
}

} // namespace

const QList<StudyNotePicture>& studyNotePictures(const AssetBuild& build)
{
    return picturesOf(build);
}

void writeStudyDatabases(AssetBuild& build, const OutputFolder& out)
{
    picturesOf(build).clear();
    const QList<HafsAyah> openings = thumunOpeningsInHafs(build);
    SampleSqlite db(u"vererivoru_data.db"_s);
    writeSurahInfo(build, db);
    writeAsbab(build, db, openings);
    writeMutashabihatNotes(build, db);
    writeNoteTable(build, db, u"ahkam_notes"_s, false, false, true, openings, 0, 3);
    writeFatwas(build, db, openings);
    writeNasekh(build, db, openings);
    writeQuestions(build, db);
    writeNoteTable(build, db, u"waqafat"_s, true, true, false, openings, 1, 3);
    writeNoteTable(build, db, u"topic_notes"_s, true, false, false, openings, 2, 6);
    // The rhetoric notes fall on every other reflections ayah, so some ayahs have both.
    writeNoteTable(build, db, u"balagha"_s, true, true, false, openings, 4, 6);
    writeTopics(build, db);
    writeMeanings(build, db);
    writeSarf(build, db);
    for (const char* sql : {"CREATE INDEX asbab_by_surah ON asbab_entries (surah, ayah_from)",
                            "CREATE INDEX mutashabihat_links ON mutashabihat_by_ayah (surah, ayah)",
                            "CREATE INDEX ahkam_links ON ahkam_by_ayah (surah, ayah)",
                            "CREATE INDEX fatwa_links ON fatwas_by_ayah (surah, ayah)",
                            "CREATE INDEX nasekh_by_ayah ON nasekh (surah, ayah)",
                            "CREATE INDEX qa_links ON qa_by_ayah (surah, ayah)",
                            "CREATE INDEX waqafat_links ON waqafat_by_ayah (surah, ayah)",
                            "CREATE INDEX topic_note_links ON topic_notes_by_ayah (surah, ayah)",
                            "CREATE INDEX balagha_links ON balagha_by_ayah (surah, ayah)",
                            "CREATE INDEX topics_by_place ON topics_by_ayah (surah, ayah)",
                            "CREATE INDEX topics_by_id ON topics_by_ayah (topic_id)",
                            "CREATE INDEX meanings_by_ayah ON meanings (surah, ayah)",
                            "CREATE INDEX sarf_by_ayah ON sarf (surah, ayah)",
                            "CREATE INDEX sarf_by_content ON sarf (surah, book_id, content)"})
        db.exec(sql);
    out.write(QString::fromLatin1(kStudyDatabaseKey) + u".br"_s, brotliCompress(db.finish(), kStudyBrotliQuality));
    out.write(QString::fromLatin1(kIrabDatabaseKey) + u".gz"_s, gzip(irabDatabase(build)));
}

} // namespace sq::sample_assets
