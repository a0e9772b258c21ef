/*
 * Checks the reader menu end to end: the table of sections, the ids it can return, the card's
 * placement, the effect each id maps to, and the calls that running an effect makes on the reader.
 * The table tests build fresh sections and look entries up by id, and one hand-written list of ids
 * ties the table's counts together. Placement and dispatch are table-driven, with one row for each
 * case. The last tests run ids through the actions object with recording callbacks in place of a
 * real reader, so neither a window nor a page is needed.
 */
#include "core/theme/mushaf_chrome.h"
#include "core/theme/mushaf_palettes.h"
#include "features/quran/menu/reader_menu_actions.h"
#include "features/quran/menu/reader_menu_dispatch.h"
#include "features/quran/menu/reader_menu_placement.h"
#include "features/quran/menu/reader_menu_table.h"
#include "features/quran_shell/shell_navigation.h"

#include <QtGui/QRawFont>
#include <QtQml/QQmlComponent>
#include <QtTest/QtTest>

using namespace sq;
using namespace Qt::Literals::StringLiterals;

namespace {

// The commands that can come back when the overview is available, 28 in all. The submenu ids
// "content" and "about" are left out on purpose, and the glyph count below adds them back.
const QStringList kMenuCommandIds{
    u"khatma"_s, u"overview"_s, u"tafsir_under_ayahs"_s, u"tasmee"_s, u"vocab"_s, u"tasmee_history"_s, u"exam"_s,
    u"bookmarks"_s, u"notes"_s, u"stats"_s, u"search"_s, u"audio"_s, u"tafsir"_s, u"translation"_s, u"irab"_s,
    u"word_meanings"_s, u"sarf"_s, u"balagha"_s, u"topics"_s, u"mawsuah"_s, u"asbab"_s, u"mutashabihat"_s,
    u"waqafat"_s, u"qiraat"_s, u"help"_s, u"share"_s, u"about_app"_s, u"support"_s};

// Looks at the items and their direct children, one level deep, so a submenu is found as well as
// its commands. The pointer leads into the caller's list: keep that list alive and unchanged while
// using it, and don't pass a temporary.
const ReaderMenuItem* menuItemById(const QList<ReaderMenuSection>& sections, const QString& id)
{
    for (const ReaderMenuSection& section : sections) {
        for (const ReaderMenuItem& item : section.items) {
            if (item.id == id)
                return &item;
            for (const ReaderMenuItem& child : item.children) {
                if (child.id == id)
                    return &child;
            }
        }
    }
    // Most tests dereference the result at once, so the ids they ask for must be in the table.
    return nullptr;
}

} // namespace

// Each private slot is a test. One ending in _data fills the rows for the slot of the same name,
// which then runs once per row; the names given to QFETCH and QTEST must match the column names
// exactly.
class TestReaderMenu : public QObject
{
    Q_OBJECT

private slots:
    void tableHoldsOverviewSecondOnlyWhenAvailable_data()
    {
        QTest::addColumn<bool>("overview");
        // The overview adds exactly one entry to the first section, 10 to 11, and the other two
        // sections stay as they are.
        QTest::addColumn<int>("firstSectionCount");
        QTest::newRow("without overview") << false << 10;
        QTest::newRow("with overview") << true << 11;
    }
    void tableHoldsOverviewSecondOnlyWhenAvailable()
    {
        QFETCH(bool, overview);
        QFETCH(int, firstSectionCount);
        const QList<ReaderMenuSection> sections = readerMenuSections(overview, MushafChrome::from(MushafPalettes::defaultLight()));
        QCOMPARE(sections.size(), 3);
        QCOMPARE(sections[0].title, u"أدوات"_s);
        QVERIFY(sections[1].title.isEmpty());
        QVERIFY(sections[2].title.isEmpty());
        QCOMPARE(sections[0].items.size(), firstSectionCount);
        QCOMPARE(sections[0].items[0].id, u"khatma"_s);
        // Comparing two booleans tests both directions: with the overview off, the row fails if
        // that entry still stands second.
        QCOMPARE(sections[0].items[1].id == u"overview"_s, overview);
        QCOMPARE(sections[0].items.last().id, u"search"_s);
        QCOMPARE(sections[1].items[0].children.size(), 12);
        QCOMPARE(sections[2].items[0].children.size(), 4);
    }

    void returnableIdsAreCommandsNeverSubmenus_data()
    {
        QTest::addColumn<bool>("overview");
        QTest::newRow("without overview") << false;
        QTest::newRow("with overview") << true;
    }
    void returnableIdsAreCommandsNeverSubmenus()
    {
        QFETCH(bool, overview);
        const QStringList ids = readerMenuReturnableIds(readerMenuSections(overview, MushafChrome::from(MushafPalettes::defaultLight())));
        QVERIFY(!ids.contains(u"content"_s));
        QVERIFY(!ids.contains(u"about"_s));
        QCOMPARE(ids.contains(u"overview"_s), overview);
        // First section, one more command outside it, then the children of the two submenus: 11 +
        // 1 + 12 + 4 = 28 with the overview, 27 without.
        QCOMPARE(ids.size(), (overview ? 11 : 10) + 1 + 12 + 4);
        // A set drops repeats, so equal sizes mean that no id occurs twice.
        QCOMPARE(QSet<QString>(ids.begin(), ids.end()).size(), ids.size());
        // Together with the count and the uniqueness check, this makes the overview row an exact
        // match: 28 distinct ids, all found in a list of 28.
        for (const QString& id : ids)
            QVERIFY2(kMenuCommandIds.contains(id), qPrintable(id));
    }

    // Runs over every built-in palette, because a table that ignored its chrome could still pass
    // with a single one.
    void literalTintsFollowTheChromeAccentEntriesTakeItsAccent()
    {
        for (const MushafPalette& palette : MushafPalettes::builtIn()) {
            const MushafChrome chrome = MushafChrome::from(palette);
            const QList<ReaderMenuSection> sections = readerMenuSections(true, chrome);
            for (const QString& id : {u"overview"_s, u"exam"_s, u"bookmarks"_s})
                QCOMPARE(menuItemById(sections, id)->tint, chrome.accent().toQColor());
            // The expected colour goes through the same tint call, so this proves that the table
            // uses the chrome, not what colour the chrome arrives at.
            QCOMPARE(menuItemById(sections, u"khatma"_s)->tint, chrome.tint(QColor::fromRgba(0xFF4CAF82)));
            QCOMPARE(menuItemById(sections, u"qiraat"_s)->tint, chrome.tint(QColor::fromRgba(0xFF6A5ACD)));
        }
    }

    void entriesCarryTheirGlyphsAndStyles()
    {
        const QList<ReaderMenuSection> sections = readerMenuSections(true, MushafChrome::from(MushafPalettes::defaultLight()));
        const ReaderMenuItem* khatma = menuItemById(sections, u"khatma"_s);
        QCOMPARE(khatma->glyph, 0xF058);
        QVERIFY(khatma->regularGlyph);
        const ReaderMenuItem* stats = menuItemById(sections, u"stats"_s);
        QCOMPARE(stats->glyph, 0xE0E3);
        QVERIFY(!stats->regularGlyph);
        QCOMPARE(menuItemById(sections, u"sarf"_s)->subtitle, u"مشكل الإعراب من كتب أهل العلم"_s);
        QCOMPARE(menuItemById(sections, u"mawsuah"_s)->subtitle, u"موسوعة في ١٨ بابًا"_s);
        // "about" is a submenu, so it is never returned as a choice, yet the lookup still finds
        // it.
        QVERIFY(menuItemById(sections, u"about"_s)->subtitle.isEmpty());
    }

    // Every entry's glyph is in the packaged font of its style: a regular glyph the regular
    // font lacks draws as an empty box (the listening entry's headphones did).
    void everyGlyphIsInTheFontOfItsStyle()
    {
        const QString fonts = qEnvironmentVariable("SQ_SAMPLE_ASSET_DIR") + u"/assets/fonts/"_s;
        const QRawFont regular(fonts + u"fa-regular-400.ttf"_s, 16);
        const QRawFont solid(fonts + u"fa-solid-900.ttf"_s, 16);
        // With the variable unset or the fonts absent, the raw fonts are invalid and the test is
        // skipped rather than failed.
        if (!regular.isValid() || !solid.isValid())
            QSKIP("the sample assets are not built");
        const QList<ReaderMenuSection> sections = readerMenuSections(true, MushafChrome::from(MushafPalettes::defaultLight()));
        int checked = 0;
        for (const ReaderMenuSection& section : sections) {
            for (const ReaderMenuItem& item : section.items) {
                // The entry itself goes in ahead of its children, so a submenu's own glyph is
                // checked too.
                QList<ReaderMenuItem> entries{item};
                entries.append(item.children);
                for (const ReaderMenuItem& entry : entries) {
                    const QRawFont& font = entry.regularGlyph ? regular : solid;
                    // On failure the message names the entry and its code point in hex, for
                    // example "khatma U+F058".
                    QVERIFY2(font.supportsCharacter(uint(entry.glyph)),
                             qPrintable(entry.id + u" U+"_s + QString::number(entry.glyph, 16).toUpper()));
                    ++checked;
                }
            }
        }
        // Guards against a loop that passes because it saw too little: 28 commands plus the two
        // submenus make 30 entries.
        QCOMPARE(checked, kMenuCommandIds.size() + 2);
        QVERIFY(!menuItemById(sections, u"audio"_s)->regularGlyph);
    }

    // In the first row the anchor's centre, 962, is past the middle at 500, so the card ends at
    // the anchor's right edge: 940 + 44 = 984, less the width 312, gives 672. The top is 8 below
    // the anchor, 56 + 44 + 8 = 108, and the height is what remains above a reserve of 96: 800 -
    // 108 - 96 = 596. In the tall window the same sum would give 996, and the expected height
    // stops at 640.
    void cardPlacement_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<double>("bottomInset");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("maxHeight");
        QTest::addColumn<bool>("fromRight");
        // Right of the middle: right edges aligned.
        QTest::newRow("wide, anchor right") << QSizeF(1000, 800) << QRectF(940, 56, 44, 44) << 0.0
                                            << 984.0 - 312 << 312.0 << 108.0 << 596.0 << true;
        QTest::newRow("wide, anchor left") << QSizeF(1000, 800) << QRectF(16, 56, 44, 44) << 0.0
                                           << 16.0 << 312.0 << 108.0 << 596.0 << false;
        // The middle itself counts as the left half.
        QTest::newRow("anchor at the middle, a tall window") << QSizeF(1000, 1200) << QRectF(478, 56, 44, 44) << 0.0
                                              << 478.0 << 312.0 << 108.0 << 640.0 << false;
        // The width is the window less 12 on each side, 300 - 24 = 276. Aligning right edges would
        // put the left at 284 - 276 = 8, so it is held at 12.
        QTest::newRow("narrow, anchor right") << QSizeF(300, 700) << QRectF(240, 56, 44, 44) << 0.0
                                              << 12.0 << 276.0 << 108.0 << 700.0 - 108 - 96 << true;
        // Starting at the anchor's 30, the card would end at 306, past the limit of 288, so it
        // moves back to 12.
        QTest::newRow("narrow, anchor left") << QSizeF(300, 700) << QRectF(30, 56, 44, 44) << 0.0
                                             << 12.0 << 276.0 << 108.0 << 700.0 - 108 - 96 << false;
        // The room below is 400 - 252 - 96 - 20 = 32, and the expected height is the minimum of
        // 200 instead.
        QTest::newRow("little room below") << QSizeF(1000, 400) << QRectF(940, 200, 44, 44) << 20.0
                                           << 672.0 << 312.0 << 252.0 << 200.0 << true;
        // 20 - 24 is negative, so the expected width is 0 rather than -4.
        QTest::newRow("window narrower than its margins") << QSizeF(20, 400) << QRectF(0, 10, 10, 10) << 0.0
                                                          << 12.0 << 0.0 << 28.0 << 400.0 - 28 - 96 << false;
    }
    void cardPlacement()
    {
        QFETCH(QSizeF, window);
        QFETCH(QRectF, anchor);
        QFETCH(double, bottomInset);
        const ReaderMenuCardPlacement p = placeReaderMenuCard(window, anchor, bottomInset);
        QTEST(p.left, "left");
        QTEST(p.width, "width");
        QTEST(p.top, "top");
        QTEST(p.maxHeight, "maxHeight");
        QTEST(p.growsFromRight, "fromRight");
        // The 20-wide window is left out because it cannot hold a margin of 12 on both sides.
        if (window.width() >= 300) {
            QVERIFY(p.left >= 12);
            QVERIFY(p.left + p.width <= window.width() - 12);
        }
    }

    void fallbackAnchorSitsAtTheTopRight()
    {
        // The right edge lies 16 in from the window's: 1200 - 16 - 44 = 1140.
        QCOMPARE(readerMenuFallbackAnchor(1200), QRectF(1140, 56, 44, 44));
    }

    void dispatchTable_data()
    {
        using Kind = ReaderMenuEffect::Kind;
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("withJump");
        QTest::addColumn<bool>("withReload");
        QTest::addColumn<bool>("slide");
        // The id doubles as the row's name, so a failure names its command. The three flags
        // default to false and go by position: a row that slides has to spell out jump and reload
        // first.
        auto row = [](const char* id, Kind kind, const QString& target, bool jump = false, bool reload = false, bool slide = false) {
            QTest::newRow(id) << QString::fromLatin1(id) << int(kind) << target << jump << reload << slide;
        };
        row("tasmee", Kind::Operation, u"reciteHere"_s);
        row("tasmee_history", Kind::Screen, u"TasmeeHistoryScreen"_s, true, false, true);
        row("exam", Kind::Exam, {});
        row("bookmarks", Kind::Screen, u"BookmarksScreen"_s, true, true);
        row("notes", Kind::Screen, u"NotesScreen"_s, true);
        row("khatma", Kind::Screen, u"KhatmaScreen"_s, true, false, true);
        row("stats", Kind::Screen, u"ReadingStatsScreen"_s);
        row("search", Kind::Operation, u"openSearch"_s);
        row("tafsir", Kind::Screen, u"TafsirBooksScreen"_s);
        row("translation", Kind::Browse, u"translation"_s);
        row("irab", Kind::Browse, u"irab"_s);
        row("word_meanings", Kind::Browse, u"wordMeanings"_s);
        row("sarf", Kind::Browse, u"sarf"_s);
        row("balagha", Kind::Browse, u"balagha"_s);
        row("topics", Kind::Browse, u"topics"_s);
        row("mawsuah", Kind::Screen, u"MawsuahSectionsScreen"_s);
        row("asbab", Kind::Browse, u"asbab"_s);
        row("mutashabihat", Kind::Browse, u"mutashabihat"_s);
        row("waqafat", Kind::Browse, u"waqafat"_s);
        row("qiraat", Kind::Browse, u"qiraat"_s);
        row("vocab", Kind::VocabRound, {});
        row("audio", Kind::Operation, u"openAudioDownloads"_s);
        row("help", Kind::Support, u"help"_s);
        row("share", Kind::Support, u"share"_s);
        // The target "about" only shares its name with the submenu id; the command that comes back
        // is "about_app".
        row("about_app", Kind::Support, u"about"_s);
        row("support", Kind::Support, u"support"_s);
    }
    void dispatchTable()
    {
        QFETCH(QString, id);
        const std::optional<ReaderMenuEffect> effect = readerMenuEffectFor(id);
        // Must come before the reads below: a failed QVERIFY leaves the test, so an empty optional
        // is never dereferenced.
        QVERIFY(effect.has_value());
        QTEST(int(effect->kind), "kind");
        QTEST(effect->target, "target");
        QTEST(effect->withJump, "withJump");
        QTEST(effect->withReload, "withReload");
        QTEST(effect->slide, "slide");
    }

    void everyReturnableIdButTheReadersOwnHasAnEffect()
    {
        for (const QString& id : readerMenuReturnableIds(readerMenuSections(true, MushafChrome::from(MushafPalettes::defaultLight())))) {
            const bool readersOwn = id == u"overview" || id == u"tafsir_under_ayahs";
            // The inequality works as an exclusive or: an ordinary id must have an effect, and the
            // two left to the reader must have none. A new command without an effect fails here.
            QVERIFY2(readerMenuEffectFor(id).has_value() != readersOwn, qPrintable(id));
        }
    }

    void idsThatAreNoCommandDoNothing_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("content") << u"content"_s;
        QTest::newRow("about") << u"about"_s;
        QTest::newRow("overview") << u"overview"_s;
        QTest::newRow("unknown") << u"no_such_command"_s;
        QTest::newRow("empty") << QString();
    }
    void idsThatAreNoCommandDoNothing()
    {
        QFETCH(QString, id);
        QVERIFY(!readerMenuEffectFor(id).has_value());
        int calls = 0;
        int pushes = 0;
        ShellNavigation::setScreenNavigator({[&pushes](QQmlComponent*, const QVariantMap&) { ++pushes; return true; },
                                             [] { return true; }});
        // The callbacks are given by position and share one counter, so a call to whichever of
        // them makes the count non-zero.
        ReaderMenuActions actions({[&calls](int) { ++calls; }, [&calls] { ++calls; }, [&calls] { ++calls; },
                                   [&calls] { ++calls; }, [&calls] { ++calls; }});
        actions.run(nullptr, id);
        QCOMPARE(calls, 0);
        QCOMPARE(pushes, 0);
        ShellNavigation::setScreenNavigator({});
    }

    void operationsReachTheReader_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("called");
        QTest::newRow("tasmee") << u"tasmee"_s << u"reciteHere"_s;
        QTest::newRow("search") << u"search"_s << u"openSearch"_s;
        QTest::newRow("audio") << u"audio"_s << u"openAudioDownloads"_s;
    }
    void operationsReachTheReader()
    {
        QFETCH(QString, id);
        QFETCH(QString, called);
        QStringList calls;
        // Each callback records its own name, so two swapped positions show up as the wrong name
        // and not just as a call.
        ReaderMenuActions actions({[&calls](int) { calls << u"jumpToPage"_s; }, [&calls] { calls << u"openAudioDownloads"_s; },
                                   [&calls] { calls << u"openSearch"_s; }, [&calls] { calls << u"reciteHere"_s; },
                                   [&calls] { calls << u"reloadBookmarks"_s; }});
        actions.run(nullptr, id);
        // Comparing whole lists also rules out a second call or an extra one.
        QCOMPARE(calls, QStringList{called});
    }
};

// The Q_OBJECT class is defined in this source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestReaderMenu)
#include "tst_reader_menu.moc"
