/*
 * Locates the source files of the sample build and parses them into lists of surahs, pages and
 * other divisions. SourcePaths holds the base paths and derives the package file names from them;
 * the two readers take such a path, load it through readSourceFile and throw std::runtime_error
 * when the content does not have the expected shape. readRiwayaLists scans TypeScript source as
 * text instead of running it, so it depends on how that source is laid out. The lookups of
 * RiwayaLists then convert between cumulative ayah ids, (surah, ayah) pairs and pages, relying on
 * the reader having trimmed or kept the end entries of each list.
 */
#include "tools/sample_assets/sources.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <stdexcept>

#ifndef SQ_SAMPLE_ASSET_NODE_MODULES
// This fallback is relative, so it resolves against the working directory of the process.
#define SQ_SAMPLE_ASSET_NODE_MODULES "node_modules"
#endif

namespace sq::sample_assets {
QByteArray readSourceFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return file.readAll();
}

namespace {

// The numbers of `export const <name>: <type> = [ ... ]` in a TypeScript list file.
QList<int> numberList(const QString& source, const QString& name)
{
    // The colon is part of the search so that a longer name beginning with the same letters does
    // not match.
    const int at = source.indexOf(QStringLiteral("export const ") + name + QLatin1Char(':'));
    // The bracket is looked for after the equals sign because a type such as number[] has brackets
    // of its own. A failed step yields -1, which the next one passes on, so one check below covers
    // them.
    const int open = at < 0 ? -1 : source.indexOf(QLatin1Char('['), source.indexOf(QLatin1Char('='), at));
    const int close = open < 0 ? -1 : source.indexOf(QLatin1Char(']'), open);
    if (close < 0)
        throw std::runtime_error("list " + name.toStdString() + " not found");
    QList<int> numbers;
    static const QRegularExpression number(QStringLiteral("-?\\d+"));
    // The list ends at the first closing bracket, so this reads flat lists only.
    auto it = number.globalMatch(QStringView(source).mid(open + 1, close - open - 1));
    while (it.hasNext())
        numbers.append(it.next().captured().toInt());
    return numbers;
}

} // namespace

SourcePaths SourcePaths::defaults()
{
    SourcePaths paths;
    paths.nodeModules = QStringLiteral(SQ_SAMPLE_ASSET_NODE_MODULES);
    paths.amiriQuranFont = QStringLiteral("/usr/share/fonts/opentype/fonts-hosny-amiri/AmiriQuran.ttf");
    const QString noto = QStringLiteral("/usr/share/fonts/truetype/noto/");
    for (const char* name : {"NotoNaskhArabic-Regular.ttf", "NotoNaskhArabic-Bold.ttf",
                             "NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf"})
        paths.notoFonts.append(noto + QLatin1String(name));
    paths.fontLicences = {QStringLiteral("/usr/share/doc/fonts-hosny-amiri/copyright"),
                          QStringLiteral("/usr/share/doc/fonts-noto-core/copyright")};
    // findExecutable returns an empty string when the program is not on the PATH, and inputFiles
    // leaves out an empty path.
    paths.ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    paths.espeak = QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
    return paths;
}

QString SourcePaths::quranJson() const
{
    return nodeModules + QStringLiteral("/quran-json/dist/quran.json");
}

QString SourcePaths::quranJsonLicence() const
{
    return nodeModules + QStringLiteral("/quran-json/LICENSE.txt");
}

QString SourcePaths::quranJsonTranslation(const QString& language) const
{
    return nodeModules + QStringLiteral("/quran-json/dist/quran_") + language + QStringLiteral(".json");
}

QString SourcePaths::quranJsonTransliteration() const
{
    return nodeModules + QStringLiteral("/quran-json/dist/quran_transliteration.json");
}

// The name goes into the path as it stands, so "Hafs" gives HafsLists.ts.
QString SourcePaths::quranMetaLists(const QString& riwaya) const
{
    return nodeModules + QStringLiteral("/quran-meta/src/lists/") + riwaya + QStringLiteral("Lists.ts");
}

QString SourcePaths::quranMetaLicence() const
{
    return nodeModules + QStringLiteral("/quran-meta/LICENSE");
}

QStringList SourcePaths::inputFiles() const
{
    QStringList files{quranJson(), quranJsonLicence(), quranJsonTranslation(QStringLiteral("en")),
                      quranJsonTransliteration(), quranMetaLists(QStringLiteral("Qalun")),
                      quranMetaLists(QStringLiteral("Hafs")), quranMetaLicence(),
                      nodeModules + QStringLiteral("/quran-json/package.json"),
                      nodeModules + QStringLiteral("/quran-meta/package.json"), amiriQuranFont};
    files += notoFonts;
    files += fontLicences;
    // The other translations the tafsir sample and the translation packs are made of.
    for (const char* language : {"bn", "es", "fr", "id", "ru", "sv", "tr", "ur", "zh"})
        files << quranJsonTranslation(QLatin1String(language));
    // The encoder decides the sample recordings' bytes.
    if (!ffmpeg.isEmpty())
        files << ffmpeg;
    // So does the speaker of the sample tafsir labels.
    if (!espeak.isEmpty())
        files << espeak;
    return files;
}

std::pair<int, int> RiwayaLists::surahAyahOf(int ayahId) const
{
    // Going from the last surah down, the first one that starts at or before the id is the only
    // candidate. With surah 1 starting at id 1 and surah 2 at id 8, id 10 stops at surah 2 and
    // gives {2, 3}.
    for (int s = int(surahs.size()) - 1; s >= 0; --s) {
        const MetaSurah& surah = surahs[s];
        if (ayahId >= surah.firstAyahId) {
            // Without this check an id past the end of the last surah would come back as an ayah
            // that does not exist.
            if (ayahId >= surah.firstAyahId + surah.ayahCount)
                return {0, 0};
            return {s + 1, ayahId - surah.firstAyahId + 1};
        }
    }
    return {0, 0};
}

// Nothing is range-checked: surah must be 1 to 114, and an ayah beyond the surah's count yields an
// id belonging to a later surah.
int RiwayaLists::ayahIdOf(int surah, int ayah) const
{
    return surahs[surah - 1].firstAyahId + ayah - 1;
}

int RiwayaLists::pageOfAyahId(int ayahId) const
{
    // pages[0] is a placeholder and pages[last] the sentinel after the last ayah.
    const auto it = std::upper_bound(pages.begin() + 1, pages.end() - 1, ayahId);
    // upper_bound stops at the first page that starts after the ayah, so the distance counts the
    // pages starting at or before it. With page starts 1, 8 and 13, id 10 stops at 13, two entries
    // in, which is page 2. An id past the last ayah gives the last page.
    return int(it - (pages.begin() + 1));
}

QList<HafsSurah> readHafsText(const QString& quranJsonPath)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(readSourceFile(quranJsonPath), &error);
    if (!doc.isArray())
        throw std::runtime_error("unreadable text file: " + error.errorString().toStdString());
    QList<HafsSurah> surahs;
    for (const QJsonValue& value : doc.array()) {
        const QJsonObject object = value.toObject();
        HafsSurah surah;
        surah.number = object.value(QLatin1String("id")).toInt();
        surah.transliteration = object.value(QLatin1String("transliteration")).toString();
        for (const QJsonValue& verse : object.value(QLatin1String("verses")).toArray())
            surah.ayahs.append(verse.toObject().value(QLatin1String("text")).toString());
        // Position in the list stands for the surah number, so ids must run 1, 2, 3 without gaps
        // or repeats. A missing id reads as 0 and fails here too.
        if (surah.number != surahs.size() + 1 || surah.ayahs.isEmpty())
            throw std::runtime_error("unexpected surah in the text file");
        surahs.append(surah);
    }
    if (surahs.size() != 114)
        throw std::runtime_error("the text file does not hold 114 surahs");
    return surahs;
}

RiwayaLists readRiwayaLists(const QString& listsPath)
{
    const QString source = QString::fromUtf8(readSourceFile(listsPath));
    RiwayaLists lists;
    const int at = source.indexOf(QStringLiteral("export const SurahList"));
    if (at < 0)
        throw std::runtime_error("no surah list in " + listsPath.toStdString());
    // The captures are first ayah id, ayah count, revelation order, ruku count and the makki flag;
    // the quoted name is matched but not captured.
    static const QRegularExpression row(
        QStringLiteral("\\[(-?\\d+), (\\d+), (\\d+), (\\d+), \"[^\"]*\", (true|false)\\]"));
    auto it = row.globalMatch(source, at);
    QList<MetaSurah> rows;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // The values follow the field order of MetaSurah, where makki comes third, so capture 5
        // goes before 3 and 4.
        rows.append({m.captured(1).toInt(), m.captured(2).toInt(), m.captured(5) == QLatin1String("true"),
                     m.captured(3).toInt(), m.captured(4).toInt()});
    }
    // The list carries a placeholder row before surah 1 and a sentinel after surah 114.
    if (rows.size() != 116)
        throw std::runtime_error("unexpected surah list in " + listsPath.toStdString());
    lists.surahs = rows.mid(1, 114);
    // Unlike the lists below, the pages keep their placeholder and sentinel, because pageOfAyahId
    // steps over both ends itself.
    lists.pages = numberList(source, QStringLiteral("PageList"));
    lists.sajdas = numberList(source, QStringLiteral("SajdaList"));
    // numberList throws on a missing list, so the optional ones are looked for first and stay
    // empty when absent.
    if (source.contains(QStringLiteral("export const RukuList"))) {
        const QList<int> rukus = numberList(source, QStringLiteral("RukuList"));
        lists.rukus = rukus.mid(1, rukus.size() - 2); // drop placeholder and sentinel
    }
    if (source.contains(QStringLiteral("export const JuzList"))) {
        const QList<int> juzs = numberList(source, QStringLiteral("JuzList"));
        // Starting at 1 and taking two fewer drops one entry at each end: 32 numbers leave 30,
        // with juz 1 at index 0.
        lists.juzs = juzs.mid(1, juzs.size() - 2); // drop placeholder and sentinel
    }
    if (source.contains(QStringLiteral("export const HizbEighthList"))) {
        const QList<int> eighths = numberList(source, QStringLiteral("HizbEighthList"));
        lists.hizbEighths = eighths.mid(1, eighths.size() - 2); // drop placeholder and sentinel
    }
    return lists;
}

} // namespace sq::sample_assets
