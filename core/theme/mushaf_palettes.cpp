/*
 * Holds the table of built-in palettes and the lookups over it. builtIn() builds the full table
 * once, and all() copies a chosen subset from it in display order. byId() searches the subset and
 * builtInById() the full table, so the choice of lookup decides which ids are accepted. Both lists
 * are constant statics, which keeps the returned pointers and references valid while the program
 * runs.
 */
#include "core/theme/mushaf_palettes.h"

namespace sq {

namespace {

// Marks an unset frame or accent in the table below; frameInk() and accentColor() then supply the
// fallback.
constexpr std::nullopt_t none = std::nullopt;

QList<MushafPalette> makeBuiltIn()
{
    using P = MushafPalette;
    // After id and label the order is paper, ink, gold, ornament, green, frame, accent, isDark.
    // The colours share one type, so swapped values still compile. default_dark, for example, sets
    // frame 839E70 but no accent, so its accent is its gold, B18C45. In the light palettes the
    // ornament equals the ink; in the dark ones it is as dark as the paper or darker.
    // default_light must stay first, because defaultLight() returns the front entry.
    return {
        P(QStringLiteral("default_light"), QStringLiteral("فاتح"), 0xFFFBF6E9, 0xFF101010, 0xFFB8912F, 0xFF101010, 0xFF5A964D, 0xFF4E683E, 0xFFA3812B, false),
        P(QStringLiteral("default_dark"), QStringLiteral("داكن"), 0xFF1B1610, 0xFFE6DFD0, 0xFFB18C45, 0xFF120F0B, 0xFF4E6D47, 0xFF839E70, none, true),
        P(QStringLiteral("paper_white"), QStringLiteral("أبيض ناصع"), 0xFFFFFFFF, 0xFF0D0D0D, 0xFF85612B, 0xFF0D0D0D, 0xFF63471C, none, none, false),
        P(QStringLiteral("plain_night"), QStringLiteral("ناصع ليلي"), 0xFF171717, 0xFFE6E6E6, 0xFFB69255, 0xFF0B0B0B, 0xFF907649, none, none, true),
        P(QStringLiteral("oled"), QStringLiteral("أسود كامل"), 0xFF000000, 0xFFE6E1D6, 0xFFC9A34A, 0xFF000000, 0xFF3A4C3C, none, none, true),
        P(QStringLiteral("awqaf_khaki"), QStringLiteral("كتّاني"), 0xFFFCFAF4, 0xFF1E1A10, 0xFF81703E, 0xFF1E1A10, 0xFF5D522A, none, none, false),
        P(QStringLiteral("awqaf_night"), QStringLiteral("كتّاني ليلي"), 0xFF1A1812, 0xFFE4DECC, 0xFF9C8B58, 0xFF110F0A, 0xFF8B8057, none, none, true),
        P(QStringLiteral("sepia"), QStringLiteral("سُمرة"), 0xFFF4E6D1, 0xFF342211, 0xFFA46C36, 0xFF342211, 0xFF744B27, none, none, false),
        P(QStringLiteral("sepia_night"), QStringLiteral("سُمرة — ليلي"), 0xFF1C140C, 0xFFE8D8C2, 0xFFB2814E, 0xFF120C07, 0xFF9D6F47, none, none, true),
        P(QStringLiteral("sky_blue"), QStringLiteral("أزرق فاتح"), 0xFFEDF5FB, 0xFF0B2338, 0xFF4779A7, 0xFF0B2338, 0xFF295074, none, none, false),
        P(QStringLiteral("midnight"), QStringLiteral("أزرق ليلي"), 0xFF0C1723, 0xFFD7E3EE, 0xFF5E8AB4, 0xFF040C15, 0xFF597EA2, none, none, true),
        P(QStringLiteral("green_rest"), QStringLiteral("أخضر مريح"), 0xFFEFF2E4, 0xFF172617, 0xFF5A7D52, 0xFF172617, 0xFF3A6036, none, none, false),
        P(QStringLiteral("green_rest_night"), QStringLiteral("أخضر مريح — ليلي"), 0xFF101610, 0xFFDAE1D3, 0xFF5F7A57, 0xFF080D08, 0xFF709169, none, none, true),
        P(QStringLiteral("burgundy"), QStringLiteral("عنّابي"), 0xFFFBF1ED, 0xFF331417, 0xFFB05861, 0xFF331417, 0xFF742D36, none, none, false),
        P(QStringLiteral("burgundy_night"), QStringLiteral("عنّابي ليلي"), 0xFF1E1112, 0xFFECD9D8, 0xFFB4666D, 0xFF130808, 0xFF9F5B60, none, none, true),
        P(QStringLiteral("lavender"), QStringLiteral("خزامى"), 0xFFF6F3F9, 0xFF271B35, 0xFF8568A7, 0xFF271B35, 0xFF593F74, none, none, false),
        P(QStringLiteral("lavender_night"), QStringLiteral("خزامى ليلي"), 0xFF19131F, 0xFFE4DEEC, 0xFF9378B2, 0xFF0D0912, 0xFF7F689A, none, none, true),
        P(QStringLiteral("turquoise"), QStringLiteral("فيروزي"), 0xFFEFF6F5, 0xFF02242A, 0xFF208085, 0xFF02242A, 0xFF05585F, none, none, false),
        P(QStringLiteral("turquoise_night"), QStringLiteral("فيروزي ليلي"), 0xFF09191C, 0xFFD0E2E3, 0xFF499B9E, 0xFF020D10, 0xFF3B8185, none, none, true),
    };
}

// Returns a pointer into the list, so the list must outlive it and stay unmodified; a temporary
// list must not be passed. The match is exact and case-sensitive, and an empty id finds no
// built-in palette.
const MushafPalette* findIn(const QList<MushafPalette>& list, QStringView id)
{
    for (const MushafPalette& palette : list) {
        if (palette.id() == id)
            return &palette;
    }
    return nullptr;
}

} // namespace

const QList<MushafPalette>& MushafPalettes::builtIn()
{
    static const QList<MushafPalette> palettes = makeBuiltIn();
    return palettes;
}

const QList<MushafPalette>& MushafPalettes::all()
{
    static const QList<MushafPalette> palettes = [] {
        // This order is the display order and differs from the table's. awqaf_khaki, awqaf_night,
        // sepia_night and green_rest_night are left out, so byId() does not find them.
        const char16_t* const ids[] = {
            u"default_light", u"default_dark", u"paper_white", u"sepia", u"sky_blue",
            u"green_rest", u"midnight", u"oled", u"plain_night", u"burgundy",
            u"burgundy_night", u"lavender", u"lavender_night", u"turquoise", u"turquoise_night",
        };
        QList<MushafPalette> list;
        // Each id above must exist in makeBuiltIn(), because the lookup result is dereferenced
        // directly. The entries are copies: byId() and builtInById() return different addresses
        // for the same id, so compare palettes by value, not by pointer.
        for (const char16_t* id : ids)
            list.append(*findIn(builtIn(), QStringView(id)));
        return list;
    }();
    return palettes;
}

const MushafPalette* MushafPalettes::byId(QStringView id)
{
    return findIn(all(), id);
}

// Also finds the family-only palettes: "sepia_night" gives a palette here and null from byId().
const MushafPalette* MushafPalettes::builtInById(QStringView id)
{
    return findIn(builtIn(), id);
}

const MushafPalette& MushafPalettes::defaultLight()
{
    return builtIn().front();
}

} // namespace sq
