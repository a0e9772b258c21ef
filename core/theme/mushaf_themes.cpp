/*
 * Pairs the built-in palettes into light and dark theme families and finds a family by its own id
 * or by a palette id. The list is built on first use and copies its palettes from the built-in
 * table.
 */
#include "core/theme/mushaf_themes.h"

#include "core/theme/mushaf_palettes.h"

namespace sq {

namespace {

// Both palette ids must exist in the built-in table, since the lookups are dereferenced directly.
// The full table is needed because some families use palettes that all() omits.
MushafThemeFamily family(const char16_t* id, const char16_t* label, const char16_t* light,
                         const char16_t* dark, QStringList heldIds = {})
{
    return MushafThemeFamily(QString::fromUtf16(id), QString::fromUtf16(label),
                             *MushafPalettes::builtInById(QStringView(light)),
                             *MushafPalettes::builtInById(QStringView(dark)), std::move(heldIds));
}

} // namespace

const QList<MushafThemeFamily>& MushafThemes::all()
{
    // The order matters: classic() returns the first entry, and holding() returns the first match.
    static const QList<MushafThemeFamily> families = {
        family(u"classic", u"كلاسيكي", u"default_light", u"default_dark"),
        family(u"awqaf", u"كتّاني", u"awqaf_khaki", u"awqaf_night"),
        family(u"plain", u"ناصع", u"paper_white", u"plain_night", {QStringLiteral("oled")}),
        family(u"sepia", u"سُمرة", u"sepia", u"sepia_night"),
        family(u"blue", u"أزرق", u"sky_blue", u"midnight"),
        family(u"green_rest", u"أخضر مريح", u"green_rest", u"green_rest_night"),
        family(u"burgundy", u"عنّابي", u"burgundy", u"burgundy_night"),
        family(u"lavender", u"خزامى", u"lavender", u"lavender_night"),
        family(u"turquoise", u"فيروزي", u"turquoise", u"turquoise_night"),
    };
    return families;
}

const MushafThemeFamily* MushafThemes::byId(QStringView id)
{
    for (const MushafThemeFamily& f : all()) {
        if (f.id() == id)
            return &f;
    }
    return nullptr;
}

// "midnight" is found as the dark palette of blue, while "oled" belongs to no pair and reaches
// plain through its held ids. An id from onBlack(), such as "sepia__oled", matches nothing and
// gives null.
const MushafThemeFamily* MushafThemes::holding(QStringView paletteId)
{
    for (const MushafThemeFamily& f : all()) {
        if (f.light().id() == paletteId || f.dark().id() == paletteId
            || f.heldIds().contains(paletteId))
            return &f;
    }
    return nullptr;
}

const MushafThemeFamily& MushafThemes::classic()
{
    return all().front();
}

} // namespace sq
