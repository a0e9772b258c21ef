/*
 * Turns a palette into the four inks of a book page, and those inks into the map that swaps each
 * sentinel colour for its ink.
 */
#include "features/books/book_inks.h"

#include "core/theme/mushaf_palette.h"
#include "data/book_pack/book_page_art.h"

#include <cmath>

namespace sq {

namespace {

int toward(int from, int to, double t)
{
    // Rounds to the nearest step where a bare int cast would cut: 251 toward 184 at 0.45 is 220.85
    // and gives 221.
    return int(std::lround(from + (to - from) * t));
}

} // namespace

BookInks BookInks::of(const MushafPalette& palette)
{
    BookInks inks;
    inks.paper = palette.paper();
    inks.ink = palette.ink();
    inks.gold = palette.gold();
    inks.tint = tintOf(inks.paper, inks.gold);
    return inks;
}

QRgb BookInks::tintOf(QRgb p, QRgb g)
{
    return qRgba(toward(qRed(p), qRed(g), 0.45), toward(qGreen(p), qGreen(g), 0.45), toward(qBlue(p), qBlue(g), 0.45),
                 toward(qAlpha(p), qAlpha(g), 0.45));
}

MushafRecolourMap BookInks::sentinelMap() const
{
    return {{book_sentinels::kPaper, paper}, {book_sentinels::kInk, ink}, {book_sentinels::kGold, gold}, {book_sentinels::kTint, tint}};
}

} // namespace sq
