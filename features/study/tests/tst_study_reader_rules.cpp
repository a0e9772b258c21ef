/*
 * Checks how a surah's facts become copied text, a source line, cells, sections and range chips,
 * and how the card reader joins its sections and steps its text size. The tests share process-wide
 * state: the preferences, the numerals setting, the haptics sink, the text scale and the
 * remembered answer to whether the study data is a sample. Preferences and that answer are set up
 * once before the first test, while numerals, sink and scale go back to their defaults after each
 * one. A test that changes the asset overlay has to restore it, and the sample answer, itself.
 */
#include "core/assets/asset_bundle.h"
#include "core/numerals/numerals.h"
#include "core/platform/haptics.h"
#include "core/prefs/preference_store.h"
#include "core/prefs/preferences.h"
#include "core/settings/study_text_scale.h"
#include "data/study/study_sample.h"
#include "features/study/card_reader/ayah_card_reader.h"
#include "features/study/shared/study_clipboard.h"
#include "features/study/shared/study_screen_scale.h"
#include "features/study/surah_info/surah_info_chip_images.h"
#include "features/study/surah_info/surah_info_facts.h"
#include "features/study/surah_info/surah_info_view_model.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUrl>
#include <QtGui/QImage>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

Q_DECLARE_METATYPE(QList<sq::AyahReaderSection>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// The source line as the facts end with it over data without the sample marker.
const QString kRealSource = u"المصدر: vududuro radedava surahs.example، معلومات السور"_s;

// Only the fields that are set here produce output: the introduction and the topics become the two
// sections the view model test counts.
SurahInfo sampleInfo()
{
    SurahInfo info;
    info.revelationType = u"مكية"_s;
    info.revelationOrder = 69;
    // The outer spaces are there to be trimmed, and the 18 shows that digits inside a text are not
    // converted.
    info.introduction = u"  نبذة 18  "_s;
    // The first line becomes a point and the second a numbered item, whose range in parentheses
    // the view model turns into a chip.
    info.topics = u"* موضوع:\n1. قصة (9-26)"_s;
    return info;
}

} // namespace

class TestStudyReaderRules : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Keeps the run away from the user's stored settings, so it must come before the first use
        // of a preference.
        Preferences::installForTesting(std::make_unique<MemoryPreferenceStore>());
        resetStudySampleForTesting();
        // The expected source line holds only for data without the sample marker. A failure here
        // stops the whole run, instead of each test failing on its source line.
        QVERIFY(!isSampleStudyData());
    }
    void cleanup()
    {
        setNumeralsUseEastern(false);
        // The sink set in screenScaleSteps captures a local counter by reference, and that counter
        // is gone by now. It is removed before the scale changes, so nothing can call it any more.
        Haptics::setSink({});
        StudyTextScale::instance()->set(1.0);
    }

    void plainTextWithInfo()
    {
        setNumeralsUseEastern(true);
        const SurahInfoFacts facts{18, u"الكهف"_s, 110, sampleInfo()};
        // The numbers of the facts line follow the numerals setting, while the 18 and the 9-26
        // inside the record's texts stay as written. Each part is set off by a blank line, and the
        // source comes last.
        QCOMPARE(facts.plainText(),
                 u"عن سورة الكهف\nمكية، آياتها ١١٠، ترتيبها في المصحف ١٨، ترتيبها في النزول ٦٩\n"
                 "\nنبذة عن السورة\nنبذة 18\n"
                 "\nموضوعاتها\n* موضوع:\n1. قصة (9-26)\n"
                 "\n"_s + kRealSource);
    }

    void plainTextWithoutInfo_data()
    {
        QTest::addColumn<std::optional<int>>("ayahs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ayah count known") << std::optional<int>(7)
                                          << u"عن سورة الفاتحة\nآياتها 7، ترتيبها في المصحف 1\n\n"_s + kRealSource;
        // An unknown count drops its whole phrase rather than showing 0. Without a record the type
        // and the order of revelation are left out in the same way.
        QTest::newRow("ayah count unknown") << std::optional<int>()
                                            << u"عن سورة الفاتحة\nترتيبها في المصحف 1\n\n"_s + kRealSource;
    }
    void plainTextWithoutInfo()
    {
        QFETCH(std::optional<int>, ayahs);
        QFETCH(QString, expected);
        // The outer parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((SurahInfoFacts{1, u"الفاتحة"_s, ayahs, std::nullopt}).plainText(), expected);
    }

    void factsFromQml()
    {
        const QVariantMap map{{u"surah"_s, 18},
                              {u"name"_s, u"الكهف"_s},
                              {u"ayahCount"_s, QVariant()},
                              {u"info"_s, sampleInfo().toMap()}};
        const SurahInfoFacts facts = SurahInfoFacts::fromMap(map);
        // The invalid ayahCount in the map arrives as no count, not as 0.
        QCOMPARE(facts, (SurahInfoFacts{18, u"الكهف"_s, std::nullopt, sampleInfo()}));
        QCOMPARE(SurahInfoFacts::fromMap({{u"surah"_s, 2}}).info, std::nullopt);
    }

    // Over the sample the line says it is a sample; without the marker it names the source.
    void sourceLine()
    {
        QCOMPARE(surahInfoSourceLine(), kRealSource);
        QTemporaryDir overlay;
        // Opening a file for writing doesn't create its folders, so the path has to exist first.
        QVERIFY(QDir(overlay.path()).mkpath(u"assets/data"_s));
        QFile marker(overlay.filePath(QString::fromLatin1(kStudySampleMarkerKey)));
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.write("{}");
        marker.close();
        AssetBundle::setOverlayRoot(overlay.path());
        // The answer about the sample is remembered, so each change of the overlay root needs a
        // reset after it before the new root counts.
        resetStudySampleForTesting();
        // The line is kept and the overlay undone before any check on it: a failing check returns
        // at once and would leave later tests on a folder that is deleted with this function.
        const QString sample = surahInfoSourceLine();
        AssetBundle::setOverlayRoot({});
        resetStudySampleForTesting();
        QVERIFY(sample.startsWith(u"المصدر: "_s));
        QVERIFY(sample.contains(u"عيّنة"_s));
        QVERIFY(!sample.contains(u"vududuro"_s));
        // Shows that the overlay and the remembered answer are really back to the state the other
        // tests expect.
        QCOMPARE(surahInfoSourceLine(), kRealSource);
    }

    void rangeChips_data()
    {
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("first");
        QTest::newRow("one ayah") << 18 << 9 << 9 << u"الآية ٩"_s << 9;
        QTest::newRow("a range") << 18 << 9 << 26 << u"الآيات ٩-٢٦"_s << 9;
        // Hafs 18:85 is the edition's 83, while the range 9 to 26 above keeps its numbers, so the
        // offset can't be taken as one constant for a surah.
        QTest::newRow("shown in the edition's numbering") << 18 << 85 << 85 << u"الآية ٨٣"_s << 83;
        // The wording is chosen after the mapping: a single Hafs ayah becomes a range, and the
        // chip opens its first ayah, 6.
        QTest::newRow("one Hafs ayah over two of the edition's") << 1 << 7 << 7 << u"الآيات ٦-٧"_s << 6;
    }
    void rangeChips()
    {
        QFETCH(int, surah);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, text);
        QFETCH(int, first);
        setNumeralsUseEastern(true);
        const SurahInfoRangeChip chip = surahInfoRangeChip(surah, from, to);
        QCOMPARE(chip.text, text);
        QCOMPARE(chip.firstAyah, first);
    }

    void readerTexts_data()
    {
        QTest::addColumn<QList<AyahReaderSection>>("sections");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QString>("shared");
        const QString ayah = u"ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ"_s;
        // Each body is trimmed, so the first loses its spaces and line break, and the bodies are
        // joined by two blank lines. The shared text puts the ayah and one blank line before the
        // same result.
        QTest::newRow("two sections, headings and sources left out")
            << QList<AyahReaderSection>{{u"  أول\n"_s, u"عنوان"_s, u"مصدر"_s, false}, {u"Second"_s, {}, {}, true}}
            << u"أول\n\n\nSecond"_s << ayah + u"\n\nأول\n\n\nSecond"_s;
        QTest::newRow("one body") << QList<AyahReaderSection>{{u"نص"_s, {}, {}, false}} << u"نص"_s
                                  << ayah + u"\n\nنص"_s;
    }
    void readerTexts()
    {
        QFETCH(QList<AyahReaderSection>, sections);
        QFETCH(QString, plain);
        QFETCH(QString, shared);
        QCOMPARE(cardReaderPlainText(sections), plain);
        QCOMPARE(cardReaderShareText(u"ٱللَّهُ لَآ إِلَٰهَ إِلَّا هُوَ"_s, sections), shared);
    }

    void readerSectionsFromQml()
    {
        const QList<AyahReaderSection> sections = AyahReaderSection::fromList(
            {QVariantMap{{u"body"_s, u"نص"_s}, {u"heading"_s, u""_s}, {u"source"_s, QVariant()}},
             QVariantMap{{u"body"_s, u"Text"_s}, {u"heading"_s, u"Sahih"_s}, {u"direction"_s, u"ltr"_s}}});
        // An empty heading and an invalid source both arrive as absent. The direction is left to
        // right only for the map that says ltr; the one without a direction keeps false.
        QCOMPARE(sections, (QList<AyahReaderSection>{{u"نص"_s, {}, {}, false}, {u"Text"_s, u"Sahih"_s, {}, true}}));
        QVERIFY(!AyahCardReader::screenProperties(1, {}, u"t"_s, {}, 1, 1, u"a"_s));
    }

    void scaleSteps_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<int>("direction");
        QTest::addColumn<std::optional<double>>("next");
        // No value means that there is no further step in that direction, which is how a caller
        // can tell the end of the ladder.
        QTest::newRow("minus at the smallest") << 0.86 << -1 << std::optional<double>();
        QTest::newRow("plus at the smallest") << 0.86 << 1 << std::optional<double>(0.93);
        QTest::newRow("plus at 1.42") << 1.42 << 1 << std::optional<double>(1.5);
        QTest::newRow("plus at the largest") << 1.5 << 1 << std::optional<double>();
        QTest::newRow("minus at the largest") << 1.5 << -1 << std::optional<double>(1.42);
        // A size that is not on the ladder moves to the next level in the direction asked for:
        // from 1.04 up to 1.08.
        QTest::newRow("between levels") << 1.04 << 1 << std::optional<double>(1.08);
    }
    void scaleSteps()
    {
        QFETCH(double, current);
        QFETCH(int, direction);
        QFETCH(std::optional<double>, next);
        // Optionals are compared exactly, without the tolerance QCOMPARE has for plain doubles, so
        // the rows must hold the ladder's own values.
        QCOMPARE(studyScaleStep(current, direction), next);
    }

    // One tick and one stored change per step that moves; none at the end of the ladder.
    void screenScaleSteps()
    {
        int ticks = 0;
        // Only selection clicks are counted; each adds 1 and another kind adds 0.
        Haptics::setSink([&ticks](HapticKind kind) { ticks += kind == HapticKind::SelectionClick; });
        // Starts one level below the largest, so the first step moves and the second can't.
        // Setting the scale directly gives no tick, as the count of 1 below shows.
        StudyTextScale::instance()->set(1.42);
        StudyScreenScale scale;
        QVERIFY(scale.step(1));
        QCOMPARE(scale.current(), 1.5);
        // The step is written through to the shared scale and not held only by this screen.
        QCOMPARE(StudyTextScale::instance()->current(), 1.5);
        QCOMPARE(ticks, 1);
        QVERIFY(!scale.canGrow());
        // At the end a step returns false, and neither the ticks nor the changes go up.
        QVERIFY(!scale.step(1));
        QCOMPARE(ticks, 1);
        QCOMPARE(scale.changes(), 1);
    }

    // A ranged item's chip: inside the text's block, a link to its ayah around its picture at
    // the chip's size; the picture itself drawn at twice that size.
    void rangeChipInline()
    {
        const QString html = SurahInfoViewModel::richTextWithChip(
            {QVariantMap{{u"kind"_s, u"plain"_s}, {u"text"_s, u"قصة <b>"_s}}}, 17, 400, Qt::black, Qt::gray, Qt::darkRed,
            u"الآيات ٩-٢٦"_s, 9, 10.5, QColor(0xFF8B6B2E));
        QVERIFY(html.endsWith(u"</a></div>"_s));
        QVERIFY(html.contains(u"قصة &lt;b&gt;"_s));
        // The picture's address carries the colour as lower-case alpha, red, green and blue, then
        // the size in whole pixels, so 10.5 becomes 11, then the text.
        QVERIFY(html.contains(u"<a href=\"ayah:9\"><img src=\"image://surahinfochip/ff8b6b2e/11/"_s));
        QCOMPARE(SurahInfoViewModel::linkAyah(u"ayah:9"_s), 9);
        // A link that isn't to an ayah gives 0, which is no ayah's number.
        QCOMPARE(SurahInfoViewModel::linkAyah(u"https://example.org"_s), 0);

        SurahInfoChipImages images;
        QSize size;
        // The label is percent-encoded because it holds a space and Arabic letters; the id has the
        // same three parts as the address above, without the provider's name.
        const QString id = u"ff8b6b2e/10/"_s + QString::fromLatin1(QUrl::toPercentEncoding(u"الآيات ٩-٢٦"_s));
        const QImage image = images.requestImage(id, &size, {});
        const QSizeF logical = SurahInfoChipImages::chipSize(u"الآيات ٩-٢٦"_s, 10);
        QCOMPARE(size, logical.toSize());
        // Doubling comes before rounding, so the pixels need not be twice the reported size: a
        // width of 40.3 is reported as 40 but drawn 81 wide.
        QCOMPARE(image.size(), (logical * 2).toSize());
        QCOMPARE(image.devicePixelRatio(), 2.0);
        // The outline is drawn, the corners outside it are not.
        QVERIFY(qAlpha(image.pixel(image.width() / 2, 1)) > 0);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    void selectionAsPlainText()
    {
        // Qt's text documents separate lines and paragraphs with U+2028 and U+2029; both become
        // ordinary line breaks in the copied text.
        QCOMPARE(studySelectionPlainText(u"أ\u2028ب\u2029ج"_s), u"أ\nب\nج"_s);
        // The text's own markup is escaped while the break stays a real tag, so breaks have to be
        // made after the escaping.
        QVERIFY(StudyClipboard::bodyHtml(u"<b>&\n"_s, 18, 1.95, false).contains(u"&lt;b&gt;&amp;<br/>"_s));
    }

    // The view model's sections and blocks over a record: chips from two sections, the
    // intro flagged, the gaps, the labels through the numerals setting, the ranges mapped.
    void viewModel()
    {
        setNumeralsUseEastern(true);
        SurahInfoViewModel model;
        model.setFacts({{u"surah"_s, 18}, {u"name"_s, u"الكهف"_s}, {u"ayahCount"_s, 110}, {u"info"_s, sampleInfo().toMap()}});
        // The four cells match the four facts of the plain text: type, ayah count, place in the
        // mushaf and order of revelation.
        QCOMPARE(model.cells().size(), 4);
        QCOMPARE(model.cells()[1].toMap().value(u"value"_s).toString(), u"١١٠"_s);
        QVERIFY(model.hasChips());
        const QVariantList sections = model.sections();
        QCOMPARE(sections.size(), 2);
        QVERIFY(sections[0].toMap().value(u"intro"_s).toBool());
        const QVariantList blocks = sections[1].toMap().value(u"blocks"_s).toList();
        QCOMPARE(blocks.size(), 2);
        QCOMPARE(blocks[0].toMap().value(u"kind"_s).toString(), u"point"_s);
        // The first block of a section has no gap above it; the item after it gets 8.
        QCOMPARE(blocks[0].toMap().value(u"gap"_s).toDouble(), 0.0);
        const QVariantMap item = blocks[1].toMap();
        QCOMPARE(item.value(u"kind"_s).toString(), u"item"_s);
        QCOMPARE(item.value(u"gap"_s).toDouble(), 8.0);
        // The label is the item's number alone, in the digits of the setting and without the dot
        // of the source text.
        QCOMPARE(item.value(u"label"_s).toString(), u"١"_s);
        QCOMPARE(item.value(u"rangeText"_s).toString(), u"الآيات ٩-٢٦"_s);
        QCOMPARE(item.value(u"rangeAyah"_s).toInt(), 9);

        SurahInfo one;
        one.names = u"أسماء"_s;
        // Setting new facts replaces the earlier ones entirely: no chips remain, and with no type,
        // count or order of revelation only the place in the mushaf is left as a cell.
        model.setFacts({{u"surah"_s, 1}, {u"name"_s, u"الفاتحة"_s}, {u"info"_s, one.toMap()}});
        QVERIFY(!model.hasChips());
        QCOMPARE(model.cells().size(), 1);
    }
};

// The chip test measures and draws text, which needs fonts and so a GUI application; the variant
// without one would not do here.
QTEST_MAIN(TestStudyReaderRules)
#include "tst_study_reader_rules.moc"
