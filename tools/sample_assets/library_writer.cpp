// The tafsir library's sample: the index of nine books, seven read one Brotli file per surah
// (with "_ayah_counts.json") and two whole-book documents of some surahs (one in each of the
// document's forms), and what the sample content service offers: two tafsir packs (the second
// without surah 9) and quran-json's nine translations other than English.
//
// No tafsir exists to draw on, so every text is made mechanically from the ayah itself and
// says so: a bracketed sample label, the reference, the page and thumun of the sample
// mushaf, the word count, the ayah's first words and its English translation (quran-json).
// Two books share one passage over runs of two to five ayahs: one marks each ayah's part
// "{N}", the other opens it with the ayah's first words between ornate parentheses, so the
// cutting of a shared passage meets both forms.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/ayah_facts.h"
#include "tools/sample_assets/parallel_work.h"
#include "tools/sample_assets/served_tree.h"
#include "tools/sample_assets/surah_names.h"

#include "core/compression/compression.h"

#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>

#include <atomic>
#include <stdexcept>

namespace sq::sample_assets {

namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int kBrotliQuality = 5;
constexpr char kLibrary[] = "assets/data/library/";
constexpr char kPerSurah[] = "assets/data/library/tafsir/";
constexpr char kWholeBooks[] = "assets/data/library/books/";
const QString kSubtitle = u"نص مولَّد للتجربة، ليس تفسيرًا"_s;

enum class Sharing { none, plain, markers, quotes };
enum class Form { perSurah, surahsDocument, chaptersDocument };

struct SampleBook
{
    QString id;
    int number; // its place in the titles, 1..9
    Form form;
    Sharing sharing;
    QList<int> surahs; // the whole-book documents' surahs; empty: all
};

const QList<SampleBook>& sampleBooks()
{
    static const QList<SampleBook> books{
        {u"tafsir_muyassar"_s, 1, Form::perSurah, Sharing::plain, {}},
        {u"tafsir_mukhtasar"_s, 2, Form::perSurah, Sharing::none, {}},
        {u"tafsir_sample_1"_s, 3, Form::perSurah, Sharing::none, {}},
        {u"tafsir_sample_2"_s, 4, Form::perSurah, Sharing::none, {}},
        {u"tafsir_sample_3"_s, 5, Form::perSurah, Sharing::markers, {}},
        {u"tafsir_sample_4"_s, 6, Form::perSurah, Sharing::quotes, {}},
        {u"tafsir_sample_5"_s, 7, Form::perSurah, Sharing::none, {}},
        {u"tafsir_sample_6"_s, 8, Form::surahsDocument, Sharing::none, {1, 2, 3, 18, 36, 67, 112, 113, 114}},
        {u"tafsir_sample_7"_s, 9, Form::chaptersDocument, Sharing::none, {1, 12, 19, 55, 78, 112, 113, 114}},
    };
    return books;
}

QString bookTitle(int number)
{
    return u"تفسير عيّنة "_s + arabicIndicNumber(number) + u" (عيّنة)"_s;
}

QString firstWords(const AyahFacts& f, int count)
{
    return f.words.mid(0, count).join(u' ');
}

// The label and the facts of one ayah, without its opening words.
QString ayahFacts(const AyahFacts& f, int surah, int ayah)
{
    return u"سورة %1، الآية %2. الصفحة %3، الثمن %4، عدد كلماتها %5."_s.arg(
        surahNamesVocalized().value(surah - 1), arabicIndicNumber(ayah), arabicIndicNumber(f.page),
        arabicIndicNumber(f.thumun), arabicIndicNumber(int(f.words.size())));
}

QString label(const QString& title)
{
    return u"عيّنة: ["_s + title + u" — "_s + kSubtitle + u"]"_s;
}

QString singleText(const SampleBook& book, const AyahFacts& f, int surah, int ayah)
{
    const int count = 2 + book.number % 3;
    return label(bookTitle(book.number)) + u' ' + ayahFacts(f, surah, ayah) + u" أولها: ﴿"_s + firstWords(f, count)
        + u"﴾. "_s + f.translation;
}

// The letters of the first two words that a quote of them is known by: a reader tells a
// quoted opening only by more than two letters there, hamzas and alifs aside.
int openingLetters(const AyahFacts& f)
{
    int letters = 0;
    for (const QString& word : f.words.mid(0, 2)) {
        for (QChar ch : word) {
            const char16_t c = ch.unicode();
            const bool alif = c == 0x0621 || c == 0x0622 || c == 0x0623 || c == 0x0625 || c == 0x0627;
            if ((c >= 0x0621 && c <= 0x064A && !alif) || (c >= 0x06E5 && c <= 0x06E7))
                ++letters;
        }
    }
    return letters;
}

// The runs a book shares: from every sixth ayah, two to five ayahs that all map one to one
// onto the edition's ayahs and have three words at least whose opening can be told.
QList<std::pair<int, int>> sharedAyahRuns(const QList<AyahFacts>& ayahs)
{
    QList<std::pair<int, int>> runs;
    auto eligible = [&](int a) {
        return a <= ayahs.size() && ayahs.at(a - 1).oneToOne && ayahs.at(a - 1).words.size() >= 3
            && openingLetters(ayahs.at(a - 1)) > 2;
    };
    for (int a = 6; a <= ayahs.size(); a += 6) {
        const int length = 2 + (a / 6) % 4;
        int last = a - 1;
        while (last + 1 < a + length && eligible(last + 1))
            ++last;
        if (last > a)
            runs.append({a, last});
    }
    return runs;
}

// The entries of one surah: (Hafs ayah, text), a shared passage repeated under each ayah of
// its run.
QList<std::pair<int, QString>> surahEntries(const SampleBook& book, int surah, const QList<AyahFacts>& ayahs)
{
    QList<std::pair<int, QString>> entries;
    QHash<int, QString> shared;
    if (book.sharing != Sharing::none) {
        for (const auto& [first, last] : sharedAyahRuns(ayahs)) {
            QString passage = label(bookTitle(book.number)) + u" نص مشترك للآيات "_s + arabicIndicNumber(first) + u"–"_s
                + arabicIndicNumber(last) + u'.';
            for (int k = first; k <= last; ++k) {
                const AyahFacts& f = ayahs.at(k - 1);
                passage += u'\n';
                if (book.sharing == Sharing::markers)
                    passage += u'{' + arabicIndicNumber(k) + u"} "_s + ayahFacts(f, surah, k) + u' ' + f.translation;
                else if (book.sharing == Sharing::quotes)
                    passage += u"﴿"_s + firstWords(f, 3) + u"﴾ "_s + ayahFacts(f, surah, k) + u' ' + f.translation;
                else
                    passage += ayahFacts(f, surah, k) + u' ' + f.translation;
            }
            for (int k = first; k <= last; ++k)
                shared.insert(k, passage);
        }
    }
    for (int a = 1; a <= ayahs.size(); ++a)
        entries.append({a, shared.value(a, singleText(book, ayahs.at(a - 1), surah, a))});
    return entries;
}

QByteArray compact(const QJsonValue& value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// One surah file: the Brotli-compressed list of [ayah, text].
QByteArray surahFile(const QList<std::pair<int, QString>>& entries)
{
    QJsonArray list;
    for (const auto& [ayah, text] : entries)
        list.append(QJsonArray{ayah, text});
    return brotliCompress(compact(list), kBrotliQuality);
}

QString surahFileName(int surah)
{
    return u"%1.json.br"_s.arg(surah, 3, 10, QLatin1Char('0'));
}

QJsonObject indexBook(const SampleBook& book)
{
    QJsonObject o{{u"id"_s, book.id},
                  {u"slug"_s, book.id},
                  {u"category_id"_s, u"tafsir"_s},
                  {u"type"_s, u"tafsirBook"_s},
                  {u"title_ar"_s, bookTitle(book.number)},
                  {u"subtitle_ar"_s, kSubtitle},
                  {u"status"_s, u"available"_s},
                  {u"source_kind"_s, u"asset"_s},
                  {u"item_count"_s, 0},
                  {u"sort_order"_s, book.number},
                  {u"display_unit_ar"_s, u"آية"_s}};
    if (book.form == Form::perSurah) {
        // One of them written without its trailing slash, as an index may.
        o.insert(u"asset"_s, QString::fromLatin1(kPerSurah) + book.id + (book.number == 4 ? u""_s : u"/"_s));
    } else {
        o.insert(u"asset"_s, QString::fromLatin1(kWholeBooks) + book.id + u".json"_s);
    }
    return o;
}

QByteArray indexDocument()
{
    QJsonArray books;
    for (const SampleBook& book : sampleBooks())
        books.append(indexBook(book));
    // An entry the index filter drops: not one of the built-in books.
    books.append(QJsonObject{{u"id"_s, u"tafsir_sample_extra"_s},
                             {u"slug"_s, u"tafsir_sample_extra"_s},
                             {u"category_id"_s, u"tafsir"_s},
                             {u"type"_s, u"tafsirBook"_s},
                             {u"title_ar"_s, u"كتاب خارج القائمة (عيّنة)"_s},
                             {u"status"_s, u"comingSoon"_s},
                             {u"sort_order"_s, 0}});
    const QJsonArray categories{QJsonObject{{u"id"_s, u"tafsir"_s},
                                            {u"title_ar"_s, u"التفاسير"_s},
                                            {u"subtitle_ar"_s, kSubtitle},
                                            {u"icon"_s, u"book"_s},
                                            {u"sort_order"_s, 1}}};
    return QJsonDocument(QJsonObject{{u"categories"_s, categories}, {u"books"_s, books}}).toJson(QJsonDocument::Indented);
}

QByteArray surahsDocument(const SampleBook& book, const Facts& facts)
{
    QJsonArray surahs;
    for (int s : book.surahs) {
        QJsonArray ayahs;
        for (const auto& [a, text] : surahEntries(book, s, facts.surahs.at(s - 1)))
            ayahs.append(QJsonObject{{u"surah_num"_s, s}, {u"ayah_num"_s, a}, {u"text_ar"_s, text}});
        surahs.append(QJsonObject{{u"number"_s, s}, {u"title_ar"_s, u"سورة "_s + surahNamesVocalized().value(s - 1)},
                                  {u"ayahs"_s, ayahs}});
    }
    return compact(QJsonObject{{u"surahs"_s, surahs}});
}

// The older form: chapters of sections of blocks, each block's text opened by "الآية N: "
// (every other one given by its order instead).
QByteArray chaptersDocument(const SampleBook& book, const Facts& facts)
{
    QJsonArray sections;
    for (int s : book.surahs) {
        QJsonArray blocks;
        for (const auto& [a, text] : surahEntries(book, s, facts.surahs.at(s - 1))) {
            if (a % 2 == 1)
                blocks.append(QJsonObject{{u"id"_s, u"%1-%2-%3"_s.arg(book.id).arg(s).arg(a)}, {u"text_ar"_s, u"الآية %1: "_s.arg(a) + text}});
            else
                blocks.append(QJsonObject{{u"order"_s, a}, {u"text_ar"_s, text}});
        }
        sections.append(QJsonObject{{u"number"_s, s}, {u"title_ar"_s, u"سورة "_s + surahNamesVocalized().value(s - 1)},
                                    {u"blocks"_s, blocks}});
    }
    return compact(QJsonObject{{u"chapters"_s, QJsonArray{QJsonObject{{u"sections"_s, sections}}}}});
}

struct Translation
{
    QString code;
    QString title;       // the language's own name
    QString language;    // in English
    QString languageAr;
    QString translator;  // as quran-json's README names the translation's author
};

const QList<Translation>& translations()
{
    static const QList<Translation> list{
        {u"bn"_s, u"বাংলা"_s, u"Bengali"_s, u"البنغالية"_s, u"Muhiuddin Khan"_s},
        {u"es"_s, u"Español"_s, u"Spanish"_s, u"الإسبانية"_s, u"Muhammad Isa García"_s},
        {u"fr"_s, u"Français"_s, u"French"_s, u"الفرنسية"_s, u"Muhammad Hamidullah"_s},
        {u"id"_s, u"Bahasa Indonesia"_s, u"Indonesian"_s, u"الإندونيسية"_s, u"Indonesian Islamic Affairs Ministry"_s},
        {u"ru"_s, u"Русский"_s, u"Russian"_s, u"الروسية"_s, u"Elmir Kuliev"_s},
        {u"sv"_s, u"Svenska"_s, u"Swedish"_s, u"السويدية"_s, u"Knut Bernström"_s},
        {u"tr"_s, u"Türkçe"_s, u"Turkish"_s, u"التركية"_s, u"Turkish Directorate of Religious Affairs"_s},
        {u"ur"_s, u"اردو"_s, u"Urdu"_s, u"الأردية"_s, u"Abul A'la Maududi"_s},
        {u"zh"_s, u"中文"_s, u"Chinese"_s, u"الصينية"_s, u"Muhammad Makin"_s},
    };
    return list;
}

} // namespace

void writeTafsirLibrary(AssetBuild& build, const OutputFolder& out)
{
    const Facts facts = gatherFacts(build);
    out.write(QString::fromLatin1(kLibrary) + u"index.json"_s, indexDocument());

    QJsonObject counts;
    QList<std::pair<const SampleBook*, int>> jobs;
    for (const SampleBook& book : sampleBooks()) {
        if (book.form == Form::surahsDocument)
            out.write(QString::fromLatin1(kWholeBooks) + book.id + u".json"_s, surahsDocument(book, facts));
        else if (book.form == Form::chaptersDocument)
            out.write(QString::fromLatin1(kWholeBooks) + book.id + u".json"_s, chaptersDocument(book, facts));
        if (book.form != Form::perSurah)
            continue;
        QJsonObject surahCounts;
        for (int s = 1; s <= 114; ++s) {
            surahCounts.insert(QString::number(s), int(facts.surahs.at(s - 1).size()));
            jobs.append({&book, s});
        }
        counts.insert(book.id, surahCounts);
    }
    out.write(QString::fromLatin1(kPerSurah) + u"_ayah_counts.json"_s, QJsonDocument(counts).toJson(QJsonDocument::Compact));
    forEachInParallel(jobs, [&](const std::pair<const SampleBook*, int>& job) {
        const auto& [book, s] = job;
        out.write(QString::fromLatin1(kPerSurah) + book->id + u'/' + surahFileName(s),
                  surahFile(surahEntries(*book, s, facts.surahs.at(s - 1))));
    });

    // The content service: two tafsir packs and the translations.
    const QString served = servedPath(kContentService, u"vererivoru/"_s);
    QJsonArray tafsirCatalog;
    for (int n : {1, 2}) {
        const SampleBook book{u"sample_pack_%1"_s.arg(n), 9 + n, Form::perSurah, n == 1 ? Sharing::markers : Sharing::none, {}};
        QList<int> surahs;
        for (int s = 1; s <= 114; ++s) {
            if (n == 2 && s == 9)
                continue; // answered 404: the pack installs without it
            surahs.append(s);
        }
        std::atomic<qint64> bytes = 0;
        forEachInParallel(surahs, [&](int s) {
            const QByteArray file = surahFile(surahEntries(book, s, facts.surahs.at(s - 1)));
            bytes += file.size();
            out.write(served + u"tafsir/"_s + book.id + u'/' + surahFileName(s), file);
        });
        tafsirCatalog.append(QJsonObject{{u"id"_s, book.id},
                                         {u"title"_s, u"حزمة تفسير عيّنة "_s + arabicIndicNumber(n) + u" (عيّنة)"_s},
                                         {u"vocalised"_s, false},
                                         {u"bytes"_s, double(bytes.load())},
                                         {u"ayahs"_s, 6236},
                                         {u"sample"_s, true}});
    }
    out.write(served + u"tafsir/catalog.json"_s, QJsonDocument(tafsirCatalog).toJson(QJsonDocument::Indented));

    QJsonArray translationCatalog;
    for (const Translation& t : translations()) {
        const QList<QStringList> text = readTranslation(build.sources.quranJsonTranslation(t.code));
        const QString id = u"translation_"_s + t.code;
        QList<int> surahs;
        for (int s = 1; s <= 114; ++s)
            surahs.append(s);
        std::atomic<qint64> bytes = 0;
        forEachInParallel(surahs, [&](int s) {
            QList<std::pair<int, QString>> entries;
            const QStringList& verses = text.at(s - 1);
            for (int a = 1; a <= verses.size(); ++a)
                entries.append({a, verses.at(a - 1)});
            const QByteArray file = surahFile(entries);
            bytes += file.size();
            out.write(served + u"translations/"_s + id + u'/' + surahFileName(s), file);
        });
        translationCatalog.append(QJsonObject{{u"id"_s, id},
                                              {u"title"_s, t.title},
                                              {u"translator"_s, t.translator},
                                              {u"language"_s, t.language},
                                              {u"language_ar"_s, t.languageAr},
                                              {u"vocalised"_s, false},
                                              {u"bytes"_s, double(bytes.load())},
                                              {u"ayahs"_s, 6236}});
    }
    out.write(served + u"translations/catalog.json"_s, QJsonDocument(translationCatalog).toJson(QJsonDocument::Indented));
}

} // namespace sq::sample_assets
