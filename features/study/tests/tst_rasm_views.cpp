/*
 * Covers the helpers behind the rasm study views: splitting a rule's text into items, grouping
 * entries by word, and the wording of badges and page references. These are checked as plain
 * values. The last test drives the print cut view directly, painting it into an image and counting
 * its repaint requests, so it depends on the order of its steps: each expected count builds on the
 * one before.
 */
#include "data/rasm/rasm_data.h"
#include "data/rasm_ink/rasm_print_cut.h"
#include "data/study/study_sample.h"
#include "features/study/rasm/rasm_ink_rules.h"
#include "features/study/rasm/rasm_print_cut_view.h"

#include <QtCore/QJsonObject>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Each item as "text", a cited word as "﴿text﴾", its glued punctuation after "+".
QStringList shown(const QVariantList& items)
{
    QStringList out;
    // A missing key reads as false or as empty text, so a plain item needs neither the quran flag
    // nor a trail.
    for (const QVariant& v : items) {
        const QVariantMap item = v.toMap();
        QString text = item.value(u"quran"_s).toBool() ? u"﴿"_s + item.value(u"text"_s).toString() + u"﴾"_s
                                                      : item.value(u"text"_s).toString();
        if (!item.value(u"trail"_s).toString().isEmpty())
            text += u'+' + item.value(u"trail"_s).toString();
        out << text;
    }
    return out;
}

// A right triangle standing on the baseline at y = 0. Y grows downwards, so its top at -40 lies
// above the baseline and no part of it falls below.
RasmPrintCutPtr cut()
{
    return RasmPrintCut::fromJson(
        QJsonObject{{u"d"_s, u"M0 0L100 0L100 -40Z"_s}, {u"w"_s, 100}, {u"top"_s, -40}, {u"bottom"_s, 0}, {u"size"_s, 50}});
}

} // namespace

class TestRasmViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { resetStudySampleForTesting(); }

    void laysOutARuleText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        // The comma stands apart in the text but is attached to the word before it as its trail,
        // so the two form one item.
        QTest::newRow("a word and its comma are one item")
            << u"تحذف الألف ، وتثبت"_s << QStringList{u"تحذف"_s, u"الألف+،"_s, u"وتثبت"_s};
        // With no word before it there is nothing to attach to, so the mark becomes an item of its
        // own.
        QTest::newRow("leading punctuation stays alone") << u"، ثم كلمة"_s << QStringList{u"،"_s, u"ثم"_s, u"كلمة"_s};
        // The double space must not produce an empty item.
        QTest::newRow("no brackets: plain words only")
            << u"قاعدة بلا  أقواس"_s << QStringList{u"قاعدة"_s, u"بلا"_s, u"أقواس"_s};
        // The brackets are taken off a cited word and replaced by the quran flag; shown() puts
        // them back so that the flag is visible in the expected list.
        QTest::newRow("a cited word keeps the punctuation after it")
            << u"مثل ﴿ٱلصَّلَوٰةَ﴾ ، ثم ﴿ٱلزَّكَوٰةَ﴾ ."_s
            << QStringList{u"مثل"_s, u"﴿ٱلصَّلَوٰةَ﴾+،"_s, u"ثم"_s, u"﴿ٱلزَّكَوٰةَ﴾+."_s};
        // The whole run of marks becomes one trail, while the quotes touching the word remain part
        // of its text.
        QTest::newRow("a run of marks and a closing quote") << u"«قال» ؟!)"_s << QStringList{u"«قال»+؟!)"_s};
        // The comma has a character directly after it, so it neither splits the word nor becomes a
        // trail.
        QTest::newRow("punctuation inside a word is the word's") << u"ص،7 تم"_s << QStringList{u"ص،7"_s, u"تم"_s};
    }
    void laysOutARuleText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        QCOMPARE(shown(rasmBookTextItems(text)), items);
    }

    void groupsEntriesByWordInOrder()
    {
        auto rule = std::make_shared<RasmRule>();
        QList<RasmEntry> entries;
        // Word 3 comes first and again last, with word 1 between. The groups must come out by
        // ascending word, 1 then 3, while a and c keep their input order inside the second group.
        for (const auto& [word, text] : {std::pair{3, u"a"_s}, {1, u"b"_s}, {3, u"c"_s}})
            entries.append(RasmEntry{word, rule, RasmRole::Instance, text, {}});
        const QList<QList<RasmEntry>> groups = rasmEntriesByWord(entries);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups[0].size(), 1);
        QCOMPARE(groups[0][0].text, u"b"_s);
        QCOMPARE(groups[1].size(), 2);
        QCOMPARE(groups[1][0].text, u"a"_s);
        QCOMPARE(groups[1][1].text, u"c"_s);

        // The maps the tray hands the list group the same way.
        QVariantList maps;
        for (const RasmEntry& entry : entries)
            maps << rasmEntryMap(entry);
        // Takes entries already turned into maps and returns one map per group, with the word
        // number under "word" and that word's entries under "entries".
        const QVariantList byWord = RasmInkRules::byWord(maps);
        QCOMPARE(byWord.size(), 2);
        QCOMPARE(byWord[0].toMap().value(u"word"_s).toInt(), 1);
        QCOMPARE(byWord[1].toMap().value(u"entries"_s).toList().size(), 2);
        QCOMPARE(byWord[1].toMap().value(u"entries"_s).toList()[1].toMap().value(u"text"_s).toString(), u"c"_s);
    }

    void namesTheRole_data()
    {
        QTest::addColumn<RasmRole>("role");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        // An example shows the name of its role even when it has a label; only an instance shows
        // the label itself.
        QTest::newRow("example") << RasmRole::Example << u"على القاعدة"_s << u"مثال"_s;
        QTest::newRow("exception") << RasmRole::Exception << QString() << u"مستثنى"_s;
        QTest::newRow("instance with a label") << RasmRole::Instance << u"على القاعدة"_s << u"على القاعدة"_s;
        // An instance with no label gives an empty text, which stands for no badge.
        QTest::newRow("instance without: no badge") << RasmRole::Instance << QString() << QString();
    }
    void namesTheRole()
    {
        QFETCH(RasmRole, role);
        QFETCH(QString, label);
        QFETCH(QString, text);
        QCOMPARE(rasmBadgeText(rasmRoleName(role), label), text);
    }

    void refersToTheRulesPage()
    {
        QCOMPARE(rasmPageRef(7, false), u"إنباء الغمر، ص 7"_s);
        // The second argument selects Eastern digits for the page number; the rest of the
        // reference is the same.
        QCOMPARE(rasmPageRef(12, true), u"إنباء الغمر، ص ١٢"_s);
    }

    void repaintsOnlyWhatChanged()
    {
        RasmPrintCutView view;
        view.setHeight(30);
        const RasmPrintCutPtr first = cut();
        view.setCut(first);
        QCOMPARE(view.implicitWidth(), 39.2);
        // Setting the height while there was no cut and then setting the cut adds up to a single
        // repaint request.
        QCOMPARE(view.repaints(), 1);
        QImage image(64, 30, QImage::Format_ARGB32_Premultiplied);
        // Starting from full transparency means that a non-zero alpha can only come from the
        // view's own painting.
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            view.paint(&painter);
        }
        // The outline's baseline at 0.68 of the height: ink just above it, none below.
        QVERIFY(qAlpha(image.pixel(20, 19)) > 0);
        // The baseline lies at 0.68 × 30 = 20.4, so row 19 is just above it and row 23 clearly
        // below, away from any softened edge.
        QCOMPARE(qAlpha(image.pixel(20, 23)), 0);

        view.setCut(first); // the same cut, colour, scale and baseline
        // Black is already the view's colour, so setting it requests nothing and the count stays
        // at 1.
        view.setColor(Qt::black);
        QCOMPARE(view.repaints(), 1);
        view.setColor(Qt::red);
        QCOMPARE(view.repaints(), 2);
        {
            QPainter painter(&image);
            view.paint(&painter);
        }
        // Equal numbers do not make it the same cut: a separate object asks for a repaint, unlike
        // the repeated first one above. The count going from 2 to 3 also shows that painting in
        // between added no request.
        view.setCut(cut()); // another cut of the same numbers
        QCOMPARE(view.repaints(), 3);
        // The cut is unchanged, but the new height moves the baseline to 0.68 × 40 = 27.2 and
        // alters the scale, so the old picture no longer fits.
        view.setHeight(40); // another scale
        QCOMPARE(view.repaints(), 4);
    }
};

QTEST_MAIN(TestRasmViews)
#include "tst_rasm_views.moc"
