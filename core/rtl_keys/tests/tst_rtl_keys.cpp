/*
 * Checks the three plain functions behind the arrow keys: isRightToLeftText, moveCaret and
 * mirroredArrowFor. Each has a table of named rows and a test that QtTest runs once per row,
 * pairing them by the _data suffix; columns are fetched by name and type, so a change to a column
 * must be made in both. Enum values travel as int and are cast back in the test.
 */
#include "core/rtl_keys/rtl_text_arrow_keys.h"
#include "core/rtl_keys/rtl_text_direction.h"
#include "core/rtl_keys/text_caret_moves.h"

#include <QtTest/QTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

// Makes the optional known to Qt's type system, so that the "own" column can store it.
Q_DECLARE_METATYPE(std::optional<Qt::LayoutDirection>)

class RtlKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void direction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<Qt::LayoutDirection>>("own");
        QTest::addColumn<int>("ambient");
        QTest::addColumn<bool>("rightToLeft");
        const std::optional<Qt::LayoutDirection> none;
        QTest::newRow("an Arabic word") << u"بسم"_s << none << int(Qt::LeftToRight) << true;
        QTest::newRow("digits and a space first") << u"12 سورة"_s << none << int(Qt::LeftToRight) << true;
        // The ambient direction is right to left and Arabic follows, yet the leading Latin letter
        // alone decides.
        QTest::newRow("a Latin letter first") << u"a بسم"_s << none << int(Qt::RightToLeft) << false;
        QTest::newRow("Hebrew") << u"שלום"_s << none << int(Qt::LeftToRight) << true;
        QTest::newRow("presentation forms") << u"\uFEFB"_s << none << int(Qt::LeftToRight) << true;
        QTest::newRow("empty on a right-to-left screen") << u""_s << none << int(Qt::RightToLeft) << true;
        // The field's own direction wins over the ambient one when there is no letter.
        QTest::newRow("empty with its own left-to-right")
            << u""_s << std::optional(Qt::LeftToRight) << int(Qt::RightToLeft) << false;
        QTest::newRow("digits only, left-to-right screen") << u"123"_s << none << int(Qt::LeftToRight) << false;
        // U+064E lies inside the Arabic range but is a mark, and the full stop is punctuation; the
        // scan must pass both and decide by U+0628.
        QTest::newRow("marks then a letter") << u"\u064E.\u0628"_s << none << int(Qt::LeftToRight) << true;
        // This letter takes two UTF-16 units and lies outside the right-to-left ranges. Read unit
        // by unit it would be skipped, and the Arabic letter would wrongly give true.
        QTest::newRow("a supplementary letter") << u"\U00010400\u0628"_s << none << int(Qt::RightToLeft) << false;
        // Syriac is right to left elsewhere but not one of our ranges.
        QTest::newRow("Syriac") << u"\u0710"_s << none << int(Qt::RightToLeft) << false;
    }
    void direction()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<Qt::LayoutDirection>, own);
        QFETCH(int, ambient);
        QFETCH(bool, rightToLeft);
        QCOMPARE(isRightToLeftText(text, own, Qt::LayoutDirection(ambient)), rightToLeft);
    }

    void caretMoves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<bool>("extend");
        QTest::addColumn<int>("newAnchor");
        QTest::addColumn<int>("newCursor");
        // The words span 0 to 3, 4 to 8 and 9 to 15, which the positions in the rows below refer
        // to.
        const QString words = u"بسم الله الرحمن"_s; // 3 + 1 + 4 + 1 + 6
        const int ch = int(CaretUnit::Character), wd = int(CaretUnit::Word), ln = int(CaretUnit::Line);
        QTest::newRow("a character forward") << words << 2 << 2 << ch << true << false << 3 << 3;
        QTest::newRow("a character back") << words << 2 << 2 << ch << false << false << 1 << 1;
        QTest::newRow("at the end") << words << 15 << 15 << ch << true << false << 15 << 15;
        QTest::newRow("extend forward") << words << 2 << 2 << ch << true << true << 2 << 3;
        // Without extend, a selection collapses to the edge in the move's direction and goes no
        // further: 5, not 6.
        QTest::newRow("a selection collapses to its end") << words << 1 << 5 << ch << true << false << 5 << 5;
        // The anchor is after the cursor here; the lower position, 1, is still the one taken for a
        // move back.
        QTest::newRow("a selection collapses to its start") << words << 5 << 1 << ch << false << false << 1 << 1;
        QTest::newRow("word forward from inside") << words << 1 << 1 << wd << true << false << 3 << 3;
        // From a word's end the move skips the space and stops at the end of the next word: 3 to
        // 8. Back moves stop at a word's start, so 6 goes to 4.
        QTest::newRow("word forward from an end") << words << 3 << 3 << wd << true << false << 8 << 8;
        QTest::newRow("word back") << words << 6 << 6 << wd << false << false << 4 << 4;
        QTest::newRow("word back extends") << words << 6 << 6 << wd << false << true << 6 << 4;
        // No line edge is passed to moveCaret in this test, so a line move runs to the ends of the
        // text, 15 and 0.
        QTest::newRow("line forward") << words << 6 << 6 << ln << true << false << 15 << 15;
        QTest::newRow("line back extends") << words << 6 << 6 << ln << false << true << 6 << 0;
        // The emoji fills units 1 and 2, so one step goes from 1 to 3 and does not split the pair.
        QTest::newRow("a surrogate pair is one character") << u"a\U0001F600b"_s << 1 << 1 << ch << true << false << 3 << 3;
    }
    void caretMoves()
    {
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, cursor);
        QFETCH(int, unit);
        QFETCH(bool, forward);
        QFETCH(bool, extend);
        QFETCH(int, newAnchor);
        QFETCH(int, newCursor);
        const CaretMove move{CaretUnit(unit), forward, extend};
        const TextSelectionEnds after = moveCaret(text, {anchor, cursor}, move);
        QCOMPARE(after.anchor, newAnchor);
        QCOMPARE(after.cursor, newCursor);
    }

    void arrowRows_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("mirrored");
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("extend");
        const int ch = int(CaretUnit::Character), wd = int(CaretUnit::Word), ln = int(CaretUnit::Line);
        QTest::newRow("left") << int(Qt::Key_Left) << int(Qt::NoModifier) << true << ch << false;
        QTest::newRow("shift right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << true << ch << true;
        QTest::newRow("control left") << int(Qt::Key_Left) << int(Qt::ControlModifier) << true << wd << false;
        QTest::newRow("control shift left") << int(Qt::Key_Left) << int(Qt::ControlModifier | Qt::ShiftModifier) << true << wd << true;
        QTest::newRow("alt left") << int(Qt::Key_Left) << int(Qt::AltModifier) << true << ln << false;
        QTest::newRow("alt shift right") << int(Qt::Key_Right) << int(Qt::AltModifier | Qt::ShiftModifier) << true << ln << true;
        // The keypad flag must not stop an arrow from being mirrored.
        QTest::newRow("keypad left") << int(Qt::Key_Left) << int(Qt::KeypadModifier) << true << ch << false;
        // In this row and the two below, unit and extend are fillers: the test returns before
        // comparing them.
        QTest::newRow("meta left") << int(Qt::Key_Left) << int(Qt::MetaModifier) << false << 0 << false;
        QTest::newRow("control alt left") << int(Qt::Key_Left) << int(Qt::ControlModifier | Qt::AltModifier) << false << 0 << false;
        QTest::newRow("up") << int(Qt::Key_Up) << int(Qt::NoModifier) << false << 0 << false;
    }
    void arrowRows()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, mirrored);
        QFETCH(int, unit);
        QFETCH(bool, extend);
        const auto arrow = mirroredArrowFor(key, Qt::KeyboardModifiers(modifiers));
        // Checked before the early return, so a row expecting a move cannot pass by getting none.
        QCOMPARE(arrow.has_value(), mirrored);
        if (!arrow)
            return;
        QCOMPARE(arrow->left, key == Qt::Key_Left);
        // Forward must equal left for both keys, with or without modifiers.
        QCOMPARE(arrow->move.forward, key == Qt::Key_Left);
        QCOMPARE(int(arrow->move.unit), unit);
        QCOMPARE(arrow->move.extend, extend);
    }
};

// No GUI application is needed: the tested functions take plain values, without a window or a text
// field.
QTEST_GUILESS_MAIN(RtlKeysTest)
#include "tst_rtl_keys.moc"
