// The sayings views' rules: the runs of a saying (markers, quotations in both bracket forms and
// across a line break, a marker first, unclosed brackets, a marker with other digits), the
// heading rule at 12 and 13 words and for a summary, the note lines, the download panel's size
// and progress lines, the source line of the sample and of the real pack.

#include "core/numerals/numerals.h"
#include "features/study/sayings/saying_runs.h"
#include "features/study/sayings/sayings_views.h"

#include <QtTest/QTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// A run as one line: "p:text", "q:text" or "m:digits".
QStringList shapes(const QString& text)
{
    // Coverage is measured with start and length, not with text, because a marker's or quotation's
    // text leaves its brackets out. For أ[^12]ب[^3] the runs span 1, 5, 1 and 4 characters, which
    // adds up to the 11 of the whole.
    QStringList out;
    qsizetype at = 0;
    for (const SayingRun& run : sayingRuns(text)) {
        // The runs cover the text in order, with no gap.
        if (run.start != at)
            return {u"gap at %1"_s.arg(at)};
        at = run.start + run.length;
        // Whatever is neither Plain nor Quotation is written as a marker, so a new kind needs its
        // own prefix here.
        const char* kind = run.kind == SayingRun::Kind::Plain ? "p:" : run.kind == SayingRun::Kind::Quotation ? "q:" : "m:";
        out << QString::fromLatin1(kind) + run.text;
    }
    // A lost tail leaves no gap between runs, so it is caught only here. Empty text has no runs
    // and passes with 0 equal to 0.
    if (at != text.size())
        return {u"short by %1"_s.arg(text.size() - at)};
    return out;
}

// The words are numbered from 1, so words(8) is an exact prefix of words(13); the heading rows
// build their expected text on that.
QString words(int n)
{
    QStringList out;
    for (int i = 1; i <= n; ++i)
        out << u"كلمة%1"_s.arg(i);
    return out.join(u' ');
}

} // namespace

class TestSayingRules : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test function and each data row. The setting outlasts a function, so
    // without this the Eastern digits of one test would reach the next; richText counts on the
    // Western (1).
    void init() { setNumeralsUseEastern(false); }

    void runs_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("plain") << u"عيّنة: نص"_s << QStringList{u"p:عيّنة: نص"_s};
        QTest::newRow("marker first") << u"[^2]قال"_s << QStringList{u"m:2"_s, u"p:قال"_s};
        QTest::newRow("ornate quotation") << u"قال ﴿الحمد لله﴾ ثم"_s
                                          << QStringList{u"p:قال "_s, u"q:الحمد لله"_s, u"p: ثم"_s};
        QTest::newRow("braces") << u"{رب العالمين}"_s << QStringList{u"q:رب العالمين"_s};
        QTest::newRow("over a line break") << u"أ ﴿سطر\nسطر﴾"_s << QStringList{u"p:أ "_s, u"q:سطر\nسطر"_s};
        // The first closing bracket ends a quotation. A greedy match would make one quotation out
        // of both and the word between them.
        QTest::newRow("shortest quotation") << u"﴿أ﴾ و ﴿ب﴾"_s << QStringList{u"q:أ"_s, u"p: و "_s, u"q:ب"_s};
        // The closing bracket need not be of the same form as the opening one.
        QTest::newRow("mixed brackets") << u"{أ﴾"_s << QStringList{u"q:أ"_s};
        // Without a closing bracket the opening one stays in the plain text, so no character is
        // lost.
        QTest::newRow("unclosed") << u"﴿أ ب"_s << QStringList{u"p:﴿أ ب"_s};
        QTest::newRow("marker between") << u"أ[^12]ب[^3]"_s << QStringList{u"p:أ"_s, u"m:12"_s, u"p:ب"_s, u"m:3"_s};
        // Only ASCII digits make a marker.
        QTest::newRow("eastern digits") << u"[^٢]"_s << QStringList{u"p:[^٢]"_s};
        QTest::newRow("no digits") << u"[^]"_s << QStringList{u"p:[^]"_s};
        // A marker inside brackets splits the quotation: markers are read first.
        QTest::newRow("marker in a quotation") << u"﴿أ[^1]ب﴾"_s << QStringList{u"p:﴿أ"_s, u"m:1"_s, u"p:ب﴾"_s};
        // Empty text gives no run at all, not one empty plain run.
        QTest::newRow("empty") << QString() << QStringList{};
    }
    void runs()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        QCOMPARE(shapes(text), expected);
    }

    void plainReading()
    {
        setNumeralsUseEastern(true);
        // Braces come out as the ornate brackets, and a marker as its number in parentheses, in
        // the digits of the setting.
        QCOMPARE(sayingPlainText(u"[^2]قال {رب} [^10]"_s), u"(٢)قال ﴿رب﴾ (١٠)"_s);
    }

    void richText()
    {
        const QString html = sayingRichText(u"<b>&[^1]{رب}"_s, {u"HafsUthmanic"_s, 15.5, QColor(0x8B4513), 10.5, Qt::red});
        // The saying's own markup is text.
        QVERIFY2(html.startsWith(u"&lt;b&gt;&amp;"_s), qPrintable(html));
        QVERIFY2(html.contains(u"vertical-align:top\">(1)</span>"_s), qPrintable(html));
        QVERIFY2(html.contains(u"font-family:'HafsUthmanic'"_s) && html.contains(u"#8b4513\">﴿رب﴾"_s), qPrintable(html));
        // A plain run gets no span, so the default style leaves no trace; only the line break is
        // turned into a tag.
        QCOMPARE(sayingRichText(u"أ\nب"_s, {}), u"أ<br/>ب"_s);
    }

    void heading_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected"); // "-" for none
        // Above 12 words the heading is cut to the first 8 and an ellipsis; 12 words are kept
        // whole.
        QTest::newRow("13 words") << words(13) << u"تفسير"_s << words(8) + u" …"_s;
        QTest::newRow("12 words") << words(12) << u"تفسير"_s << words(12);
        QTest::newRow("summary") << words(3) << u"إجمال معنى الآية"_s << u"-"_s;
        QTest::newRow("no words") << QString() << QString() << u"-"_s;
        QTest::newRow("no kind") << words(2) << QString() << words(2);
    }
    void heading()
    {
        QFETCH(QString, words);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        // The dash keeps a missing heading apart from one that is present but empty, which would
        // compare as an empty string.
        QCOMPARE(sayingHeading(words, kind).value_or(u"-"_s), expected);
    }

    void noteLines()
    {
        setNumeralsUseEastern(true);
        // Only the note's own number follows the numerals setting; the 12 inside the text stays as
        // it was written.
        QCOMPARE(sayingNoteLine(3, u"رواه 12"_s, true), u"(٣) تعليق: رواه 12"_s);
        QCOMPARE(sayingNoteLine(3, u"رواه 12"_s, false), u"(٣) رواه 12"_s);
    }

    void panelLines_data()
    {
        QTest::addColumn<bool>("eastern");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        // A size of 0 means it is not known, so the line ends without a size instead of showing
        // zero.
        QTest::newRow("unreachable") << true << qint64(0) << u"يُنزَّل مرة ويُقرأ دون اتصال"_s;
        QTest::newRow("3 MiB eastern") << true << qint64(3145728) << u"يُنزَّل مرة ويُقرأ دون اتصال · ٣ م.ب"_s;
        // 2621440 / 1048576 is 2.5, which is shown as 3: sizes are rounded to whole units and a
        // half goes up.
        QTest::newRow("rounded") << false << qint64(2621440) << u"يُنزَّل مرة ويُقرأ دون اتصال · 3 م.ب"_s;
    }
    void panelLines()
    {
        QFETCH(bool, eastern);
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        setNumeralsUseEastern(eastern);
        QCOMPARE(sayingsSizeLine(bytes), expected);
    }

    void progressLabels_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<QString>("expected");
        QTest::newRow("start") << 0.0 << u"٠٪"_s;
        // The download fills the first 0.9 of the progress, so 0.45 / 0.9 is 50 %. By the same
        // rule 0.899 gives 99.9, rounded to 100, and from 0.9 itself the label changes to the
        // preparing text.
        QTest::newRow("half of the download") << 0.45 << u"٥٠٪"_s;
        QTest::newRow("just before preparing") << 0.899 << u"١٠٠٪"_s;
        QTest::newRow("preparing") << 0.9 << u"يُجهَّز…"_s;
    }
    void progressLabels()
    {
        QFETCH(double, progress);
        QFETCH(QString, expected);
        setNumeralsUseEastern(true);
        QCOMPARE(sayingsProgressLabel(progress), expected);
    }

    void sourceLines()
    {
        QVERIFY(sayingsSourceLine(true).contains(u"عيّنة"_s));
        QVERIFY(!sayingsSourceLine(false).contains(u"عيّنة"_s));
        QVERIFY(sayingsSourceLine(false).startsWith(u"المصدر: "_s));
    }

    void sectionMaps()
    {
        const QVariantList maps = sayingSectionMaps({{u"أ"_s, u"نوع"_s, {{u"نص"_s, {{2, u"ح"_s, true}}}}}});
        // A missing level yields an empty list or map instead of a crash, so a wrong key shows up
        // as n being 0 in the check below.
        const QVariantMap note = maps.value(0).toMap()[u"sayings"_s].toList().value(0).toMap()[u"notes"_s].toList().value(0).toMap();
        QCOMPARE(note[u"n"_s].toInt(), 2);
        QVERIFY(note[u"commentary"_s].toBool());
    }
};

// Starts without a GUI application, so a test that needs windows or fonts can't be added here
// without changing the macro.
QTEST_GUILESS_MAIN(TestSayingRules)
#include "tst_saying_rules.moc"
