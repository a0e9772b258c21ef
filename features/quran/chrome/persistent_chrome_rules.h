#pragma once

// What the persistent chrome around a printed page shows and where: the header values of the
// page, the spread rules, the foot's width and insets under the page, and the chip texts. Pure
// rules; PersistentReaderChromeState applies them for the view.

#include "features/quran/chrome/reader_chrome_metrics.h"

#include <QtCore/QRectF>
#include <QtCore/QString>

#include <optional>

namespace sq {

// A page's header values as the chrome knows them: a resolved page's, else nothing.
struct ReaderChromeHeader
{
    QString surahName; // possibly empty
    int juz = 0;       // 0 when unknown
};

struct ReaderChromeHeaderValues
{
    QString surahName;
    int juz = 0;
    bool operator==(const ReaderChromeHeaderValues&) const = default;
};

// The given header, else the peeked one; a name that is empty (a juz below 1) is taken from the
// controller's current values only when the page is the current page.
ReaderChromeHeaderValues readerChromeHeaderValues(int page, const std::optional<ReaderChromeHeader>& given,
                                                  const std::optional<ReaderChromeHeader>& peeked, int currentPage,
                                                  const QString& currentSurahName, int currentJuz);

// What one chrome shows. The start group stands at the right (the surah chip, then on a right
// page the bookmark), the end group at the left (the bookmark, then the juz chip).
struct PersistentChromePlan
{
    bool shown = false;
    bool chipRow = false;
    bool surahChip = false;
    bool bookmarkInStart = false;
    bool bookmarkInEnd = false;
    bool juzChip = false;
    bool prayerPill = false;
    // The pill fades as the overview rises (overlay only).
    bool prayerPillFades = false;
    // The paper-coloured backdrop under a header over a scroll.
    bool backdrop = false;
    bool foot = false;
    bool pageNumber = false;
    bool operator==(const PersistentChromePlan&) const = default;
};

// Nothing outside 1..602. On a spread the odd (right) page keeps the surah chip and the
// bookmark, the even (left) page only the juz chip, and neither has the prayer pill. A single
// page hides its page number while a search cursor exists (the stepper takes the place).
PersistentChromePlan planPersistentChrome(ReaderChromeLayoutMode mode, int page, bool spread,
                                          const ReaderChromeHeaderValues& header, bool searchCursor);

// The foot under a page in overlay mode, within the chrome's column (inset 14 × s and the safe
// left from the view's left edge, `available` wide): with a page rectangle of positive width
// the foot is that wide and spans the printed page less 8 at each side; otherwise it takes the
// column and its side insets (available + 28 × s) and no insets, and none while the column has
// no room.
struct ReaderOverlayFoot
{
    double width = 0;
    double leftInset = 0;
    double rightInset = 0;
    bool operator==(const ReaderOverlayFoot&) const = default;
};
ReaderOverlayFoot readerOverlayFoot(const std::optional<QRectF>& pageRect, double available, double tabletScale,
                                    double safeLeft);

// "سورة " and the name through formatNumerals; empty for an empty name.
QString surahChipText(const QString& surahName);
// The surah's number by its name (SuraNameFont::surahNumberOf); none for an empty name.
std::optional<int> surahChipNumber(const QString& surahName);

} // namespace sq
