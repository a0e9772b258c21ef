// The note views' rules: the place chips (one place none, two both, the tray's ayah here, a
// range whose ends meet in one edition ayah), the media rows (pictures, links, a video, a link
// of another scheme, nothing), the card reader's section of a note.

#include "core/numerals/numerals.h"
#include "features/study/notes/mukhtasar_extras.h"
#include "features/study/notes/study_note_item.h"

#include <QtTest/QTest>

using namespace sq;
using namespace Qt::StringLiterals;

// These let the lists travel through addColumn and QFETCH. The macro specialises a Qt template, so
// it has to stay at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(QList<sq::StudyNoteMedia>)
Q_DECLARE_METATYPE(QList<sq::AyahRangeNote>)

namespace {

// The url has no default, so each row states whether there is a link; an empty pair of braces
// passes none, as the rows for pictures do.
StudyNoteMedia medium(const QString& type, std::optional<QString> url, std::optional<QString> file = std::nullopt)
{
    return StudyNoteMedia{type, std::move(url), std::move(file)};
}

} // namespace

// Apart from the numerals setting, the tests change only values they build themselves, so they can
// run alone or in another order.
class TestStudyNoteRules : public QObject
{
    Q_OBJECT

private slots:
    // Puts Western digits back before each function and row, since the label rows expect them
    // while other tests here switch to Eastern ones.
    void init() { setNumeralsUseEastern(false); }

    void otherPlaces()
    {
        StudyNoteItem item;
        QVERIFY(studyNoteOtherPlaces(item).isEmpty());
        item.places = {{2, 255, 255}};
        // A single place gives no chips, just as no place does.
        QVERIFY(studyNoteOtherPlaces(item).isEmpty());
        item.places << HafsPlace{3, 2, 3};
        // With a second place both are returned, the first included, so the count goes from 0 to 2
        // and not to 1.
        QCOMPARE(studyNoteOtherPlaces(item).size(), 2);
    }

    void here_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<QList<int>>("hereAyahs");
        QTest::addColumn<bool>("here");
        QTest::newRow("inside") << 2 << QList<int>{6} << true;
        // Both ends of the range 5 to 8 belong to it, as this row and the next one show.
        QTest::newRow("the first end") << 2 << QList<int>{5} << true;
        QTest::newRow("the last end") << 2 << QList<int>{8} << true;
        // One ayah inside the range is enough: 9 lies outside and comes first, but 8 matches.
        QTest::newRow("one of two Hafs ayahs") << 2 << QList<int>{9, 8} << true;
        QTest::newRow("after") << 2 << QList<int>{9} << false;
        // Ayah 6 would fall within 5 to 8, so this row fails the match on the surah alone.
        QTest::newRow("another surah") << 3 << QList<int>{6} << false;
    }
    void here()
    {
        QFETCH(int, surah);
        QFETCH(QList<int>, hereAyahs);
        QFETCH(bool, here);
        QCOMPARE(studyNotePlaceIsHere(HafsPlace{2, 5, 8}, surah, hereAyahs), here);
    }

    void labels_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // The rows stream narrow literals, which QTest converts from UTF-8 to QString for this
        // column.
        QTest::addColumn<QString>("label");
        // The ayah a chip opens is the first end of its range in the edition's numbering, not the
        // Hafs number held in the place.
        QTest::addColumn<int>("opens");
        // The edition counts the opening surah's basmala apart: Hafs 1:2 is its ayah 1.
        QTest::newRow("one ayah") << 1 << 2 << 2 << "الفاتحة 1" << 1;
        // Each end is mapped by itself: Hafs 2 and 4 become 1 and 3, and the chip opens 1.
        QTest::newRow("a range") << 1 << 2 << 4 << "الفاتحة 1-3" << 1;
        // Hafs 2:1 and 2:2 are the edition's 2:1: one number, not a range.
        QTest::newRow("a range that meets in one edition ayah") << 2 << 1 << 2 << "البقرة 1" << 1;
    }
    void labels()
    {
        QFETCH(int, surah);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, label);
        QFETCH(int, opens);
        // The label takes the surah's name from its caller. Only surahs 1 and 2 occur in the rows;
        // a row for another one needs its name added here.
        const QString name = surah == 1 ? u"الفاتحة"_s : u"البقرة"_s;
        QCOMPARE(studyNotePlaceLabel(HafsPlace{surah, from, to}, name), label);
        QCOMPARE(studyNotePlaceAyah(HafsPlace{surah, from, to}), opens);
    }

    void labelsThroughTheNumerals()
    {
        setNumeralsUseEastern(true);
        // Both ends go through the numerals setting, while the hyphen between them stays.
        QCOMPARE(studyNotePlaceLabel(HafsPlace{18, 9, 12}, u"الكهف"_s), u"الكهف ٩-١٢"_s);
    }

    void media_data()
    {
        QTest::addColumn<QList<StudyNoteMedia>>("media");
        QTest::addColumn<QStringList>("pictures");
        QTest::addColumn<QStringList>("links");
        QTest::newRow("nothing") << QList<StudyNoteMedia>() << QStringList() << QStringList();
        // A picture row needs a file. An image that has only an address is dropped, and it isn't
        // turned into a link either.
        QTest::newRow("an image without a file") << QList<StudyNoteMedia>{medium(u"image"_s, u"https://x/a"_s)}
                                                  << QStringList() << QStringList();
        // Pictures keep the order of the media, b before a, and are not sorted; the website listed
        // first ends up among the links.
        QTest::newRow("pictures in order, then links")
            << QList<StudyNoteMedia>{medium(u"website"_s, u"https://example.org/a"_s), medium(u"image"_s, {}, u"b.webp"_s),
                                     medium(u"image"_s, {}, u"a.webp"_s)}
            << QStringList{"b.webp", "a.webp"} << QStringList{"المصدر على الشبكة https://example.org/a"};
        // A medium with an empty type gets the same label as a website, and http is accepted as
        // well as https.
        QTest::newRow("an empty type with a link") << QList<StudyNoteMedia>{medium(QString(), u"http://example.org/"_s)}
                                                    << QStringList() << QStringList{"المصدر على الشبكة http://example.org/"};
        QTest::newRow("a video") << QList<StudyNoteMedia>{medium(u"youtube"_s, u"https://www.youtube.com/watch?v=abc"_s)}
                                 << QStringList() << QStringList{"مشاهدة المقطع على يوتيوب https://www.youtube.com/watch?v=abc"};
        // The scheme decides before the type does: a video with an ftp address gets no row either.
        QTest::newRow("links of other schemes show no row")
            << QList<StudyNoteMedia>{medium(u"website"_s, u"javascript:alert(1)"_s), medium(u"website"_s, u"file:///etc/passwd"_s),
                                     medium(u"youtube"_s, u"ftp://example.org/v"_s)}
            << QStringList() << QStringList();
    }
    void media()
    {
        QFETCH(QList<StudyNoteMedia>, media);
        QFETCH(QStringList, pictures);
        QFETCH(QStringList, links);
        const StudyNoteMediaRows rows = studyNoteMediaRows(media);
        QCOMPARE(rows.pictures, pictures);
        QStringList got;
        // Label and address are joined into one string, so a single list comparison checks both,
        // along with their order and number.
        for (const StudyNoteLink& link : rows.links)
            got << link.label + u' ' + link.url;
        QCOMPARE(got, links);
        // The emptiness flag must agree with the two lists, since a note may have media entries
        // and still show no row.
        QCOMPARE(rows.isEmpty(), pictures.isEmpty() && links.isEmpty());
    }

    void shortTafsirExtras_data()
    {
        QTest::addColumn<bool>("aims");
        QTest::addColumn<QList<AyahRangeNote>>("benefits");
        // Ayahs count from 1, which leaves 0 free to stand for no passage.
        QTest::addColumn<int>("passageFrom"); // 0: none
        QTest::addColumn<int>("passageTo");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("passage");
        QTest::addColumn<bool>("empty");
        // The ends are joined by a two-dot leader here, not by the hyphen of the place chips.
        QTest::newRow("a passage of 5 to 9 alone") << false << QList<AyahRangeNote>() << 5 << 9 << QStringList()
                                                  << u"المقطع الموضوعي: الآيات ٥‥٩"_s << false;
        // Equal ends give the singular wording and one number.
        QTest::newRow("a passage of one ayah") << false << QList<AyahRangeNote>() << 7 << 7 << QStringList()
                                              << u"المقطع الموضوعي: الآية ٧"_s << false;
        // The texts are flattened in the order of the notes and of the texts within each; the
        // ranges are not part of the result.
        QTest::newRow("two notes of two texts each")
            << false << QList<AyahRangeNote>{{1, 2, {u"عيّنة: أ"_s, u"عيّنة: ب"_s}}, {3, 3, {u"عيّنة: ج"_s, u"عيّنة: د"_s}}} << 0 << 0
            << QStringList{"عيّنة: أ", "عيّنة: ب", "عيّنة: ج", "عيّنة: د"} << QString() << false;
        // Emptiness goes by the texts, not by the number of notes: two notes without texts still
        // count as nothing to show.
        QTest::newRow("benefit notes without texts") << false << QList<AyahRangeNote>{{1, 2, {}}, {3, 4, {}}} << 0 << 0
                                                     << QStringList() << QString() << true;
        QTest::newRow("aims alone") << true << QList<AyahRangeNote>() << 0 << 0 << QStringList() << QString() << false;
        QTest::newRow("all empty") << false << QList<AyahRangeNote>() << 0 << 0 << QStringList() << QString() << true;
    }
    void shortTafsirExtras()
    {
        QFETCH(bool, aims);
        QFETCH(QList<AyahRangeNote>, benefits);
        QFETCH(int, passageFrom);
        QFETCH(int, passageTo);
        QFETCH(QStringList, texts);
        QFETCH(QString, passage);
        QFETCH(bool, empty);
        setNumeralsUseEastern(true);
        std::optional<AyahRangeNote> range;
        if (passageFrom)
            range = AyahRangeNote{passageFrom, passageTo, {}};
        QCOMPARE(mukhtasarBenefits(benefits), texts);
        // The line is asked for only when there is a passage; rows without one compare an empty
        // string with an empty string.
        QCOMPARE(range ? mukhtasarPassageLine(*range) : QString(), passage);
        QCOMPARE(mukhtasarExtrasEmpty(aims ? std::optional(u"عيّنة: مقاصد"_s) : std::nullopt, benefits, range), empty);
    }

    void readerSection()
    {
        // The heading is present in the map but holds an invalid QVariant, which is read as no
        // heading, so the title takes its place.
        StudyNoteItem item = StudyNoteItem::fromMap({{u"heading"_s, QVariant()}, {u"title"_s, u"عيّنة: عنوان"_s},
                                                     {u"text"_s, u"عيّنة: نص"_s}, {u"source"_s, u"عيّنة: مصدر"_s}});
        AyahReaderSection section = cardReaderSectionOf(item);
        QCOMPARE(section.heading.value_or(QString()), u"عيّنة: عنوان"_s);
        QCOMPARE(section.body, u"عيّنة: نص"_s);
        QCOMPARE(section.source.value_or(QString()), u"عيّنة: مصدر"_s);
        QVERIFY(!section.leftToRight);
        // Once a heading is set it wins over the title, which the item still carries.
        item.heading = u"مقاطع مرئية"_s;
        QCOMPARE(cardReaderSectionOf(item).heading.value_or(QString()), u"مقاطع مرئية"_s);
    }
};

QTEST_MAIN(TestStudyNoteRules)
#include "tst_study_note_rules.moc"
