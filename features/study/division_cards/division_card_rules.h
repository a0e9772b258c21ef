#pragma once

// What the surah card and the thumun card show and offer, decided from their records alone
// (the views only lay it out). Numbers go through the numerals formatter.

#include "features/study/division_cards/division_cards.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace sq {

namespace glyphs {
constexpr int play = 0xF04B;
constexpr int microphone = 0xF130;
constexpr int microphoneLines = 0xF3C9;
constexpr int bookOpen = 0xF518;
constexpr int fileExport = 0xF56E;
constexpr int kaaba = 0xF66B;
constexpr int mosque = 0xF678;
constexpr int layerGroup = 0xF5FD;
constexpr int fileLines = 0xF15C;
constexpr int chevronRight = 0xF054;
constexpr int chevronLeft = 0xF053;
constexpr int sajda = 0xF683;
} // namespace glyphs

constexpr int kThumunCount = 480;

// "موضع سجدة" without a thumun; else by the position in the hizb ("بداية الحزب ٣",
// "ربع الحزب ٣", "الثمن الثاني من الحزب ٣" …), "الحزب ٣" for none or one outside 1..8.
QString thumnHeadline(const DivisionMark& mark);
// "الجزء ك · الثمن ن من ٤٨٠ · ص ف": the juz only when known, the thumun only when the mark has one.
QString thumnDetailsLine(const ThumnCardData& data);

// The label of an absent eighth by position 1..8: "حزب", "ثمن", "ربع", "ثمن", "نصف", …
QString hizbFixedLabel(int position);

enum class HizbCellState { current, passed, upcoming };

struct HizbTrackCell
{
    QString label;
    HizbCellState state = HizbCellState::upcoming;
    // The cell's thumun when its mark has one.
    std::optional<int> thumn;
    // Only with a tap callback, a mark with a thumun, and not the current cell.
    bool tappable = false;
    // "label، k من ٨".
    QString accessibleName;
};

// The eight cells of the mark's hizb against the mark's position (none: every cell is upcoming).
QList<HizbTrackCell> hizbTrackCells(const ThumnCardData& data, bool canGoTo);
// "p من ٨ في الحزب · النصف الأول من الجزء" (odd hizb), "… النصف الثاني من الجزء" (even or none).
QString thumnTrackCaption(const DivisionMark& mark);

// The box of where the division opens: none without an opening and without a surah.
struct ThumnOpeningBox
{
    // "يبدأ عند" for a thumun, "السجدة عند" for a sajda place.
    QString heading;
    std::optional<QString> opening;
    // "الكهف ١٢" when the surah's name and the ayah are both known, else empty.
    QString place;
};
std::optional<ThumnOpeningBox> thumnOpeningBox(const ThumnCardData& data);

// One button of a card: its key (what the view answers), label, glyph and whether it is the
// primary one.
struct DivisionCardButton
{
    QString key;
    QString label;
    int glyph = 0;
    bool primary = false;
};

struct ThumnActionPlan
{
    // "استمع من أول الثمن", or "استمع من هذه الآية" for a sajda place.
    std::optional<DivisionCardButton> listen;
    // "تسميع الثمن", "تسميع الحزب", "التفسير", each with its action.
    QList<DivisionCardButton> secondary;
    // Within 1..480; none without a thumun.
    std::optional<int> previous;
    std::optional<int> next;
    // Only with go-to and a previous or a next thumun.
    bool stepRow = false;
};
ThumnActionPlan thumnActionPlan(const ThumnCardData& data, const ThumnCardActions& actions);

struct SurahCardChip
{
    QString text;
    int glyph = 0;
    // The outlined family of the icon font.
    bool regular = false;
};
// Revelation ("مكية" only for "M", else "مدنية"), "ن آية", "الجزء ك", "ص ف".
QList<SurahCardChip> surahCardChips(const SurahCardData& data);
// "تشغيل السورة" (primary), "تسميع السورة", "التفسير", "تصدير السورة", each with its action.
QList<DivisionCardButton> surahCardButtons(const SurahCardActions& actions);

enum class SurahCardLayout {
    // From 720: the identity and chips beside the actions as a column.
    columns,
    // From 480: one stack with the actions as a row.
    buttonRow,
    // Below 480: one stack with the actions as a column.
    buttonColumn,
};
SurahCardLayout surahCardLayout(double width);
// From 720 the thumun card puts its actions beside the information.
bool thumnCardTwoColumns(double width);

} // namespace sq
