/*
 * Builds an ayah mark from a database row, spells the "surah:ayah" key shared by the mark index
 * and the version-1 remap, and holds the fixed colour palette. A stored colour is read unchanged
 * and clamped only when the palette is asked for it.
 */
#include "data/quran_notes/ayah_mark.h"

#include <algorithm>

namespace sq {

QString AyahMark::idOf(int surah, int ayah)
{
    return QString::number(surah) + QLatin1Char(':') + QString::number(ayah);
}

AyahMark AyahMark::fromRow(const SqlRow& row)
{
    const auto surah = row.integer(u"surah");
    const auto ayah = row.integer(u"ayah");
    // Surah and ayah form the mark's key, so neither can be given a default as the other columns
    // are.
    if (!surah || !ayah)
        throw AyahMarkRowError(QStringLiteral("ayah mark row without an integer surah and ayah"));
    AyahMark mark;
    mark.surah = int(*surah);
    mark.ayah = int(*ayah);
    mark.note = row.text(u"note").value_or(QString());
    mark.colour = int(row.integer(u"colour").value_or(0));
    mark.updatedAtMs = row.integer(u"updated_at").value_or(0);
    return mark;
}

const std::array<AyahMarkColour, AyahMarkPalette::kCount>& AyahMarkPalette::entries()
{
    // The gold wash is a lighter gold than its solid; the others are their solid at 0x33.
    static const std::array<AyahMarkColour, kCount> palette{{
        {QStringLiteral("ذهبي"), 0xFFB8912F, 0x33C9A34A},
        {QStringLiteral("أخضر"), 0xFF3E8E5A, 0x333E8E5A},
        {QStringLiteral("أزرق"), 0xFF3C74B4, 0x333C74B4},
        {QStringLiteral("وردي"), 0xFFC2557E, 0x33C2557E},
        {QStringLiteral("بنفسجي"), 0xFF7A5AA8, 0x337A5AA8},
        {QStringLiteral("برتقالي"), 0xFFC8703A, 0x33C8703A},
    }};
    return palette;
}

const AyahMarkColour& AyahMarkPalette::at(int index)
{
    // Clamped while still signed: -1 gives entry 0 and 9 gives entry 5.
    return entries()[size_t(std::clamp(index, 0, kCount - 1))];
}

} // namespace sq
