/*
 * Loads the real ayah texts once and derives from them what the sample study writers need:
 * labelled strings, word lists, thumun openings and phrases that ayahs share. StudySources::of
 * checks the three sources against each other before it hands them out, so the accessors can index
 * them with the same surah and ayah. The lists that everyAyah fills fit sharedRuns, whose places
 * are indexes into the list it is given.
 */
#include "tools/sample_assets/study_sample_text.h"

#include "core/ayah_numbering/ayah_numbering.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QSet>

#include <memory>
#include <mutex>
#include <stdexcept>

namespace sq::sample_assets {

QString sampleText(const QString& body)
{
    return kSampleLabel + body;
}

QString sampleTitle(const QString& title)
{
    return title + QStringLiteral(" (عيّنة)");
}

QString quotedAyah(const QString& text)
{
    return QStringLiteral("﴿") + text + QStringLiteral("﴾");
}

namespace {

// A verse without the field gives an empty string instead of being dropped, so later ayahs keep
// their index.
QList<QStringList> versesField(const QString& path, const char* field)
{
    const QJsonDocument doc = QJsonDocument::fromJson(readSourceFile(path));
    if (!doc.isArray() || doc.array().size() != 114)
        throw std::runtime_error("unexpected surah list in " + path.toStdString());
    QList<QStringList> out;
    for (const QJsonValue& surah : doc.array()) {
        QStringList texts;
        for (const QJsonValue& verse : surah.toObject().value(QLatin1String("verses")).toArray())
            texts << verse.toObject().value(QLatin1String(field)).toString();
        out << texts;
    }
    return out;
}

} // namespace

// The first successful call fills a cache for the whole process; later calls return it whatever
// build they pass. The lock keeps two threads from loading at once. If loading throws, nothing is
// stored and the next call tries again.
const StudySources& StudySources::of(const AssetBuild& build)
{
    static std::mutex mutex;
    static std::unique_ptr<StudySources> sources;
    std::lock_guard lock(mutex);
    if (!sources) {
        auto made = std::make_unique<StudySources>();
        for (const HafsSurah& surah : build.hafs) {
            QList<QStringList> ayahs;
            for (const QString& text : surah.ayahs)
                ayahs << sourceWords(text);
            made->words << ayahs;
        }
        made->english = versesField(build.sources.quranJsonTranslation(QStringLiteral("en")), "translation");
        made->transliteration = versesField(build.sources.quranJsonTransliteration(), "transliteration");
        for (int s = 0; s < 114; ++s) {
            // The accessors index all three lists alike, so a differing ayah count would pair an
            // ayah with another's translation.
            if (made->english[s].size() != made->words[s].size() || made->transliteration[s].size() != made->words[s].size())
                throw std::runtime_error("the translation files do not follow the text");
        }
        sources = std::move(made);
    }
    return *sources;
}

// Appends to both lists in step without clearing them, so they must arrive equally long for an
// index to mean the same ayah in both.
void StudySources::everyAyah(QList<HafsAyah>& ayahs, QList<QStringList>& ayahWords) const
{
    for (int s = 1; s <= 114; ++s) {
        for (int a = 1; a <= ayahCount(s); ++a) {
            ayahs.append({s, a});
            ayahWords.append(wordsOf(s, a));
        }
    }
}

QStringList StudySources::transliteratedWords(int surah, int ayah) const
{
    const QStringList spoken = transliteration[surah - 1][ayah - 1].split(u' ', Qt::SkipEmptyParts);
    return spoken.size() == wordsOf(surah, ayah).size() ? spoken : QStringList();
}

QList<HafsAyah> thumunOpeningsInHafs(const AssetBuild& build)
{
    QList<HafsAyah> out;
    // When the conversion gives no number, the thumun's own ayah number is kept.
    for (const Thumun& thumun : build.divisions.thumuns)
        out.append({thumun.surah, wordAyahNumbersForQalun(thumun.surah, thumun.ayah).value(0, thumun.ayah)});
    return out;
}

QList<SharedRun> sharedRuns(const QList<QStringList>& ayahs, int minimum, int mostPlaces)
{
    // Every window of `minimum` words, by its text: the (ayah, word) places it starts at.
    QHash<QString, QList<std::pair<int, int>>> windows;
    // QHash has no stable iteration order; this list keeps the windows in order of first
    // appearance.
    QStringList order;
    for (int a = 0; a < ayahs.size(); ++a) {
        const QStringList& words = ayahs[a];
        for (int w = 0; w + minimum <= words.size(); ++w) {
            const QString key = words.mid(w, minimum).join(u' ');
            auto& places = windows[key];
            if (places.isEmpty())
                order << key;
            // A phrase repeated within one ayah counts once, at its first position.
            if (places.isEmpty() || places.last().first != a)
                places.append({a, w});
        }
    }
    QSet<std::pair<int, int>> used;
    QList<SharedRun> runs;
    for (const QString& key : order) {
        const QList<std::pair<int, int>>& places = windows[key];
        // With minimum 3, "a b c d" and "x a b c d" share the windows "a b c" and "b c d". The
        // first grows to four words and marks them used, so the second is skipped here.
        if (places.size() < 2 || places.size() > mostPlaces || used.contains(places.first()))
            continue;
        // Extend while every place has the same next word.
        int length = minimum;
        for (;;) {
            const auto [a0, w0] = places.first();
            if (w0 + length >= ayahs[a0].size())
                break;
            const QString next = ayahs[a0][w0 + length];
            bool same = true;
            for (const auto& [a, w] : places)
                same = same && w + length < ayahs[a].size() && ayahs[a][w + length] == next;
            if (!same)
                break;
            ++length;
        }
        SharedRun run;
        run.words = ayahs[places.first().first].mid(places.first().second, length);
        run.places = places;
        for (const auto& [a, w] : places) {
            for (int k = 0; k < length; ++k)
                used.insert({a, w + k});
        }
        runs << run;
    }
    return runs;
}

} // namespace sq::sample_assets
