/*
 * Pins down the Markdown that marksMarkdown() builds from a list of marks. A table compares whole
 * output strings, blank lines and final newline included, and checks that the input list is left
 * as it was. Two further tests cover the digit switch and parse the output with Qt's own Markdown
 * reader to count headings and quotes. The digit switch is global, so it is set before and reset
 * after each test and data row.
 */
#include "core/numerals/numerals.h"
#include "features/study/bookmarks_notes/marks_markdown.h"

#include <QtGui/QTextBlock>
#include <QtGui/QTextDocument>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

// The data table stores its values by meta-type; these declare the two column types that are not
// basic ones. The macro has to stand at global scope.
Q_DECLARE_METATYPE(QList<sq::MarkdownMark>)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Surahs 1 and 2 get real names and any other gets its number as a name. Page and note default to
// absent, so a row states just what it is about.
MarkdownMark mark(int surah, int ayah, const QString& text, std::optional<int> page = std::nullopt, const QString& note = {})
{
    const QString name = surah == 1 ? u"الفاتحة"_s : surah == 2 ? u"البقرة"_s : QString::number(surah);
    return MarkdownMark{surah, name, ayah, text, page, note};
}

} // namespace

class TestMarksMarkdown : public QObject
{
    Q_OBJECT

private slots:
    void init() { setNumeralsUseEastern(true); }
    void cleanup() { setNumeralsUseEastern(false); }

    void text_data()
    {
        QTest::addColumn<QList<MarkdownMark>>("marks");
        QTest::addColumn<std::optional<QString>>("label");
        QTest::addColumn<QString>("expected");

        // An empty list still yields the title and a count of zero, with no blank line after it.
        QTest::newRow("none") << QList<MarkdownMark>{} << std::optional<QString>() << u"# العلامات\n\nعدد العلامات: ٠\n"_s;
        // The ayah's closing number is dropped from the quote because the bold line already gives
        // it. The note loses its outer whitespace.
        QTest::newRow("a label, the page, the end number gone")
            << QList<MarkdownMark>{mark(1, 2, u"ٱلرَّحْمَٰنِ ٱلرَّحِيمِ ٢"_s, 1, u"  ملاحظة تجريبية \n"_s)}
            << std::optional<QString>(u"أخضر"_s)
            << u"# العلامات · أخضر\n\nعدد العلامات: ١\n\n## سورة الفاتحة\n\n**الآية ٢ · صفحة ١**\n\n> ٱلرَّحْمَٰنِ ٱلرَّحِيمِ\n\nملاحظة تجريبية\n"_s;
        QTest::newRow("no page, an empty ayah, a blank note")
            << QList<MarkdownMark>{mark(2, 5, QString(), std::nullopt, u" \n "_s)} << std::optional<QString>()
            << u"# العلامات\n\nعدد العلامات: ١\n\n## سورة البقرة\n\n**الآية ٥**\n"_s;
        // Once the number is removed nothing is left, so the quote is omitted altogether, just as
        // for an empty ayah.
        QTest::newRow("an ayah of its number alone")
            << QList<MarkdownMark>{mark(2, 5, u" ٥ "_s)} << std::optional<QString>()
            << u"# العلامات\n\nعدد العلامات: ١\n\n## سورة البقرة\n\n**الآية ٥**\n"_s;
        // The number inside stays because a letter follows it. The last one uses the extended
        // Arabic-Indic digits, a separate Unicode range that has to be recognised too.
        QTest::newRow("digits inside stay, the end ones go (extended digits too)")
            << QList<MarkdownMark>{mark(2, 7, u"أ ١٢ ب ۱۲"_s)} << std::optional<QString>()
            << u"# العلامات\n\nعدد العلامات: ١\n\n## سورة البقرة\n\n**الآية ٧**\n\n> أ ١٢ ب\n"_s;
        QTest::newRow("western digits at the end stay")
            << QList<MarkdownMark>{mark(2, 7, u"أ ب 12"_s)} << std::optional<QString>()
            << u"# العلامات\n\nعدد العلامات: ١\n\n## سورة البقرة\n\n**الآية ٧**\n\n> أ ب 12\n"_s;
        // The end means the end of the whole text, not of each line, so the number closing the
        // first line survives.
        QTest::newRow("a number before a last line is not the end")
            << QList<MarkdownMark>{mark(2, 7, u"أ ٣\nب"_s)} << std::optional<QString>()
            << u"# العلامات\n\nعدد العلامات: ١\n\n## سورة البقرة\n\n**الآية ٧**\n\n> أ ٣\n> ب\n"_s;
        // Input order 2:9, 1:3, 2:4, 1:1 comes out as 1:1, 1:3, 2:4, 2:9, and a surah heading is
        // written only where the surah changes.
        QTest::newRow("surah 2 before 1 comes after; ayahs ascending; one surah line per run")
            << QList<MarkdownMark>{mark(2, 9, u"ج"_s), mark(1, 3, u"ب"_s), mark(2, 4, u"د"_s), mark(1, 1, u"أ"_s)}
            << std::optional<QString>()
            << u"# العلامات\n\nعدد العلامات: ٤\n\n## سورة الفاتحة\n\n**الآية ١**\n\n> أ\n\n**الآية ٣**\n\n> ب\n\n"
               u"## سورة البقرة\n\n**الآية ٤**\n\n> د\n\n**الآية ٩**\n\n> ج\n"_s;
        // The final newline does not shield the number before it, which is still removed. The
        // empty inner line becomes the quote prefix with its trailing space, and the note's CRLF
        // becomes a plain newline.
        QTest::newRow("lines trimmed, an empty inner line the bare prefix, a note's lines kept")
            << QList<MarkdownMark>{mark(2, 3, u"  أ  \n\n ب ٣\n"_s, 2, u"سطر\r\nثان"_s)} << std::optional<QString>()
            << u"# العلامات\n\nعدد العلامات: ١\n\n## سورة البقرة\n\n**الآية ٣ · صفحة ٢**\n\n> أ\n> \n> ب\n\nسطر\nثان\n"_s;
    }
    void text()
    {
        QFETCH(QList<MarkdownMark>, marks);
        QFETCH(std::optional<QString>, label);
        QFETCH(QString, expected);
        // Kept to catch an implementation that sorts or trims the caller's list in place.
        const QList<MarkdownMark> before = marks;
        QCOMPARE(marksMarkdown(marks, label), expected);
        QCOMPARE(marks, before);
    }

    void westernDigitsFollowTheSwitch()
    {
        // Overrides what init() set. The switch affects only the numbers that are written: the
        // Eastern number closing the ayah text is still stripped with it off.
        setNumeralsUseEastern(false);
        QCOMPARE(marksMarkdown({mark(2, 12, u"أ ١٢"_s, 3)}, std::nullopt),
                 u"# العلامات\n\nعدد العلامات: 1\n\n## سورة البقرة\n\n**الآية 12 · صفحة 3**\n\n> أ\n"_s);
    }

    // A Markdown reader finds one title, a heading per surah and a quote per quoted ayah.
    void aMarkdownReaderSeesTheStructure()
    {
        // Four marks but three quotes expected: the text of 1:4 is only its number, so it has no
        // quote. The marks span two surahs and arrive out of order, yet each surah must get a
        // single heading.
        const QString text = marksMarkdown({mark(2, 9, u"ج ٩"_s, 5, u"ملاحظة تجريبية"_s), mark(1, 3, u"ب ٣"_s),
                                            mark(1, 4, u"٤"_s), mark(2, 4, u"د"_s)},
                                           u"ذهبي"_s);
        QTextDocument document;
        document.setMarkdown(text);
        int titles = 0;
        int surahs = 0;
        int quotes = 0;
        // Each quoted ayah here is one line and so one text block, which is why counting quoted
        // blocks counts quotes.
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const int level = block.blockFormat().headingLevel();
            titles += level == 1;
            surahs += level == 2;
            quotes += block.blockFormat().hasProperty(QTextFormat::BlockQuoteLevel)
                      && block.blockFormat().intProperty(QTextFormat::BlockQuoteLevel) > 0;
        }
        QCOMPARE(titles, 1);
        QCOMPARE(surahs, 2);
        QCOMPARE(quotes, 3);
    }
};

QTEST_GUILESS_MAIN(TestMarksMarkdown)
#include "tst_marks_markdown.moc"
