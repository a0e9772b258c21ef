/*
 * Works out what the chrome around one page shows, from its arguments alone. The header values are
 * resolved first and then passed to the plan, because a chip appears only when its name or juz is
 * known. The foot is measured separately from the page rectangle, and the chip functions look only
 * at the name, not at the plan.
 */
#include "features/quran/chrome/persistent_chrome_rules.h"

#include "core/numerals/numerals.h"
#include "core/print_labels/sura_name_font.h"

#include <algorithm>

namespace sq {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPageCount = 602;

} // namespace

ReaderChromeHeaderValues readerChromeHeaderValues(int page, const std::optional<ReaderChromeHeader>& given,
                                                  const std::optional<ReaderChromeHeader>& peeked, int currentPage,
                                                  const QString& currentSurahName, int currentJuz)
{
    // A given header hides the peeked one completely, even where its own name is empty or its juz
    // unknown. Name and juz then fall back independently, so one may come from the header and the
    // other from the current page.
    const std::optional<ReaderChromeHeader>& chrome = given ? given : peeked;
    const bool current = page == currentPage;
    ReaderChromeHeaderValues values;
    if (chrome && !chrome->surahName.isEmpty())
        values.surahName = chrome->surahName;
    else if (current)
        values.surahName = currentSurahName;
    if (chrome && chrome->juz >= 1)
        values.juz = chrome->juz;
    else if (current)
        values.juz = std::max(0, currentJuz);
    return values;
}

PersistentChromePlan planPersistentChrome(ReaderChromeLayoutMode mode, int page, bool spread,
                                          const ReaderChromeHeaderValues& header, bool searchCursor)
{
    PersistentChromePlan plan;
    if (page < 1 || page > kPageCount)
        return plan;
    plan.shown = true;
    const bool hasSurah = !header.surahName.isEmpty();
    const bool hasJuz = header.juz >= 1;
    switch (mode) {
    case ReaderChromeLayoutMode::overlay: {
        const bool right = spread && page % 2 == 1;
        const bool left = spread && page % 2 == 0;
        plan.chipRow = true;
        // On a spread, page 51 gets the surah chip and the start bookmark and page 50 just the juz
        // chip; a single page gets both chips and the end bookmark.
        plan.surahChip = hasSurah && !left;
        plan.bookmarkInStart = right;
        plan.bookmarkInEnd = !spread;
        plan.juzChip = hasJuz && !right;
        plan.prayerPill = !spread;
        plan.prayerPillFades = true;
        plan.foot = true;
        plan.pageNumber = !searchCursor || spread;
        break;
    }
    // The header modes ignore spread and the search cursor.
    case ReaderChromeLayoutMode::portraitOverlayHeader:
    case ReaderChromeLayoutMode::landscapeOverlayHeader:
    case ReaderChromeLayoutMode::scrollHeader:
        plan.chipRow = true;
        plan.surahChip = hasSurah;
        plan.bookmarkInEnd = true;
        plan.juzChip = hasJuz;
        plan.prayerPill = true;
        plan.backdrop = mode != ReaderChromeLayoutMode::scrollHeader;
        break;
    case ReaderChromeLayoutMode::scrollFooter:
        plan.foot = true;
        plan.pageNumber = true;
        break;
    }
    return plan;
}

ReaderOverlayFoot readerOverlayFoot(const std::optional<QRectF>& pageRect, double available, double tabletScale,
                                    double safeLeft)
{
    // Also keeps the upper bounds of the clamps below from falling under 0, which std::clamp does
    // not allow.
    available = std::max(0.0, available);
    // A chrome not yet laid out (no room for its column) has no foot: planned at its side
    // insets alone, its printed labels were drawn a fraction of a pixel big.
    if (!pageRect || !(pageRect->width() > 0))
        return {available > 0 ? available + 28 * tabletScale : 0.0, 0, 0};
    const double columnLeft = 14 * tabletScale + safeLeft;
    // With scale 1, safe left 0, 372 available and a page from 20 to 380, the column starts at 14;
    // left is 20 + 8 - 14 = 14 and right is 14 + 372 - 380 + 8 = 14, leaving 344, the page's 360
    // less 16.
    const double left = std::clamp(pageRect->left() + 8 - columnLeft, 0.0, available);
    // Bounded by what the left inset leaves, so the two together never exceed the column.
    const double right = std::clamp(columnLeft + available - pageRect->right() + 8, 0.0, available - left);
    return {pageRect->width(), left, right};
}

QString surahChipText(const QString& surahName)
{
    if (surahName.isEmpty())
        return {};
    return formatNumerals(u"سورة "_s + surahName);
}

std::optional<int> surahChipNumber(const QString& surahName)
{
    if (surahName.isEmpty())
        return std::nullopt;
    return SuraNameFont::surahNumberOf(surahName);
}

} // namespace sq
