/*
 * Maps menu command ids to effects with one constant table searched from top to bottom. The rows
 * hold only literals, and the strings of an effect are built when its row matches.
 */
#include "features/quran/menu/reader_menu_dispatch.h"

#include <array>

namespace sq {

namespace {

using Kind = ReaderMenuEffect::Kind;

// The fields are filled by position, so their order is part of the table's meaning: the three
// flags are jump, reload and slide, and those left out are false.
struct MenuDispatchRow
{
    const char16_t* id;
    Kind kind;
    const char16_t* target;
    bool withJump = false;
    bool withReload = false;
    bool slide = false;
};

// Ids must be spelled as in the menu table, since a row without an entry here has no effect.
// Khatma's "true, false, true" means jump and slide without reload. The "about_app" row has the
// target "about", while the id "about" is the submenu's and is deliberately absent from the
// lookup. Exam and vocab need no target, so theirs is empty.
constexpr std::array kMenuDispatch{
    MenuDispatchRow{u"tasmee", Kind::Operation, u"reciteHere"},
    MenuDispatchRow{u"tasmee_history", Kind::Screen, u"TasmeeHistoryScreen", true, false, true},
    MenuDispatchRow{u"exam", Kind::Exam, u""},
    MenuDispatchRow{u"bookmarks", Kind::Screen, u"BookmarksScreen", true, true},
    MenuDispatchRow{u"notes", Kind::Screen, u"NotesScreen", true},
    MenuDispatchRow{u"khatma", Kind::Screen, u"KhatmaScreen", true, false, true},
    MenuDispatchRow{u"stats", Kind::Screen, u"ReadingStatsScreen"},
    MenuDispatchRow{u"search", Kind::Operation, u"openSearch"},
    MenuDispatchRow{u"tafsir", Kind::Screen, u"TafsirBooksScreen"},
    MenuDispatchRow{u"translation", Kind::Browse, u"translation"},
    MenuDispatchRow{u"irab", Kind::Browse, u"irab"},
    MenuDispatchRow{u"word_meanings", Kind::Browse, u"wordMeanings"},
    MenuDispatchRow{u"sarf", Kind::Browse, u"sarf"},
    MenuDispatchRow{u"balagha", Kind::Browse, u"balagha"},
    MenuDispatchRow{u"topics", Kind::Browse, u"topics"},
    MenuDispatchRow{u"mawsuah", Kind::Screen, u"MawsuahSectionsScreen"},
    MenuDispatchRow{u"asbab", Kind::Browse, u"asbab"},
    MenuDispatchRow{u"mutashabihat", Kind::Browse, u"mutashabihat"},
    MenuDispatchRow{u"waqafat", Kind::Browse, u"waqafat"},
    MenuDispatchRow{u"qiraat", Kind::Browse, u"qiraat"},
    MenuDispatchRow{u"vocab", Kind::VocabRound, u""},
    MenuDispatchRow{u"audio", Kind::Operation, u"openAudioDownloads"},
    MenuDispatchRow{u"help", Kind::Support, u"help"},
    MenuDispatchRow{u"share", Kind::Support, u"share"},
    MenuDispatchRow{u"about_app", Kind::Support, u"about"},
    MenuDispatchRow{u"support", Kind::Support, u"support"},
};

} // namespace

std::optional<ReaderMenuEffect> readerMenuEffectFor(const QString& id)
{
    for (const MenuDispatchRow& row : kMenuDispatch) {
        // The comparison is exact and case-sensitive, and the view avoids building a QString for
        // each row passed over. With a duplicate id the first row would win.
        if (id != QStringView(row.id))
            continue;
        return ReaderMenuEffect{row.kind, QString::fromUtf16(row.target), row.withJump, row.withReload, row.slide};
    }
    return std::nullopt;
}

} // namespace sq
