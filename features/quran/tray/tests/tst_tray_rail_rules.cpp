// The rail's, menus' and listening card's rules as tables: menu placement, entries, rail
// sizes, the play slot's rows, the start fallbacks, the playback block, chip labels, the
// clock and the side the card shows.

#include "features/quran/tray/tray_listening_rules.h"
#include "features/quran/tray/tray_play_start.h"
#include "features/quran/tray/tray_rail_rules.h"

#include "core/numerals/numerals.h"

#include <QtTest/QTest>

#include <cmath>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sets only what says which ayah is current and in what state. Positions, durations and step flags
// keep their defaults, so a test that depends on them sets them itself.
TrayPlayback railRulesState(QuranPlaybackStatus status, std::optional<int> surah, std::optional<int> ayah)
{
    TrayPlayback p;
    p.status = status;
    p.surah = surah;
    p.ayah = ayah;
    return p;
}

} // namespace

// The rules under test are free functions that get all their input as arguments, apart from the
// numeral setting, which is global. Most tests are pairs: the _data function fills a table and the
// function of the same name runs once for each row, fetching columns by their names.
class TstTrayRailRules : public QObject
{
    Q_OBJECT

private slots:
    // The numeral setting outlives a test, and two tests below switch it to Eastern digits.
    // Resetting it before each row keeps the expected texts independent of the order in which
    // tests run.
    void init() { setNumeralsUseEastern(false); }

    // The width is the screen less both insets and 16, but at most 300. A 390 screen leaves 374
    // and is cut to 300, while 340 with insets of 20 and 20 leaves 284.
    void menuWidthFollowsTheScreen_data()
    {
        QTest::addColumn<double>("screen");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("right");
        QTest::addColumn<double>("width");
        QTest::newRow("390 wide: 300") << 390.0 << 0.0 << 0.0 << 300.0;
        QTest::newRow("300 wide: 284") << 300.0 << 0.0 << 0.0 << 284.0;
        // 316 − 16 is 300, the point where the limit starts to apply.
        QTest::newRow("316 wide: exactly 300") << 316.0 << 0.0 << 0.0 << 300.0;
        QTest::newRow("insets count") << 340.0 << 20.0 << 20.0 << 284.0;
    }
    void menuWidthFollowsTheScreen()
    {
        QFETCH(double, screen);
        QFETCH(double, left);
        QFETCH(double, right);
        QFETCH(double, width);
        QCOMPARE(railMenuWidth(screen, QMarginsF(left, 0, right, 0)), width);
    }

    // The menu keeps 8 from its anchor and 8 from the screen edge, so the room on a side is the
    // distance from anchor to edge less 16. It goes below when its content fits there or when
    // above offers no more room. The cap is the larger of the two rooms, and the menu is centred
    // on the anchor, then kept at least 8 from the left edge.
    void menuGoesBelowOrAbove_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<bool>("laidOut");
        QTest::addColumn<double>("content");
        QTest::addColumn<bool>("above");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<double>("cap");
        // A 390 × 800 screen without insets; the menu is 300 wide.
        QTest::newRow("near the bottom, more room above") << QRectF(20, 700, 44, 44) << true << 200.0 << true
                                                        << QRectF(8, 492, 300, 200) << 684.0;
        // Both rooms are 362: 378 − 16 above and 800 − 422 − 16 below. The tie goes below, and the
        // 500 high content is cut to 362.
        QTest::newRow("the same room both ways: below") << QRectF(100, 378, 44, 44) << true << 500.0 << false
                                                        << QRectF(8, 430, 300, 362) << 362.0;
        // Below there is 800 − 540 − 16 = 244, enough for 100, so the larger room above does not
        // pull the menu up. The cap still reports that larger room, 484.
        QTest::newRow("fits below although above is larger") << QRectF(175, 500, 40, 40) << true << 100.0 << false
                                                             << QRectF(45, 548, 300, 100) << 484.0;
        // Without an anchor the menu hangs from 800 / 3 + 0.5, about 267.17. That puts its top at
        // 275.17 and leaves 516.83 as the cap, and x is (390 − 300) / 2 = 45.
        QTest::newRow("not laid out: a third down, centred") << QRectF() << false << 120.0 << false
                                                             << QRectF(45, 800.0 / 3 + 0.5 + 8, 300, 120) << 800 - (800.0 / 3 + 0.5) - 16;
    }
    void menuGoesBelowOrAbove()
    {
        QFETCH(QRectF, anchor);
        QFETCH(bool, laidOut);
        QFETCH(double, content);
        QFETCH(bool, above);
        QFETCH(QRectF, rect);
        QFETCH(double, cap);
        // An empty optional means the anchor has no geometry yet. That is not the same as an empty
        // rectangle, which would be taken as a place at the origin.
        const RailMenuPlacement p = layOutRailMenu(laidOut ? std::optional<QRectF>(anchor) : std::nullopt,
                                                   QSizeF(390, 800), QMarginsF(), 300, content);
        QCOMPARE(p.above, above);
        // Compared with a tolerance, because the row without an anchor works with thirds of 800.
        QVERIFY2(qAbs(p.cap - cap) < 0.01, qPrintable(QString::number(p.cap)));
        QCOMPARE(p.rect.width(), rect.width());
        QVERIFY2(qAbs(p.rect.x() - rect.x()) < 0.01, qPrintable(QString::number(p.rect.x())));
        QVERIFY2(qAbs(p.rect.y() - rect.y()) < 0.01, qPrintable(QString::number(p.rect.y())));
        QVERIFY2(qAbs(p.rect.height() - rect.height()) < 0.01, qPrintable(QString::number(p.rect.height())));
    }

    // The lower limit on the cap wins over the free room. The anchor spans 40 to 160 on a 200 high
    // screen, which leaves 200 − 160 − 16 = 24 below and 40 − 16 = 24 above, so 96 has to overlap
    // the anchor.
    void menuCapIsNeverBelow96()
    {
        // A 200 high screen with an anchor filling most of it: both spaces are small.
        const RailMenuPlacement p = layOutRailMenu(QRectF(100, 40, 40, 120), QSizeF(390, 200), QMarginsF(), 300, 400);
        QCOMPARE(p.cap, 96.0);
        QCOMPARE(p.rect.height(), 96.0);
        // Kept on screen: the top is clamped into 8..(200 − 8 − 96).
        QVERIFY(p.rect.top() >= 8 && p.rect.bottom() <= 192);
    }

    // Titles and subtitles are two lists of equal length matched by position, and an empty
    // subtitle stands for an entry that has none. The enum travels as an int and is cast back in
    // the test.
    void menuEntries_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<bool>("bookmarked");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("fromWord");
        QTest::addColumn<QString>("tafsir");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QStringList>("subtitles");
        QTest::newRow("play with a word") << int(RailMenu::Play) << false << QString() << true << QString()
                                          << QStringList{u"من بداية الآية"_s, u"من الكلمة المحددة"_s}
                                          << QStringList{QString(), QString()};
        // Without a selected word to play from, the second entry is left out rather than shown
        // disabled.
        QTest::newRow("play without a word") << int(RailMenu::Play) << false << QString() << false << QString()
                                             << QStringList{u"من بداية الآية"_s} << QStringList{QString()};
        QTest::newRow("mark, not saved, no note") << int(RailMenu::Mark) << false << QString() << false << QString()
            << QStringList{u"حفظ الآية"_s, u"ملاحظة على الآية"_s}
            << QStringList{u"في المحفوظات"_s, u"اكتب ملاحظتك، واختر لون الآية أو أزله"_s};
        // A note made only of spaces still counts as a saved note: the subtitle offers to edit it.
        // Blank tafsir text is treated the other way further down.
        QTest::newRow("mark, saved, a note of spaces") << int(RailMenu::Mark) << true << u"   "_s << false << QString()
            << QStringList{u"حفظ الآية"_s, u"ملاحظة على الآية"_s}
            << QStringList{u"في المحفوظات، المس لإزالتها"_s, u"تعديل الملاحظة المحفوظة ولون الآية"_s};
        QTest::newRow("share") << int(RailMenu::Share) << false << QString() << false << QString()
            << QStringList{u"نسخ النص"_s, u"مشاركة النص"_s, u"صورة الآية"_s, u"تخصيص الصورة"_s, u"تحديد عدة آيات"_s}
            << QStringList{QString(), u"النص مع مرجع الآية"_s, u"بخط المصحف نفسه"_s, u"الخلفية والشكل قبل المشاركة"_s,
                           u"إلى آية أخرى، لنسخها أو مشاركتها نصًّا أو صورة"_s};
        QTest::newRow("more") << int(RailMenu::More) << false << QString() << false << QString()
            << QStringList{u"سمّع من هنا"_s, u"خيارات الاستماع"_s, u"اختيار أدواتك"_s}
            << QStringList{u"يتابعك من هذه الآية حتى تتوقف"_s, u"ما يُتلى، وتكرار الآية، والسرعة"_s,
                           u"الأدوات الأربع في الدرج وترتيبها"_s};
        // The entries after the book titles depend on the text: the copy entry appears only when
        // there is tafsir to copy.
        QTest::newRow("books with text") << int(RailMenu::Books) << false << QString() << false << u"نص"_s
            << QStringList{u"كتاب أ"_s, u"كتاب ب"_s, u"عرض التفسير تحت كل آية"_s, u"نسخ التفسير"_s}
            << QStringList{QString(), QString(), QString(), QString()};
        // Spaces, a line break and a tab count as no text, so the copy entry disappears and three
        // entries remain.
        QTest::newRow("books, text of blanks only") << int(RailMenu::Books) << false << QString() << false << u" \n\t"_s
            << QStringList{u"كتاب أ"_s, u"كتاب ب"_s, u"عرض التفسير تحت كل آية"_s}
            << QStringList{QString(), QString(), QString()};
        // The menu value is valid but has nothing to list, so callers must expect an empty result.
        QTest::newRow("the note menu has no entries") << int(RailMenu::Note) << false << QString() << false << QString()
                                                      << QStringList{} << QStringList{};
    }
    void menuEntries()
    {
        QFETCH(int, menu);
        QFETCH(bool, bookmarked);
        QFETCH(QString, note);
        QFETCH(bool, fromWord);
        QFETCH(QString, tafsir);
        QFETCH(QStringList, titles);
        QFETCH(QStringList, subtitles);
        RailMenuInputs in;
        // Leading blanks, a run of spaces and a tab are put in on purpose, to show that the sample
        // of the play entry is cleaned up.
        in.ayahText = u"  ٱللَّهُ   لَآ\tإِلَٰهَ إِلَّا هُوَ"_s;
        in.selectedWordText = u"هُوَ"_s;
        in.hasPlayFromWord = fromWord;
        in.bookmarked = bookmarked;
        in.noteText = note;
        in.books = {u"كتاب أ"_s, u"كتاب ب"_s};
        // A zero-based index into the books above, so the second book is the checked one.
        in.chosenBook = 1;
        in.tafsirText = tafsir;
        const QList<RailMenuEntry> entries = railMenuEntries(RailMenu(menu), in);
        QStringList gotTitles;
        QStringList gotSubtitles;
        for (const RailMenuEntry& e : entries) {
            gotTitles << e.title;
            gotSubtitles << e.subtitle;
        }
        QCOMPARE(gotTitles, titles);
        QCOMPARE(gotSubtitles, subtitles);
        if (RailMenu(menu) == RailMenu::Play) {
            // The sample is the first three words of the ayah joined by single spaces, whatever
            // blanks separated them in the input.
            QCOMPARE(entries.first().sample, u"ٱللَّهُ لَآ إِلَٰهَ"_s);
            if (fromWord)
                QVERIFY(entries.at(1).dividerBefore);
        }
        if (RailMenu(menu) == RailMenu::Mark) {
            QCOMPARE(entries.first().checked, bookmarked);
            // The spoken form joins title and subtitle with an Arabic comma and a space, so the
            // saved state reaches a screen reader through the subtitle.
            QCOMPARE(entries.first().spoken(), titles.first() + u"، "_s + subtitles.first());
        }
        if (RailMenu(menu) == RailMenu::Books) {
            QVERIFY(!entries.at(0).checked);
            QVERIFY(entries.at(1).checked);
            // Index 2 is the first entry after the two books, where the divider separates the
            // choice of a book from the actions.
            QVERIFY(entries.at(2).dividerBefore);
        }
    }

    // Fixes the strings used as keys along with the texts shown or spoken. A change to a key
    // breaks whatever finds an item by it, even though nothing on screen looks different.
    void doorsAndKeys()
    {
        const QList<RailDoor> saved = railDoors(true);
        QCOMPARE(saved.size(), 4);
        // The menu of a door is optional, and the first door has none. Code that walks the doors
        // has to test it before dereferencing, as the last door's menu is below.
        QVERIFY(!saved.at(0).menu);
        QCOMPARE(saved.at(1).glyph, TrayGlyph::BookmarkSaved);
        QVERIFY(saved.at(1).lit);
        QCOMPARE(saved.at(1).semantics, u"علامة: الآية محفوظة، ولونها وملاحظتها"_s);
        QCOMPARE(railDoors(false).at(1).glyph, TrayGlyph::Bookmark);
        QCOMPARE(railDoorKey(*saved.at(3).menu), u"tray-inline-more"_s);
        QCOMPARE(railMenuKey(RailMenu::TextSize), u"menu-textSize"_s);
        QCOMPARE(railMenuText(RailMenu::Books), u"RailMenu.books"_s);
        // The lookup returns an optional, so a name that matches no menu can be told apart from a
        // real one.
        QCOMPARE(railMenuNamed(u"share"_s), std::optional<RailMenu>(RailMenu::Share));
        QCOMPARE(railSwatchSpoken(0), u"تلوين الآية: ذهبي"_s);
        // 1.15 × 100 is slightly under 115 in floating point, so the percentage has to be rounded;
        // cutting it off would print 114.
        QCOMPARE(railTextSizePercent(1.15), u"115٪"_s);
        // Only the digits change with the setting; the Arabic percent sign is used in both forms.
        // init() switches back before the next test.
        setNumeralsUseEastern(true);
        QCOMPARE(railTextSizePercent(0.86), u"٨٦٪"_s);
    }

    // The rows sit on both sides of each step: below 360 the diameter is 44, from 360 it is 46,
    // and from 390 it is 48. The lower bound of a step belongs to the larger size.
    void railSizes_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("diameter");
        QTest::newRow("359") << 359.0 << 44.0;
        QTest::newRow("360") << 360.0 << 46.0;
        QTest::newRow("389") << 389.0 << 46.0;
        QTest::newRow("390") << 390.0 << 48.0;
    }
    void railSizes()
    {
        QFETCH(double, width);
        QFETCH(double, diameter);
        QCOMPARE(trayRailButtonDiameter(width), diameter);
    }

    // The padding is half of what the button leaves of the height, kept within 4 to 12. For
    // example (64 − 48) / 2 is 8 and stays, while (54 − 48) / 2 is 3 and becomes 4, and (80 − 44)
    // / 2 is 18 and becomes 12.
    void railPadding_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("diameter");
        QTest::addColumn<double>("padding");
        QTest::newRow("54 with 48: 3 clamped up to 4") << 54.0 << 48.0 << 4.0;
        QTest::newRow("68 with 44: 12") << 68.0 << 44.0 << 12.0;
        QTest::newRow("80 with 44: clamped down to 12") << 80.0 << 44.0 << 12.0;
        QTest::newRow("64 with 48: 8") << 64.0 << 48.0 << 8.0;
    }
    void railPadding()
    {
        QFETCH(double, height);
        QFETCH(double, diameter);
        QFETCH(double, padding);
        QCOMPARE(trayRailPadding(height, diameter), padding);
    }

    void railSlotsAndShapes()
    {
        // The argument tells whether the ayah is saved. The slots are checked by position below,
        // so inserting or moving one means updating every index here.
        const QList<TrayRailSlot> plain = trayRailTodaySlots(false);
        QStringList labels;
        for (const TrayRailSlot& s : plain)
            labels << s.label;
        QCOMPARE(labels, (QStringList{u"مشاركة"_s, u"نسخ الآية"_s, u"تلوين الآية"_s, u"التفسير"_s, u"حفظ الآية"_s, u"تسميع"_s}));
        QVERIFY(plain.at(2).swatchHover);
        QCOMPARE(plain.at(2).guideTarget, u"tray.highlighter"_s);
        QCOMPARE(plain.at(5).guideTarget, u"tray.recite"_s);
        // Saving changes the label, the glyph and the style of slot 4, so the same button then
        // offers to remove the mark.
        const TrayRailSlot saved = trayRailTodaySlots(true).at(4);
        QCOMPARE(saved.label, u"إزالة علامة الآية"_s);
        QCOMPARE(saved.glyph, TrayGlyph::BookmarkSaved);
        QCOMPARE(saved.style, TrayRailStyle::Accent);
        QCOMPARE(trayRailGlyphSize(TrayGlyph::Pause), 20.0);
        QCOMPARE(trayRailGlyphSize(TrayGlyph::Mic), 23.0);

        // The first flag alone gives no shape and the second alone a plain pill, both even though
        // the last argument is true. The last one has three states: unset gives the fading pill,
        // while a plain false joins the rail to the card.
        QCOMPARE(trayRailShapeOf(true, false, true), TrayRailShape::None);
        QCOMPARE(trayRailShapeOf(false, true, true), TrayRailShape::Pill);
        QCOMPARE(trayRailShapeOf(false, false, std::nullopt), TrayRailShape::FadingPill);
        QCOMPARE(trayRailShapeOf(false, false, false), TrayRailShape::Joined);
    }

    // The rail follows the first card as the carousel pages away (one page 400 wide).
    void railFollowsTheFirstCard_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("shift");
        QTest::addColumn<double>("opacity");
        QTest::addColumn<bool>("hits");
        const int full = int(TrayRailShape::Pill), pill = int(TrayRailShape::FadingPill), joined = int(TrayRailShape::Joined);
        QTest::newRow("full at 0") << full << 0.0 << 0.0 << 1.0 << true;
        QTest::newRow("full at 0.01") << full << 0.01 << 0.0 << 1.0 << true;
        QTest::newRow("full at 0.5") << full << 0.5 << 0.0 << 1.0 << true;
        QTest::newRow("full at 1.2") << full << 1.2 << 0.0 << 1.0 << true;
        QTest::newRow("pill at 0") << pill << 0.0 << 0.0 << 1.0 << true;
        // Opacity falls as 1 − 2p, so 0.01 gives 0.98 and the pill is gone at half a page.
        QTest::newRow("pill at 0.01") << pill << 0.01 << 0.0 << 0.98 << true;
        QTest::newRow("pill at 0.5") << pill << 0.5 << 0.0 << 0.0 << false;
        QTest::newRow("pill at 1.2") << pill << 1.2 << 0.0 << 0.0 << false;
        QTest::newRow("joined at 0") << joined << 0.0 << 0.0 << 1.0 << true;
        // The shift is p times the page width: 0.01 × 400 = 4. A movement this small must not
        // switch off the buttons.
        QTest::newRow("joined at 0.01") << joined << 0.01 << 4.0 << 1.0 << true;
        // The rail is still fully opaque here but already takes no taps, so hits cannot be derived
        // from opacity alone.
        QTest::newRow("joined at 0.5") << joined << 0.5 << 200.0 << 1.0 << false;
        // 1.2 × 400 would be 480; the shift is held at one page, 400.
        QTest::newRow("joined at 1.2 stops at one page") << joined << 1.2 << 400.0 << 1.0 << false;
        // A negative p, from dragging back past the first card, counts as 0 so that the rail does
        // not move the other way.
        QTest::newRow("joined before the first card") << joined << -0.3 << 0.0 << 1.0 << true;
    }
    void railFollowsTheFirstCard()
    {
        QFETCH(int, shape);
        QFETCH(double, p);
        const TrayRailTie tie = trayRailWithFirstCard(TrayRailShape(shape), p, 400);
        QFETCH(double, shift);
        QFETCH(double, opacity);
        QFETCH(bool, hits);
        // Compared by absolute difference, because QCOMPARE on doubles is relative and works badly
        // when the expected value is 0.
        QVERIFY2(std::abs(tie.shift - shift) < 1e-9, qPrintable(QString::number(tie.shift)));
        QVERIFY2(std::abs(tie.opacity - opacity) < 1e-9, qPrintable(QString::number(tie.opacity)));
        QCOMPARE(tie.hits, hits);
    }

    // The tray stands on 2:5 in every row. Only playback of exactly that ayah changes the button;
    // anything else leaves it offering to play from here.
    void playSlotRows_data()
    {
        QTest::addColumn<bool>("service");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("glyph");
        QTest::addColumn<int>("tap");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<bool>("holdable");
        const int play = int(TrayGlyph::Play);
        // The status and place in this row are not used: without a service the test passes an
        // empty state, which must look like an idle button.
        QTest::newRow("no service") << false << 0 << 2 << 5 << u"تشغيل من هذه الآية"_s << play << int(TrayRailTap::RailPlay)
                                    << false << true;
        // While its own ayah loads, the button takes neither a tap nor a hold, so a second press
        // cannot start or pause anything halfway. Buffering gives the same result.
        QTest::newRow("this ayah loading") << true << int(QuranPlaybackStatus::loading) << 2 << 5 << u"جارٍ التحميل"_s << play
                                           << int(TrayRailTap::None) << true << false;
        QTest::newRow("this ayah buffering") << true << int(QuranPlaybackStatus::buffering) << 2 << 5 << u"جارٍ التحميل"_s
                                             << play << int(TrayRailTap::None) << true << false;
        QTest::newRow("this ayah playing") << true << int(QuranPlaybackStatus::playing) << 2 << 5 << u"إيقاف مؤقت"_s
                                           << int(TrayGlyph::Pause) << int(TrayRailTap::TogglePause) << false << false;
        // The one row where the button has both a tap and a hold on the current ayah. It has its
        // own tap value so that releasing a long press does not also resume playback.
        QTest::newRow("this ayah paused") << true << int(QuranPlaybackStatus::paused) << 2 << 5 << u"متابعة التلاوة"_s << play
                                          << int(TrayRailTap::TogglePauseUnlessHeld) << false << true;
        QTest::newRow("another ayah playing") << true << int(QuranPlaybackStatus::playing) << 2 << 6 << u"تشغيل من هذه الآية"_s
                                              << play << int(TrayRailTap::RailPlay) << false << true;
        // The ayah number matches but the surah does not, which shows that both are compared.
        QTest::newRow("another surah loading") << true << int(QuranPlaybackStatus::loading) << 3 << 5
                                               << u"تشغيل من هذه الآية"_s << play << int(TrayRailTap::RailPlay) << false << true;
        // Completed playback counts as nothing current, so the button starts the ayah afresh
        // instead of resuming.
        QTest::newRow("this ayah completed") << true << int(QuranPlaybackStatus::completed) << 2 << 5
                                             << u"تشغيل من هذه الآية"_s << play << int(TrayRailTap::RailPlay) << false << true;
    }
    void playSlotRows()
    {
        QFETCH(bool, service);
        QFETCH(int, status);
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(QString, label);
        QFETCH(int, glyph);
        QFETCH(int, tap);
        QFETCH(bool, busy);
        QFETCH(bool, holdable);
        const std::optional<TrayPlayback> state =
            service ? std::optional(railRulesState(QuranPlaybackStatus(status), surah, ayah)) : std::nullopt;
        const TrayRailSlot slot = trayRailPlaySlot(state, 2, 5, true);
        QCOMPARE(slot.label, label);
        QCOMPARE(int(slot.glyph), glyph);
        QCOMPARE(int(slot.tap), tap);
        QCOMPARE(slot.busy, busy);
        QCOMPARE(slot.holdable, holdable);
        QCOMPARE(slot.style, TrayRailStyle::Filled);
        QCOMPARE(slot.guideTarget, u"tray.play"_s);
        // Without a playable word there is no hold.
        QVERIFY(!trayRailPlaySlot(state, 2, 5, false).holdable);
    }

    // saved is the raw stored number and the three flags say which of the other starts are
    // available now. A start counts only if its own flag is set; in every other case the result is
    // 0, from the ayah, which needs no flag.
    void startFallbacks_data()
    {
        QTest::addColumn<int>("saved");
        QTest::addColumn<bool>("alone");
        QTest::addColumn<bool>("word");
        QTest::addColumn<bool>("surah");
        QTest::addColumn<int>("start");
        QTest::newRow("from the ayah") << 0 << true << true << true << 0;
        QTest::newRow("alone, given") << 1 << true << false << false << 1;
        // The fallback goes straight to 0 and does not try the word or the surah, though both are
        // available in this row.
        QTest::newRow("alone, missing") << 1 << false << true << true << 0;
        QTest::newRow("word, no word selected") << 2 << true << false << true << 0;
        QTest::newRow("word, given") << 2 << false << true << false << 2;
        QTest::newRow("surah, missing") << 3 << true << true << false << 0;
        QTest::newRow("surah, given") << 3 << false << false << true << 3;
        // A stored number outside the known starts must not be cast to the enum unchecked, so it
        // falls back to 0, as the negative one below does.
        QTest::newRow("an unknown stored value") << 7 << true << true << true << 0;
        QTest::newRow("a negative stored value") << -1 << true << true << true << 0;
    }
    void startFallbacks()
    {
        QFETCH(int, saved);
        QFETCH(bool, alone);
        QFETCH(bool, word);
        QFETCH(bool, surah);
        QFETCH(int, start);
        // The braces fill the availability flags by position, in the order alone, word, surah.
        // Swapping two of them would still compile.
        QCOMPARE(int(trayEffectivePlayStart(saved, {alone, word, surah})), start);
    }

    // The second argument is the stored start and the third the picked one. Picking what is
    // already stored writes nothing.
    void pickStartWritesOnlyAChange()
    {
        QVERIFY(!trayPickStartWrites(true, 0, TrayPlayStart::FromAyah));
        QVERIFY(trayPickStartWrites(true, 0, TrayPlayStart::AyahAlone));
        // The pick differs from the stored 0, yet nothing is written, because the first argument
        // is false.
        QVERIFY(!trayPickStartWrites(false, 0, TrayPlayStart::AyahAlone));
        // Shown as from-the-ayah only because the stored word start lacks its word: picking the
        // shown row stores it.
        QVERIFY(trayPickStartWrites(true, 2, TrayPlayStart::FromAyah));
    }

    // The same context is read twice, first with hasWordPosition and continueNext at their
    // defaults and then with both set, so the second group of texts shows what the two flags
    // change.
    void startTexts()
    {
        TrayStartContext c;
        c.ayah = 5;
        c.surahName = u"البقرة"_s;
        c.word = u"هُدًى"_s;
        QCOMPARE(trayStartTexts(TrayPlayStart::FromAyah, c).title, u"استمع من الآية 5"_s);
        QCOMPARE(trayStartTexts(TrayPlayStart::FromAyah, c).line, u"إلى آخر سورة البقرة"_s);
        // At this stage the title carries the word itself in quotation marks.
        QCOMPARE(trayStartTexts(TrayPlayStart::FromWord, c).title, u"استمع من الكلمة «هُدًى»"_s);
        QCOMPARE(trayStartTexts(TrayPlayStart::WholeSurah, c).summary, u"السورة كاملة"_s);
        QCOMPARE(trayStartSpoken(TrayPlayStart::AyahAlone, c), u"استمع إلى الآية 5، وحدها، ثم تتوقف"_s);
        c.hasWordPosition = true;
        c.continueNext = true;
        // The title now drops the word, while the spoken text two lines down still names it, so a
        // listener loses nothing.
        QCOMPARE(trayStartTexts(TrayPlayStart::FromWord, c).title, u"استمع من الكلمة"_s);
        QCOMPARE(trayStartTexts(TrayPlayStart::FromWord, c).summary, u"من الكلمة فما بعدها"_s);
        QCOMPARE(trayStartSpoken(TrayPlayStart::FromWord, c), u"استمع من الكلمة «هُدًى»، ثم ما بعدها من السور"_s);
        QCOMPARE(trayStartTexts(TrayPlayStart::FromAyah, c).summary, u"متتابعة"_s);
    }

    // The tray stands on 2:5 throughout. The rows separate three cases: playback in another surah,
    // in this surah on another ayah, and on this very ayah. Steps are shown in the last two, but
    // the main button toggles pause only in the last.
    void playbackBlock_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("surah");
        QTest::addColumn<int>("ayah");
        QTest::addColumn<bool>("back");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("title");
        // Named with an underscore because the playback status already uses the plain name, and
        // QFETCH needs a local variable with the column's name.
        QTest::addColumn<QString>("status_");
        QTest::addColumn<bool>("steps");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");
        QTest::addColumn<bool>("seek");
        QTest::addColumn<int>("tap");
        const int toggle = int(TrayListenTap::TogglePause);
        const int start = int(TrayListenTap::PlayDefault);
        QTest::newRow("another surah playing") << int(QuranPlaybackStatus::playing) << 3 << 1 << true << true
                                               << u"استمع من الآية 5"_s << QString() << false << false << false << false << start;
        // The status line and steps describe the paused recitation at ayah 7, while the title and
        // tap belong to the tray's ayah 5. A tap here starts from 5 and does not resume at 7.
        QTest::newRow("paused at 7, the tray on 5") << int(QuranPlaybackStatus::paused) << 2 << 7 << true << true
                                                   << u"استمع من الآية 5"_s << u"متوقفة عند الآية 7"_s << true << true << true
                                                   << true << start;
        QTest::newRow("paused here") << int(QuranPlaybackStatus::paused) << 2 << 5 << true << false << u"متابعة التلاوة"_s
                                     << u"متوقفة عند الآية 5"_s << true << true << false << true << toggle;
        QTest::newRow("playing here") << int(QuranPlaybackStatus::playing) << 2 << 5 << true << true << u"إيقاف مؤقت"_s
                                      << u"تُتلى الآن الآية 5"_s << true << true << true << true << toggle;
        // Both step flags are true, yet loading turns both buttons off. Holding to seek stays on,
        // since it follows the flags and not the buttons.
        QTest::newRow("loading: both steps off") << int(QuranPlaybackStatus::loading) << 2 << 5 << true << true
                                                 << u"جارٍ التحميل…"_s << QString() << true << false << false << true << toggle;
        // Unlike loading, buffering keeps the step buttons on their flags, so only the forward one
        // works here.
        QTest::newRow("buffering: the flags") << int(QuranPlaybackStatus::buffering) << 2 << 5 << false << true
                                              << u"جارٍ التحميل…"_s << QString() << true << false << true << true << toggle;
        // When neither step is possible both buttons stay enabled and only the seek on hold is
        // off. In the row paused at ayah 5, where one flag is set, the other button is off.
        QTest::newRow("no steps possible: both on, no seek") << int(QuranPlaybackStatus::playing) << 2 << 5 << false << false
                                                             << u"إيقاف مؤقت"_s << u"تُتلى الآن الآية 5"_s << true << true
                                                             << true << false << toggle;
        QTest::newRow("idle") << int(QuranPlaybackStatus::idle) << 0 << 0 << false << false << u"استمع من الآية 5"_s
                              << QString() << false << false << false << false << start;
    }
    void playbackBlock()
    {
        QFETCH(int, status);
        QFETCH(int, surah);
        QFETCH(int, ayah);
        QFETCH(bool, back);
        QFETCH(bool, forward);
        QFETCH(QString, title);
        QFETCH(QString, status_);
        QFETCH(bool, steps);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        QFETCH(bool, seek);
        QFETCH(int, tap);
        // A 0 in the table means no value: the idle row has neither a surah nor an ayah.
        TrayPlayback p = railRulesState(QuranPlaybackStatus(status), surah ? std::optional(surah) : std::nullopt,
                                        ayah ? std::optional(ayah) : std::nullopt);
        p.canStepBack = back;
        p.canStepForward = forward;
        // 75 seconds into 3725 seconds, that is 1 h 2 min 5 s, so the clock below needs both its
        // short and its long form.
        p.positionMs = 75'000;
        p.durationMs = 3'725'000;
        TrayStartContext c;
        c.ayah = 5;
        c.surahName = u"البقرة"_s;
        const TrayListenBlock b = trayListenBlock(p, 2, 5, TrayPlayStart::FromAyah, c);
        QCOMPARE(b.title, title);
        QCOMPARE(b.status, status_);
        QCOMPARE(b.stepsShown, steps);
        QCOMPARE(b.previousEnabled, previous);
        QCOMPARE(b.nextEnabled, next);
        QCOMPARE(b.seekOnHold, seek);
        QCOMPARE(int(b.tap), tap);
        // Checked against the block itself, so the spinner and the loading flag cannot drift apart
        // in any row.
        QCOMPARE(b.spinner, b.loading);
        // With a duration known, progress shows exactly when there is a status line; the next test
        // covers a missing duration.
        QCOMPARE(b.progressShown, !status_.isEmpty());
        if (b.progressShown)
            QCOMPARE(b.clock, u"1:15 / 1:02:05"_s);
    }

    // A zero duration and an unset one are treated alike: the status line stays, but no progress
    // is shown, as there is no length to measure against.
    void noDurationNoProgress()
    {
        TrayPlayback p = railRulesState(QuranPlaybackStatus::playing, 2, 5);
        p.durationMs = 0;
        TrayStartContext c;
        c.ayah = 5;
        const TrayListenBlock b = trayListenBlock(p, 2, 5, TrayPlayStart::FromAyah, c);
        QVERIFY(!b.status.isEmpty());
        QVERIFY(!b.progressShown);
        p.durationMs.reset();
        QVERIFY(!trayListenBlock(p, 2, 5, TrayPlayStart::FromAyah, c).progressShown);
    }

    // Western digits come first and Eastern ones after the switch in the middle, so the place of a
    // line in this function decides which digits it expects.
    void labelsAndClock()
    {
        QCOMPARE(trayListenSpeedLabel(1.0), u"عادية"_s);
        QCOMPARE(trayListenSpeedLabel(2.0), u"×2"_s);
        // Only the decimals that are needed are printed: 1.25 keeps two, while 2.0 above becomes a
        // plain 2.
        QCOMPARE(trayListenSpeedLabel(1.25), u"×1.25"_s);
        // Two counts have words of their own: 0 reads as once and −1 as without end. Others are
        // printed as a number.
        QCOMPARE(trayListenRepeatLabel(0), u"مرة"_s);
        QCOMPARE(trayListenRepeatLabel(10), u"×10"_s);
        QCOMPARE(trayListenRepeatLabel(-1), u"دائمًا"_s);
        QCOMPARE(trayListenClock(75'000), u"1:15"_s);
        // Minutes get a leading zero only behind an hour, while seconds always have two digits.
        QCOMPARE(trayListenClock(3'725'000), u"1:02:05"_s);
        // Part seconds are cut off, not rounded: 5999 ms is still 0:05.
        QCOMPARE(trayListenClock(5'999), u"0:05"_s);
        setNumeralsUseEastern(true);
        QCOMPARE(trayListenClock(75'000), u"١:١٥"_s);
        // The digits change but the decimal point stays a dot.
        QCOMPARE(trayListenSpeedLabel(1.5), u"×١.٥"_s);
        // The parts are joined in the order start, repeat, speed. With the second argument false
        // only the start text is left, and with the first true the result is empty, even though
        // the second is true.
        QCOMPARE(trayListenSummary(false, true, u"إلى آخر السورة"_s, 3, 1.0), u"إلى آخر السورة · ×٣ · عادية"_s);
        QCOMPARE(trayListenSummary(false, false, u"إلى آخر السورة"_s, 3, 1.0), u"إلى آخر السورة"_s);
        QCOMPARE(trayListenSummary(true, true, u"إلى آخر السورة"_s, 3, 1.0), QString());
    }

    // The disc follows the same matching as the play slot of the rail, with its own set of taps,
    // so the two can differ in detail.
    void inlineDisc()
    {
        QCOMPARE(trayInlinePlayDisc(std::nullopt, 2, 5).label, u"تشغيل من هذه الآية"_s);
        // While buffering the disc shows the pause glyph, where the rail's slot keeps the play
        // glyph and marks itself busy.
        QCOMPARE(trayInlinePlayDisc(railRulesState(QuranPlaybackStatus::buffering, 2, 5), 2, 5).glyph, TrayGlyph::Pause);
        QCOMPARE(trayInlinePlayDisc(railRulesState(QuranPlaybackStatus::paused, 2, 5), 2, 5).label, u"متابعة التلاوة"_s);
        // Playback on the next ayah of the same surah does not count as this one, so the tap
        // starts from here.
        QCOMPARE(trayInlinePlayDisc(railRulesState(QuranPlaybackStatus::playing, 2, 6), 2, 5).tap, TrayDiscTap::RailPlay);
    }

    // The arguments are whether a tafsir voice is offered, the side the user picked if any, the
    // surah of the current tafsir voice if any, and the tray's surah. The result is empty when
    // there is no switch to show, which differs from false, the recitation side.
    void listenSide()
    {
        // No tafsir voice offered: no switch.
        QCOMPARE(trayListenShowsTafsir(false, true, 2, 2), std::optional<bool>());
        // Automatic: the tafsir side while a tafsir voice of the same surah is current.
        QCOMPARE(trayListenShowsTafsir(true, std::nullopt, 2, 2), std::optional<bool>(true));
        // The tafsir voice is on surah 3 and the tray on 2, so the automatic choice stays on the
        // recitation.
        QCOMPARE(trayListenShowsTafsir(true, std::nullopt, 3, 2), std::optional<bool>(false));
        // No tafsir voice is current, which must give false and not an empty result, because the
        // switch is still shown.
        QCOMPARE(trayListenShowsTafsir(true, std::nullopt, std::nullopt, 2), std::optional<bool>(false));
        // The picked side wins.
        QCOMPARE(trayListenShowsTafsir(true, false, 2, 2), std::optional<bool>(false));
    }
};

QTEST_GUILESS_MAIN(TstTrayRailRules)
#include "tst_tray_rail_rules.moc"
