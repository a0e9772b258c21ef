// The rhetoric and reflections cards' rules: the tiles (text without markup or a numbered
// title line, the source line from the source else the book, the clips' caption once between
// the written notes and the clips), the count line and the card reader's sections.

#include "core/numerals/numerals.h"
#include "features/quran/study/study_reflection_cards.h"

#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::StringLiterals;

namespace {

// Builds a note in the map shape that ayahNoteTiles, ayahNoteCount and ayahNoteReaderSections
// read. The media list stays empty even for a clip, so isTalk alone tells written notes from clips
// here. A source or book left at its default is an invalid QVariant, the same as in the "neither"
// row of sources_data.
QVariantMap studyNoteMap(const QString& text, bool talk, const QVariant& source = {}, const QVariant& book = {})
{
    return {{u"text"_s, text}, {u"isTalk"_s, talk}, {u"source"_s, source}, {u"bookName"_s, book},
            {u"media"_s, QVariantList()}};
}

// Reduces the tiles to one flag each, in tile order, so comparing the list checks the number of
// tiles as well as where the caption falls. A tile without the key reads as false.
QList<bool> captions(const QVariantList& tiles)
{
    QList<bool> out;
    for (const QVariant& t : tiles)
        out << t.toMap().value(u"captionBefore"_s).toBool();
    return out;
}

} // namespace

class TstStudyReflectionRules : public QObject
{
    Q_OBJECT

private slots:
    // The numerals setting is global, and the count lines below expect Western digits such as "3".
    void initTestCase() { setNumeralsUseEastern(false); }

    void countAndCaption_data()
    {
        QTest::addColumn<QVariantList>("notes");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QList<bool>>("caption");
        const QVariantMap w = studyNoteMap(u"نص"_s, false);
        const QVariantMap t = studyNoteMap(u"مقطع"_s, true);
        // Three written notes take indexes 0 to 2, so the caption belongs to index 3, the first
        // clip. The clip at index 4 follows another clip and gets none. Two clips use the Arabic
        // dual, with no digit.
        QTest::newRow("three written, two clips")
            << QVariantList{w, w, w, t, t} << u"3 فوائد بلاغية · مقطعان"_s
            << QList<bool>{false, false, false, true, false};
        // With no written note ahead of them there is nothing to separate, so even the first clip
        // has no caption.
        QTest::newRow("clips only") << QVariantList{t, t, t} << u"3 مقاطع"_s << QList<bool>{false, false, false};
        QTest::newRow("one written") << QVariantList{w} << u"فائدة بلاغية واحدة"_s << QList<bool>{false};
        QTest::newRow("none") << QVariantList() << QString() << QList<bool>();
    }
    void countAndCaption()
    {
        QFETCH(QVariantList, notes);
        // QTEST fetches the expected column of the current row by its name, so only the input
        // needs a QFETCH.
        QTEST(ayahNoteCount(u"rhetoricalBenefit"_s, notes), "count");
        QTEST(captions(ayahNoteTiles(notes)), "caption");
    }

    // The source line and the reader's source: the source, else the book, else nothing.
    void sources_data()
    {
        QTest::addColumn<QVariant>("source");
        QTest::addColumn<QVariant>("book");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QVariant>("readerSource");
        QTest::newRow("source") << QVariant(u"مصدر"_s) << QVariant(u"كتاب"_s) << u"المصدر: مصدر"_s << QVariant(u"مصدر"_s);
        // The source here is a single space, not an empty string: a blank source must give way to
        // the book as a missing one does.
        QTest::newRow("empty source, a book") << QVariant(u" "_s) << QVariant(u"كتاب"_s) << u"المصدر: كتاب"_s
                                               << QVariant(u"كتاب"_s);
        // The tile's line is compared as a string, but the reader's source as a QVariant, so it
        // must be an invalid value and not an empty string.
        QTest::newRow("neither") << QVariant() << QVariant() << QString() << QVariant();
    }
    void sources()
    {
        QFETCH(QVariant, source);
        QFETCH(QVariant, book);
        const QVariantList notes{studyNoteMap(u"نص"_s, false, source, book)};
        QTEST(ayahNoteTiles(notes).first().toMap().value(u"source"_s).toString(), "line");
        const QVariantMap section = ayahNoteReaderSections(notes).first().toMap();
        QTEST(section.value(u"source"_s), "readerSource");
        QVERIFY(section.value(u"heading"_s).isNull());
        QCOMPARE(section.value(u"direction"_s).toString(), u"rtl"_s);
    }

    // A leading numbered title line goes from the tile and the reader; markup shows nowhere.
    void numberedTitleLineRemoved()
    {
        // The title line has an Eastern digit, a dash and a title, and ends at the line break; the
        // text to keep starts on the second line.
        const QVariantList notes{studyNoteMap(u"٣ - عنوان الفائدة\nنص <b>الفائدة</b>"_s, false)};
        const QString tile = ayahNoteTiles(notes).first().toMap().value(u"text"_s).toString();
        QVERIFY2(!tile.contains(u"عنوان"_s), qPrintable(tile));
        QVERIFY(tile.contains(u"نص"_s));
        // The reader's body must equal the tile's text, so a change to the cleaning of one has to
        // reach the other.
        QCOMPARE(ayahNoteReaderSections(notes).first().toMap().value(u"body"_s).toString(), tile);
    }

    // An unknown kind gives an empty map. A missing key also reads as false, so the waqafat
    // stepper check holds whether the flag is false or absent.
    void kinds()
    {
        QCOMPARE(StudyReflectionRules::kindOf(u"balagha"_s).value(u"stepper"_s).toBool(), true);
        QCOMPARE(StudyReflectionRules::kindOf(u"waqafat"_s).value(u"rich"_s).toBool(), true);
        QCOMPARE(StudyReflectionRules::kindOf(u"waqafat"_s).value(u"stepper"_s).toBool(), false);
        QVERIFY(StudyReflectionRules::kindOf(u"irab"_s).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstStudyReflectionRules)
#include "tst_study_reflection_rules.moc"
