// The packaged study assets beside the databases: the built-in English translation (real,
// from quran-json), the marker that the study data is the sample, and the JSON assets of the
// study content, the reasons of revelation, the similar ayahs and the graded glossary. The
// study content assets (quiz, readings, extras, tanzilat, gharib) use the edition's numbering
// and its printed words; the others Hafs numbers. Every derived text is a labelled sample.

#include "tools/sample_assets/study_sample_text.h"

#include "core/ayah_numbering/ayah_numbering.h"
#include "core/compression/compression.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <algorithm>
#include <memory>
#include <mutex>
#include <tuple>

namespace sq::sample_assets {

using namespace Qt::StringLiterals;

namespace {


QByteArray json(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

QString key(int surah, int ayah)
{
    return QString::number(surah) + u':' + QString::number(ayah);
}

// The transliteration of an edition word, through the Hafs word it comes from; empty when
// the Hafs ayah's transliteration does not split word for word.
QString spokenWord(const StudySources& sources, int surah, const QalunWord& word)
{
    return sources.transliteratedWords(surah, word.hafsAyah).value(word.hafsWord - 1);
}

QByteArray translation(const AssetBuild& build)
{
    const StudySources& sources = StudySources::of(build);
    QJsonArray ayahs;
    for (int s = 1; s <= 114; ++s) {
        for (int a = 1; a <= sources.ayahCount(s); ++a)
            ayahs.append(QJsonObject{{u"s"_s, s}, {u"a"_s, a}, {u"t"_s, sources.translation(s, a)}});
    }
    const QJsonObject meta{{u"name"_s, u"Saheeh International"_s},
                           {u"author"_s, u"Umm Muhammad"_s},
                           {u"lang"_s, u"en"_s},
                           {u"source"_s, u"tanzil.net, through quran-json 3.1.2"_s}};
    return json(QJsonObject{{u"meta"_s, meta}, {u"ayahs"_s, ayahs}});
}

QByteArray wordQuiz(const AssetBuild& build)
{
    const StudySources& sources = StudySources::of(build);
    // The spoken form of each thumun's first word; a question asks one and offers two others.
    struct Word
    {
        int surah, ayah, word, count;
        QString text, spoken;
    };
    QList<Word> words;
    for (const Thumun& thumun : build.divisions.thumuns) {
        const QalunAyah& ayah = build.text.ayah(thumun.surah, thumun.ayah);
        const QString first = spokenWord(sources, thumun.surah, ayah.words[0]);
        if (first.isEmpty())
            continue;
        // Some questions ask a pair of words.
        if (thumun.id % 5 == 0 && ayah.words.size() > 1) {
            const QString second = spokenWord(sources, thumun.surah, ayah.words[1]);
            if (!second.isEmpty()) {
                words.append({thumun.surah, thumun.ayah, 1, 2, ayah.words[0].text + u' ' + ayah.words[1].text,
                              first + u' ' + second});
                continue;
            }
        }
        words.append({thumun.surah, thumun.ayah, 1, 1, ayah.words[0].text, first});
    }
    QJsonArray rows;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        const QString wrong1 = words[(i + 1) % words.size()].spoken;
        const QString wrong2 = words[(i + 2) % words.size()].spoken;
        rows.append(QJsonArray{w.surah, 0, w.ayah, w.word, w.count, w.text, sampleText(w.spoken), sampleText(wrong1),
                               sampleText(wrong2)});
    }
    return gzip(json(QJsonObject{{u"q"_s, rows}}));
}

// The memorisation groups: runs of 5 or more printed words that 2 to 10 ayahs of the edition
// share, at most 400, with the (surah, ayah) of every ayah index. Found once per build.
struct MemorisationRuns
{
    QList<std::pair<int, int>> places;
    QList<SharedRun> runs;
};

const MemorisationRuns& memorisationRuns(const AssetBuild& build)
{
    static std::mutex mutex;
    static std::unique_ptr<MemorisationRuns> made;
    std::lock_guard lock(mutex);
    if (!made) {
        made = std::make_unique<MemorisationRuns>();
        QList<QStringList> ayahs;
        for (const QalunSurah& surah : build.text.surahs) {
            for (const QalunAyah& ayah : surah.ayahs) {
                QStringList words;
                for (const QalunWord& w : ayah.words)
                    words << w.text;
                made->places.append({surah.number, ayah.ayah});
                ayahs.append(words);
            }
        }
        made->runs = sharedRuns(ayahs, 5, 10).mid(0, 400);
    }
    return *made;
}

// The first marked word of every group: its first place's first word, (surah, ayah, word).
QList<std::tuple<int, int, int>> firstMarkedWords(const AssetBuild& build)
{
    const MemorisationRuns& runs = memorisationRuns(build);
    QList<std::tuple<int, int, int>> words;
    for (const SharedRun& run : runs.runs) {
        const auto [index, first] = run.places.first();
        const auto [surah, ayah] = runs.places[index];
        words.append({surah, ayah, first + 1});
    }
    return words;
}

// A note group of one row (braces around one array would copy it, not nest it).
QJsonArray noteGroup(const QJsonArray& row)
{
    QJsonArray group;
    group.append(row);
    return group;
}

QByteArray wordReadings(const AssetBuild& build)
{
    // Rows that claim nothing: no tier, no statement, and as the one reading the word as the
    // Hafs text spells it, flagged as Hafs's.
    QJsonObject ayahs;
    QJsonArray notes;
    const QString who = sampleText(u"رسم مصحف حفص"_s);
    // Each thumun's first word (every other one with the next word too), and the first marked
    // word of every memorisation group.
    QList<std::tuple<int, int, int, bool>> words;
    for (const Thumun& thumun : build.divisions.thumuns)
        words.append({thumun.surah, thumun.ayah, 1, thumun.id % 2 == 0});
    for (const auto& [surah, ayah, word] : firstMarkedWords(build))
        words.append({surah, ayah, word, false});
    QSet<QString> done;
    for (const auto& [surah, ayahNumber, word, withPair] : words) {
        const QalunAyah& ayah = build.text.ayah(surah, ayahNumber);
        const QString at = key(surah, ayahNumber) + u':' + QString::number(word);
        if (done.contains(at))
            continue;
        done.insert(at);
        const int wordNotes = int(notes.size());
        notes.append(noteGroup(QJsonArray{ayah.words[word - 1].text, 2, who}));
        int pairNotes = -1;
        if (withPair && word < ayah.words.size()) {
            pairNotes = int(notes.size());
            notes.append(noteGroup(QJsonArray{ayah.words[word - 1].text + u' ' + ayah.words[word].text, 2, who}));
        }
        QJsonArray rows = ayahs.value(key(surah, ayahNumber)).toArray();
        rows.append(QJsonArray{word, 0, 0, 0, wordNotes, pairNotes, -1, 0, QJsonArray()});
        ayahs.insert(key(surah, ayahNumber), rows);
    }
    return gzip(json(QJsonObject{{u"ayahs"_s, ayahs},
                                 {u"rules"_s, QJsonArray()},
                                 {u"texts"_s, QJsonArray()},
                                 {u"why"_s, QJsonArray()},
                                 {u"raw"_s, QJsonArray{kSampleField}},
                                 {u"notes"_s, notes}}));
}

// Our (surah, ayah) for an ayah id of the metadata package's Qalun lists, kept inside the surah.
std::pair<int, int> ourQalunAyah(const AssetBuild& build, int ayahId)
{
    const auto [surah, ayah] = build.qalunLists.surahAyahOf(ayahId);
    if (surah == 0)
        return {0, 0};
    return {surah, std::min(ayah, int(build.text.surahs[surah - 1].ayahs.size()))};
}

QByteArray mukhtasarExtras(const AssetBuild& build)
{
    QJsonObject aims;
    for (const QalunSurah& surah : build.text.surahs)
        aims.insert(QString::number(surah.number),
                    sampleText(u"سورة %1 %2، وآياتها %3 في رواية قالون."_s.arg(surah.transliteration)
                                   .arg(surah.makki ? u"مكية"_s : u"مدنية"_s)
                                   .arg(surah.ayahs.size())));
    // The thematic passages are the narration's rukus.
    QJsonArray topics;
    const QList<int>& rukus = build.qalunLists.rukus;
    for (qsizetype r = 0; r < rukus.size(); ++r) {
        const auto [surah, from] = ourQalunAyah(build, rukus[r]);
        if (surah == 0)
            continue;
        const int count = int(build.text.surahs[surah - 1].ayahs.size());
        int to = count;
        if (r + 1 < rukus.size()) {
            const auto [nextSurah, nextFrom] = ourQalunAyah(build, rukus[r + 1]);
            if (nextSurah == surah)
                to = nextFrom - 1;
        }
        if (to >= from)
            topics.append(QJsonArray{surah, from, to});
    }
    QJsonArray benefits;
    for (const Thumun& thumun : build.divisions.thumuns) {
        if (thumun.id % 2 != 1)
            continue;
        const QalunAyah& ayah = build.text.ayah(thumun.surah, thumun.ayah);
        QStringList words;
        for (const QalunWord& w : ayah.words)
            words << w.text;
        // Every third benefit also covers the next ayah, so ranges overlap.
        const int count = int(build.text.surahs[thumun.surah - 1].ayahs.size());
        const int to = thumun.id % 3 == 0 ? std::min(count, thumun.ayah + 1) : thumun.ayah;
        benefits.append(QJsonArray{thumun.surah, thumun.ayah, to,
                                   QJsonArray{sampleText(quotedAyah(words.join(u' '))),
                                              sampleText(u"الآية %1 أول الثمن %2."_s.arg(thumun.ayah).arg(thumun.id))}});
    }
    return gzip(json(QJsonObject{{u"aims"_s, aims}, {u"topics"_s, topics}, {u"benefits"_s, benefits}}));
}

QByteArray tanzilat(const AssetBuild& build)
{
    const MemorisationRuns& memorisation = memorisationRuns(build);
    const QList<std::pair<int, int>>& places = memorisation.places;
    QJsonArray groups;
    int id = 0;
    for (const SharedRun& run : memorisation.runs) {
        QJsonArray placeRows;
        for (const auto& [index, first] : run.places) {
            const auto [surah, ayah] = places[index];
            QJsonArray marked;
            for (int k = 0; k < run.words.size(); ++k) {
                marked.append(ayah);
                marked.append(first + 1 + k);
            }
            placeRows.append(QJsonArray{0, surah, ayah, first + 1, ayah, first + int(run.words.size()), marked});
        }
        QJsonObject group{{u"id"_s, ++id}, {u"n"_s, int(run.places.size())}, {u"p"_s, placeRows}};
        if (id % 2 == 1)
            group.insert(u"b"_s, sampleText(u"تتكرر هذه الكلمات في %1 مواضع."_s.arg(run.places.size())));
        groups.append(group);
    }
    return gzip(json(QJsonObject{{u"groups"_s, groups}}));
}

QByteArray gharib(const AssetBuild& build)
{
    const StudySources& sources = StudySources::of(build);
    QJsonObject ayahs;
    for (const Thumun& thumun : build.divisions.thumuns) {
        const QalunAyah& ayah = build.text.ayah(thumun.surah, thumun.ayah);
        QJsonArray rows;
        const QString first = spokenWord(sources, thumun.surah, ayah.words[0]);
        if (!first.isEmpty())
            rows.append(QJsonArray{1, 1, 0, sampleText(first)});
        if (ayah.words.size() > 1) {
            const QString second = spokenWord(sources, thumun.surah, ayah.words[1]);
            if (!first.isEmpty() && !second.isEmpty())
                rows.append(QJsonArray{1, 2, 1, sampleText(first + u' ' + second)});
        }
        if (!rows.isEmpty())
            ayahs.insert(key(thumun.surah, thumun.ayah), rows);
    }
    // The first marked word of every memorisation group has a meaning too.
    for (const auto& [surah, ayahNumber, word] : firstMarkedWords(build)) {
        const QalunAyah& ayah = build.text.ayah(surah, ayahNumber);
        const QString spoken = spokenWord(sources, surah, ayah.words[word - 1]);
        if (spoken.isEmpty())
            continue;
        QJsonArray rows = ayahs.value(key(surah, ayahNumber)).toArray();
        const QJsonArray row{word, 1, 0, sampleText(spoken)};
        if (!rows.contains(row))
            rows.append(row);
        ayahs.insert(key(surah, ayahNumber), rows);
    }
    return gzip(json(QJsonObject{{u"books"_s, QJsonArray{kSampleField, kSampleSecondField}}, {u"ayahs"_s, ayahs}}));
}

QByteArray asbab(const AssetBuild& build)
{
    const StudySources& sources = StudySources::of(build);
    QJsonArray entries;
    const QList<HafsAyah> openings = thumunOpeningsInHafs(build);
    for (qsizetype i = 1; i < openings.size(); i += 3) {
        const HafsAyah at = openings[i];
        QJsonArray hafs{at.ayah};
        if (i % 2 == 0 && at.ayah < sources.ayahCount(at.surah))
            hafs.append(at.ayah + 1);
        entries.append(QJsonObject{{u"s"_s, at.surah},
                                   {u"a"_s, hafs},
                                   {u"text"_s, sampleText(quotedAyah(sources.text(at.surah, at.ayah)) + u"\n"_s
                                                          + sources.translation(at.surah, at.ayah))}});
    }
    return json(QJsonObject{{u"meta"_s, QJsonObject{{u"source"_s, kSampleField}}}, {u"entries"_s, entries}});
}

QByteArray mutashabihat(const AssetBuild& build)
{
    const StudySources& sources = StudySources::of(build);
    QList<HafsAyah> ayahs;
    QList<QStringList> words;
    sources.everyAyah(ayahs, words);
    QMap<int, QList<int>> similar; // ayah index to its similar ayahs, in first-met order
    for (const SharedRun& run : sharedRuns(words, 4, 6)) {
        for (const auto& [index, first] : run.places) {
            QList<int>& list = similar[index];
            for (const auto& [other, otherFirst] : run.places) {
                if (other != index && !list.contains(other) && list.size() < 8)
                    list.append(other);
            }
        }
    }
    QJsonObject out;
    for (auto it = similar.cbegin(); it != similar.cend(); ++it) {
        QJsonArray list;
        for (int other : it.value())
            list.append(QJsonObject{{u"s"_s, ayahs[other].surah}, {u"a"_s, ayahs[other].ayah}});
        out.insert(key(ayahs[it.key()].surah, ayahs[it.key()].ayah), list);
    }
    return json(out);
}

QByteArray nuzha(const AssetBuild& build)
{
    const StudySources& sources = StudySources::of(build);
    QJsonObject ayahs;
    const QList<HafsAyah> openings = thumunOpeningsInHafs(build);
    for (qsizetype i = 0; i < openings.size(); ++i) {
        const HafsAyah at = openings[i];
        const QStringList spoken = sources.transliteratedWords(at.surah, at.ayah);
        const QStringList& words = sources.wordsOf(at.surah, at.ayah);
        if (spoken.isEmpty())
            continue;
        const int w = words.size() > 1 && i % 2 == 1 ? 1 : 0;
        QJsonArray rows = ayahs.value(key(at.surah, at.ayah)).toArray();
        // The level's book opens at the surah's sample article.
        rows.append(QJsonArray{1 + int(i % 4), 0, words[w], words[w], sampleText(spoken[w]), QString(), at.surah});
        ayahs.insert(key(at.surah, at.ayah), rows);
    }
    return brotliCompress(json(QJsonObject{{u"ayahs"_s, ayahs}}), kStudyBrotliQuality);
}

} // namespace

void writeStudyAssets(AssetBuild& build, const OutputFolder& out)
{
    out.write(QString::fromLatin1(kTranslationKey), translation(build));
    out.write(QString::fromLatin1(kStudySampleMarkerKey),
              json(QJsonObject{{u"sample"_s, true}, {u"label"_s, kSampleField}}));
    out.write(u"assets/data/word_quiz.json.gz"_s, wordQuiz(build));
    out.write(u"assets/data/word_readings.json.gz"_s, wordReadings(build));
    out.write(u"assets/data/mukhtasar_extras.json.gz"_s, mukhtasarExtras(build));
    out.write(u"assets/data/tanzilat.json.gz"_s, tanzilat(build));
    out.write(u"assets/data/gharib_words.json.gz"_s, gharib(build));
    out.write(u"assets/data/quran_asbab_al_nuzool.json"_s, asbab(build));
    out.write(u"assets/data/mutashabihat.json"_s, mutashabihat(build));
    out.write(u"assets/data/nuzha_ghilman.json.br"_s, nuzha(build));
}

} // namespace sq::sample_assets
