// The endowment books' samples ("endowment book samples"): seven collections in the reader's
// own format under "assets/data/library/awqaf/", written by the collection writer the tests
// use, and their covers under "assets/images/library/".
//
// None of the books' text is at hand, so nothing is written but what the sources hold. Each
// book opens with a section saying, in Arabic and English, that it is generated from the
// Quran text and a translation and is not the book it is named after. The first three books
// are a third of the Quran each, a section per hizb and a topic per eighth; the four levels
// are the whole Quran, a section per juz in which surahs begin and a topic per surah (its id
// the surah's number, as the gharib card opens them). Every ayah is quoted in its Hafs text
// with its citation and a footnote of the book's translation; a heading opens each printed
// page of the sample mushaf, and every block carries that page; every tenth topic ends with
// a table of its ayahs' pages and a list of its first and last ayah.
#include "tools/sample_assets/asset_build.h"
#include "tools/sample_assets/ayah_facts.h"

#include "features/mawsuah/data/testing/collection_writer.h"

#include <QtCore/QBuffer>
#include <QtCore/QHash>
#include <QtCore/QJsonArray>
#include <QtGui/QFont>
#include <QtGui/QImage>
#include <QtGui/QImageWriter>
#include <QtGui/QPainter>
#include <QtGui/QTextOption>

#include <stdexcept>

namespace sq::sample_assets {

using namespace Qt::Literals::StringLiterals;

// Named rather than anonymous: the tool's sources share unity batches.
namespace endowment_books {

using namespace sq::mawsuah_testing;

// What the catalogue says of each book that its sample and cover show.
struct Book
{
    const char* folder; // under "assets/data/library/awqaf/"
    const char16_t* title;
    const char16_t* shortTitle;
    QRgb colour;
    const char* language; // of the footnotes' translation
};

constexpr Book kBooks[] = {
    {"qalun_manhaj", u"المنهج العلمي في أحكام التجويد وأصول رواية الإمام قالون", u"المنهج العلمي", 0x2F7D6B, "en"},
    {"sabil_maqbul", u"السبيل المقبول إلى بيان الآداب والأحكام والأصول", u"السبيل المقبول", 0x8A5A2B, "fr"},
    {"murshid_mueen", u"المرشد المعين في رسم وضبط الكتاب المبين", u"المرشد المعين", 0x1F6470, "es"},
    {"nuzha_l1", u"نزهة الغلمان في بيان غريب القرآن: المستوى الأول", u"نزهة الغلمان: المستوى الأول", 0xC0392B, "id"},
    {"nuzha_l2", u"نزهة الغلمان في بيان غريب القرآن: المستوى الثاني", u"نزهة الغلمان: المستوى الثاني", 0x2E86C1, "tr"},
    {"nuzha_l3", u"نزهة الغلمان في بيان غريب القرآن: المستوى الثالث", u"نزهة الغلمان: المستوى الثالث", 0x5B8C2A, "ru"},
    {"nuzha_l4", u"نزهة الغلمان في بيان غريب القرآن: المستوى الرابع", u"نزهة الغلمان: المستوى الرابع", 0x8B2340, "sv"},
};

constexpr int kAboutId = 1000; // beyond every hizb, eighth and surah number
constexpr QSize kCoverSize(336, 480);

QString n(int value)
{
    return arabicIndicNumber(value);
}

struct Ayah
{
    int surah = 0;
    int hafsAyah = 0;
};

// One topic's ayahs become its article: a heading per printed page, then per ayah a quote of
// its text with its citation and its translation as a footnote.
ArticleDescription articleOf(int id, int section, const QString& title, const QList<Ayah>& ayahs,
                             const QList<SurahFacts>& surahs, const Facts& facts, bool withTable, QStringList& headings)
{
    ArticleDescription article;
    article.id = id;
    article.section = section;
    article.title = title;
    int page = -1;
    int note = 0;
    QList<QList<QJsonArray>> rows{{{textRun(u"الآية"_s)}, {textRun(u"الصفحة"_s)}}};
    for (const Ayah& at : ayahs) {
        const AyahFacts& f = facts.surahs.at(at.surah - 1).at(at.hafsAyah - 1);
        const QString name = surahs.at(at.surah - 1).name;
        if (f.page != page) {
            page = f.page;
            headings.append(u"الصفحة "_s + n(page));
            article.blocks.append(headingBlock(1, {textRun(headings.last())}, u"ص "_s + n(page), page));
        }
        ++note;
        article.blocks.append(textBlock('q', {quranRun(f.text), textRun(u" "_s),
                                              citationRun(at.surah, at.hafsAyah, u"["_s + name + u": "_s + n(at.hafsAyah) + u"]"_s),
                                              footnoteRun(note)},
                                        page));
        article.notes.append(noteOf(note, {textRun(f.translation)}));
        rows.append({{textRun(name + u" "_s + n(at.hafsAyah))}, {textRun(n(page))}});
    }
    if (withTable && !ayahs.isEmpty()) {
        article.blocks.append(tableBlock(rows));
        const Ayah first = ayahs.first();
        const Ayah last = ayahs.last();
        article.blocks.append(listBlock({{textRun(u"أول آية: "_s + surahs.at(first.surah - 1).name + u" "_s + n(first.hafsAyah))},
                                         {textRun(u"آخر آية: "_s + surahs.at(last.surah - 1).name + u" "_s + n(last.hafsAyah))},
                                         {textRun(u"عدد الآيات: "_s + n(int(ayahs.size())))}},
                                        true));
    }
    return article;
}

void addAbout(CollectionDescription& c, const Book& book)
{
    const QString language = QString::fromLatin1(book.language);
    c.sections.append({kAboutId, u"عن هذه العيّنة"_s, {{kAboutId, u"عن هذه العيّنة"_s, {}}}});
    ArticleDescription about;
    about.id = kAboutId;
    about.section = kAboutId;
    about.title = u"عن هذه العيّنة"_s;
    about.blocks.append(textBlock('p', {textRun(
        u"عيّنة: هذا الكتاب مولَّد آليًا للتجربة من نص القرآن برواية حفص وترجمته في quran-json 3.1.2 "
        u"(اللغة: "_s + language + u")، وليس كتاب «"_s + QString::fromUtf16(book.title) + u"» ولا شيئًا منه."_s)}));
    about.blocks.append(textBlock('p', {textRun(
        u"Sample: this book is generated for testing from the Quran text (Hafs) and its translation in "
        u"quran-json 3.1.2 (language: "_s + language + u"); it is not the book it is named after, nor any part of it."_s)}));
    c.articles.append(about);
}

CollectionDescription describedBook(const Book& book, int place, const QList<SurahFacts>& surahs, const Facts& facts,
                                    const Divisions& divisions)
{
    CollectionDescription c;
    c.title = QString::fromUtf16(book.title) + u" (عيّنة تجريبية)"_s;
    c.shortTitle = QString::fromUtf16(book.shortTitle);
    c.publisher = u"عيّنة مولَّدة من نص القرآن وترجمته في quran-json 3.1.2 (CC BY-SA 4.0)، لا من الكتاب"_s;
    c.license = u"نص القرآن وترجمته: quran-json 3.1.2، برخصة CC BY-SA 4.0"_s;
    addAbout(c, book);
    int topicCount = 0;
    const auto addTopic = [&](SectionDescription& section, int id, const QString& title, const QList<Ayah>& ayahs) {
        ++topicCount;
        section.topics.append({id, title, {}});
        QStringList headings;
        const ArticleDescription article =
            articleOf(id, section.id, title, ayahs, surahs, facts, topicCount % 10 == 0, headings);
        section.topics.last().headings = headings;
        // Each ayah cited under the heading of its page.
        int page = -1;
        int heading = -1;
        for (const Ayah& at : ayahs) {
            const int p = facts.surahs.at(at.surah - 1).at(at.hafsAyah - 1).page;
            if (p != page) {
                page = p;
                ++heading;
            }
            c.citations.append({at.surah, at.hafsAyah, id, heading});
        }
        c.articles.append(article);
    };
    if (place < 3) {
        // A third of the hizbs; each eighth's ayahs in mushaf order.
        QHash<int, QList<Ayah>> ayahsOf; // by eighth
        for (int s = 1; s <= 114; ++s) {
            const QList<AyahFacts>& list = facts.surahs.at(s - 1);
            for (int a = 1; a <= list.size(); ++a)
                ayahsOf[list.at(a - 1).thumun].append({s, a});
        }
        const int firstHizb = place * 20 + 1;
        for (int hizb = firstHizb; hizb < firstHizb + 20; ++hizb) {
            SectionDescription section{hizb, u"الحزب "_s + n(hizb), {}};
            for (const Thumun& thumun : divisions.thumuns) {
                if (thumun.hizb() == hizb)
                    addTopic(section, thumun.id, u"الثمن "_s + n(thumun.id) + u": "_s + thumun.name,
                             ayahsOf.value(thumun.id));
            }
            c.sections.append(section);
        }
        return c;
    }
    // The whole Quran, a section per juz in which surahs begin.
    for (int s = 1; s <= 114; ++s) {
        const QList<AyahFacts>& list = facts.surahs.at(s - 1);
        Thumun opening;
        opening.id = list.first().thumun;
        const int juz = opening.juz();
        if (c.sections.last().id != juz)
            c.sections.append({juz, u"الجزء "_s + n(juz), {}});
        QList<Ayah> ayahs;
        for (int a = 1; a <= list.size(); ++a)
            ayahs.append({s, a});
        addTopic(c.sections.last(), s, u"سورة "_s + surahs.at(s - 1).name, ayahs);
    }
    return c;
}

// The book's colour, a lighter frame, its short title and the sample label, in JPEG.
QByteArray drawCover(const Book& book, const QString& family)
{
    QImage image(kCoverSize, QImage::Format_RGB32);
    const QColor colour = QColor::fromRgb(book.colour);
    image.fill(colour);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(QPen(colour.lighter(150), 6));
    painter.drawRoundedRect(QRectF(18, 18, kCoverSize.width() - 36, kCoverSize.height() - 36), 14, 14);
    painter.setPen(QColor(255, 255, 255));
    QFont font(family);
    font.setPixelSize(40);
    font.setBold(true);
    painter.setFont(font);
    QTextOption option(Qt::AlignCenter);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);
    painter.drawText(QRectF(40, 90, kCoverSize.width() - 80, 220), QString::fromUtf16(book.shortTitle), option);
    font.setPixelSize(26);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, 220));
    painter.drawText(QRectF(40, 350, kCoverSize.width() - 80, 60), u"عيّنة تجريبية"_s, option);
    painter.end();

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!writer.write(image))
        throw std::runtime_error("book covers: cannot write JPEG: " + writer.errorString().toStdString());
    return bytes;
}

} // namespace endowment_books

void writeEndowmentBookSamples(AssetBuild& build, const OutputFolder& out)
{
    using namespace endowment_books;
    const QList<SurahFacts> surahs = readSurahFacts(build.sources.quranJsonTranslation(u"en"_s));
    const QString family = sampleNaskhFamily(build);
    int place = 0;
    for (const Book& book : kBooks) {
        const Facts facts = gatherFacts(build, QString::fromLatin1(book.language));
        const CollectionDescription c = describedBook(book, place++, surahs, facts, build.divisions);
        const QString folder = u"assets/data/library/awqaf/"_s + QString::fromLatin1(book.folder);
        for (const auto& [name, bytes] : collectionFiles(c))
            out.write(folder + u'/' + name, bytes);
        out.write(u"assets/images/library/"_s + QString::fromLatin1(book.folder) + u"_cover.jpg"_s,
                  drawCover(book, family));
    }
}

} // namespace sq::sample_assets
