// The thematic encyclopedia's sample ("encyclopedia sample"): a collection in the reader's
// own format at "assets/data/library/mawsuah", written by the collection writer the tests use.
//
// No encyclopedia text exists to draw on, so nothing is written but what the sources hold:
// one topic per surah (its id the surah's number), 18 sections of consecutive surahs, one
// level-1 heading per page the sample mushaf prints the surah on, each ayah quoted in its
// Hafs text with its citation and its English translation (quran-json) as a footnote, a table
// of each ayah's page and juz, the surah's metadata as a list, its transliterated and English
// names, and a cross-reference to the next surah. The titles and the first paragraph say it is
// a generated sample.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/ayah_facts.h"

#include "features/mawsuah/data/testing/collection_writer.h"

#include <QtCore/QJsonArray>

namespace sq::sample_assets {

using namespace Qt::Literals::StringLiterals;

// Named rather than anonymous: the tool's sources share unity batches.
namespace encyclopedia_sample {

using namespace sq::mawsuah_testing;

constexpr char kFolder[] = "assets/data/library/mawsuah";

QString n(int value)
{
    return arabicIndicNumber(value);
}

// The pages a surah is printed on, each with its Hafs ayahs in order.
QList<std::pair<int, QList<int>>> pagesOf(const QList<AyahFacts>& ayahs)
{
    QList<std::pair<int, QList<int>>> pages;
    for (int a = 1; a <= ayahs.size(); ++a) {
        const int page = ayahs.at(a - 1).page;
        if (pages.isEmpty() || pages.last().first != page)
            pages.append(std::make_pair(page, QList<int>()));
        pages.last().second.append(a);
    }
    return pages;
}

QString headingOf(int page, const QList<int>& ayahs)
{
    const QString range = ayahs.size() == 1 ? u"الآية "_s + n(ayahs.first())
                                            : u"الآيات "_s + n(ayahs.first()) + u"–"_s + n(ayahs.last());
    return u"الصفحة "_s + n(page) + u": "_s + range;
}

ArticleDescription articleOf(int surah, int section, const QList<SurahFacts>& surahs, const Facts& facts,
                             const QList<std::pair<int, QList<int>>>& pages)
{
    const SurahFacts& s = surahs.at(surah - 1);
    const QList<AyahFacts>& ayahs = facts.surahs.at(surah - 1);
    ArticleDescription article;
    article.id = surah;
    article.section = section;
    article.title = u"سورة "_s + s.name;
    article.blocks.append(textBlock('p', {textRun(
        u"عيّنة: موضوع مولَّد آليًا للتجربة من نص القرآن برواية حفص وترجمته الإنجليزية في quran-json 3.1.2، "
        u"وليس من الموسوعة ولا تفسيرًا. فيه آيات السورة صفحةً صفحةً كما تطبعها عيّنة المصحف، "
        u"وترجمة كل آية في حاشيتها."_s)}));
    int note = 0;
    for (const auto& [page, numbers] : pages) {
        article.blocks.append(headingBlock(1, {textRun(headingOf(page, numbers))}, u"ص "_s + n(page), page));
        for (int a : numbers) {
            ++note;
            article.blocks.append(textBlock('p', {quranRun(ayahs.at(a - 1).text), textRun(u" "_s),
                                                  citationRun(surah, a, u"["_s + s.name + u": "_s + n(a) + u"]"_s),
                                                  footnoteRun(note)},
                                            page));
            article.notes.append(noteOf(note, {textRun(ayahs.at(a - 1).translation)}));
        }
    }
    article.blocks.append(headingBlock(2, {textRun(u"بيانات السورة (عيّنة)"_s)}));
    QList<QList<QJsonArray>> rows{{{textRun(u"الآية"_s)}, {textRun(u"الصفحة"_s)}, {textRun(u"الجزء"_s)}}};
    for (int a = 1; a <= ayahs.size(); ++a) {
        const AyahFacts& f = ayahs.at(a - 1);
        Thumun thumun;
        thumun.id = f.thumun;
        rows.append({{textRun(n(a))}, {textRun(n(f.page))}, {textRun(n(thumun.juz()))}});
    }
    article.blocks.append(tableBlock(rows));
    article.blocks.append(listBlock({{textRun(u"عدد الآيات في quran-json: "_s + n(s.ayahCount))},
                                     {textRun(s.medinan ? u"مدنية في quran-json"_s : u"مكية في quran-json"_s)}},
                                    false));
    article.blocks.append(textBlock('v', {textRun(s.transliteration + u"\n"_s + s.englishName)}));
    const int next = surah % 114 + 1;
    article.blocks.append(textBlock('x', {textRun(u"انظر: سورة "_s + surahs.at(next - 1).name)}));
    return article;
}

} // namespace encyclopedia_sample

void writeEncyclopediaSample(AssetBuild& build, const OutputFolder& out)
{
    using namespace encyclopedia_sample;
    const QList<SurahFacts> surahs = readSurahFacts(build.sources.quranJsonTranslation(u"en"_s));
    const Facts facts = gatherFacts(build, u"en"_s);
    CollectionDescription c;
    c.title = u"التفسير الموضوعي (عيّنة تجريبية)"_s;
    c.shortTitle = u"التفسير الموضوعي"_s;
    c.publisher = u"عيّنة مولَّدة من نص القرآن وترجمته في quran-json 3.1.2 (CC BY-SA 4.0)، لا من الموسوعة"_s;
    c.license = u"نص القرآن وترجمته الإنجليزية: quran-json 3.1.2، برخصة CC BY-SA 4.0"_s;
    // 6 sections of 7 surahs, then 12 of 6: 114 in all.
    int surah = 1;
    for (int section = 1; section <= 18; ++section) {
        const int size = section <= 6 ? 7 : 6;
        const int last = surah + size - 1;
        SectionDescription shown{section, u"السور "_s + n(surah) + u"–"_s + n(last) + u": من "_s
                                              + surahs.at(surah - 1).name + u" إلى "_s + surahs.at(last - 1).name,
                                 {}};
        for (; surah <= last; ++surah) {
            const auto pages = pagesOf(facts.surahs.at(surah - 1));
            TopicDescription topic{surah, u"سورة "_s + surahs.at(surah - 1).name, {}};
            for (int heading = 0; heading < pages.size(); ++heading) {
                topic.headings.append(headingOf(pages.at(heading).first, pages.at(heading).second));
                for (int a : pages.at(heading).second)
                    c.citations.append({surah, a, surah, heading});
            }
            shown.topics.append(topic);
            c.articles.append(articleOf(surah, section, surahs, facts, pages));
        }
        c.sections.append(shown);
    }
    const QString folder = QString::fromLatin1(kFolder);
    for (const auto& [name, bytes] : collectionFiles(c))
        out.write(folder + u'/' + name, bytes);
}

} // namespace sq::sample_assets
