#pragma once

// The quick rail and the rail menus as values: button sizes and padding, the seven slots
// right to left with the play slot following the playback state, the rail's shape, the
// menus (which menu, its key, its entries), where a menu goes beside its anchor, and the
// four doors of the eight card. Pure: the rail state and the tests call it alike.

#include "features/quran/shared/tray_glyph.h"
#include "features/quran/tray/ayah_tray_state.h"
#include "features/quran/tray/tray_listening_rules.h"

#include <QtCore/QList>
#include <QtCore/QMarginsF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

// ---- The quick rail ----

// 44 below 360 wide, 46 below 390, else 48.
double trayRailButtonDiameter(double overlayWidth);
// (rail height − diameter) / 2 clamped to 4..12.
double trayRailPadding(double railHeight, double diameter);
// Play and pause are drawn 20 wide, every other glyph 23.
double trayRailGlyphSize(TrayGlyph glyph);

enum class TrayRailStyle { Filled, Accent, Neutral };
enum class TrayRailTap {
    None, RailPlay, TogglePause, TogglePauseUnlessHeld, Share, Copy, Mark, Tafsir, Bookmark, Recite
};

struct TrayRailSlot
{
    TrayGlyph glyph = TrayGlyph::Play;
    QString label;
    TrayRailStyle style = TrayRailStyle::Neutral;
    TrayRailTap tap = TrayRailTap::None;
    bool busy = false;
    bool holdable = false;  // press-and-hold opens the play menu
    QString guideTarget;    // "" when the slot is no tour target
    bool swatchHover = false;
};

// The play slot; `state` none: no audio service.
TrayRailSlot trayRailPlaySlot(const std::optional<TrayPlayback>& state, int surah, int ayah, bool hasPlayFromWord);
// Slots 2..7: share, copy, colour, tafsir, bookmark, recite.
QList<TrayRailSlot> trayRailTodaySlots(bool bookmarked);

enum class TrayRailShape { None, Pill, FadingPill, Joined };
// Inside the first card: none; the full tray: the pill, whatever the join; compact: the
// pill tied to card 0 by fading, or the rail joined to the sheet and sliding with card 0.
TrayRailShape trayRailShapeOf(bool insideFirstCard, bool fullTray, std::optional<bool> joinedOnTop);

// How a rail of that shape follows the first card as the carousel pages away from it (the
// page value p, clamped to 0..1, and one page's width w): the full tray's pill stays as it
// is; the fading pill goes to the opacity 1 − 2p; the joined rail moves by p·w, unfaded; and
// neither takes taps once p passes 0.02.
struct TrayRailTie
{
    double shift = 0;
    double opacity = 1;
    bool hits = true;
};
TrayRailTie trayRailWithFirstCard(TrayRailShape shape, double pageValue, double pageWidth);

// ---- The menus ----

using RailMenu = TrayRailMenu;
QString railMenuName(RailMenu menu);            // "play"
std::optional<RailMenu> railMenuNamed(const QString& name);
QString railMenuText(RailMenu menu);            // "RailMenu.play"
QString railMenuKey(RailMenu menu);             // "menu-play": a menu animates in afresh
QString railDoorKey(RailMenu menu);             // "tray-inline-play"

// A menu's width on a screen: min(width − side insets − 16, 300).
double railMenuWidth(double screenWidth, const QMarginsF& insets);
// The anchor of a menu whose opener is not laid out: 1 × 1 at half the width, a third down.
QRectF railMenuFallbackAnchor(QSizeF screen);

struct RailMenuPlacement
{
    QRectF rect;       // the menu's box
    double cap = 0;    // the tallest it may be
    bool above = false;
};
// Places a menu of `contentHeight` (its entries' natural height) beside `anchor`.
RailMenuPlacement layOutRailMenu(std::optional<QRectF> anchor, QSizeF screen, const QMarginsF& insets,
                                 double width, double contentHeight);

enum class RailMenuAction {
    PlayFromStart, PlayFromWord, Bookmark, Mark, Copy, ShareText, ShareImage, ShareStudio, BeginRange,
    Recite, ListeningOptions, ChooseTools, ChooseBook, TafsirUnderAyahs, CopyTafsir,
};

struct RailMenuEntry
{
    TrayGlyph glyph = TrayGlyph::Play;
    QString title;
    QString subtitle;
    QString sample;
    bool checked = false;
    RailMenuAction action = RailMenuAction::Copy;
    int book = -1;               // ChooseBook: the book's index
    bool dividerBefore = false;

    // The title and the subtitle joined by "، ".
    QString spoken() const;
};

struct RailMenuInputs
{
    QString ayahText;
    QString selectedWordText;
    bool hasPlayFromWord = false;
    bool bookmarked = false;
    QString noteText;
    QStringList books;    // the loaded tafsir books' Arabic titles, in order
    int chosenBook = -1;
    QString tafsirText;
};

// The first three words of a text (split at runs of white space, joined by one space).
QString railMenuFirstWords(const QString& text);
// A menu's entries, in order. The mark menu's swatches stand between its two entries (after
// the first); the text-size menu has none (its row of buttons is its content).
QList<RailMenuEntry> railMenuEntries(RailMenu menu, const RailMenuInputs& inputs);
// "تلوين الآية: " and the colour's Arabic name.
QString railSwatchSpoken(int colour);
// The study text scale as "NN٪", through the numerals.
QString railTextSizePercent(double scale);

struct RailDoor
{
    std::optional<RailMenu> menu; // none: the tafsir door opens the tafsir card
    TrayGlyph glyph = TrayGlyph::BookOpen;
    QString label;
    QString semantics;
    bool lit = false;
};
// Tafsir, mark, share, more.
QList<RailDoor> railDoors(bool bookmarked);

} // namespace sq
