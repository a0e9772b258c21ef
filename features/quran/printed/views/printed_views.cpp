/*
 * Forwards calls from QML to the printed geometry, phrase, theme, haptics and layout code, holding
 * no state of its own. A few methods also adapt the data on the way: a word folding is supplied,
 * an optional pair becomes a list, and a bare width and height become a box at the origin. The two
 * test switches end in PrintedAyahLayout, so they outlast any one caller.
 */
#include "features/quran/printed/views/printed_views.h"

#include "core/platform/haptics.h"
#include "core/theme/app_colors.h"
#include "features/quran/printed/views/mushaf_ayah_line_geometry.h"
#include "features/quran/printed/views/printed_ayah_layout.h"
#include "features/quran/printed/views/printed_phrase.h"
#include "features/quran/printed/views/printed_row_geometry.h"
#include "features/quran/shared/reader_study_text.h"

namespace sq {

QColor PrintedViews::legibleOn(const QColor& colour, const QColor& background, bool dark)
{
    return printed::legibleOn(colour, background, dark);
}

QList<int> PrintedViews::phrasePositions(const QString& text, const QString& phrase)
{
    return printed::phrasePositions(text, phrase, [](const QString& w) { return normalizeForMatch(w); });
}

QList<int> PrintedViews::mushafWordForHafs(int surah, int hafsAyah, int word)
{
    const auto found = printed::mushafWordForHafs(surah, hafsAyah, word);
    // Holds either two numbers, ayah then word, or none, so a caller must test the length before
    // indexing.
    return found ? QList<int>{found->first, found->second} : QList<int>();
}

QColor PrintedViews::chromeSurface()
{
    return AppColors::current().surface();
}

QColor PrintedViews::chromeAccent()
{
    return AppColors::current().accent();
}

QColor PrintedViews::chromeOnAccent()
{
    return AppColors::current().onAccent();
}

QRectF PrintedViews::outlineRect(double width, double height, double size)
{
    return printed::wordOutlineRect(QRectF(0, 0, width, height), size);
}

double PrintedViews::outlineRadius(double size)
{
    // Proportional to the row: size 50 gives 0.16 × 50 = 8.
    return printed::wordOutlineRadius(size);
}

double PrintedViews::concealedRadius(double barHeight)
{
    return printed::concealedBarRadius(barHeight);
}

QColor PrintedViews::concealDefault(const QColor& ink, bool dark)
{
    QColor c = ink;
    // Replaces the ink's own opacity rather than multiplying it, so a half-transparent ink gives
    // the same bar as an opaque one.
    c.setAlphaF(dark ? 0.085f : 0.065f);
    return c;
}

double PrintedViews::centredOffset(double viewport, double content, double boxStart, double boxWidth)
{
    return printed::centredScrollOffset(viewport, content, boxStart, boxWidth);
}

void PrintedViews::selectionClick()
{
    Haptics::selectionClick();
}

void PrintedViews::lightImpact()
{
    Haptics::lightImpact();
}

void PrintedViews::setUnprintableForTesting(int surah, int ayah, bool unprintable)
{
    PrintedAyahLayout::setUnprintableForTesting(surah, ayah, unprintable);
}

} // namespace sq

namespace sq {

void PrintedViews::setInkWithheldForTesting(bool withheld)
{
    PrintedAyahLayout::setInkWithheldForTesting(withheld);
}

} // namespace sq
