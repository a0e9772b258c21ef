#include "features/quran/shared/card_action_row.h"

#include "core/numerals/numerals.h"

namespace sq {

std::optional<int> CardActionRow::badge() const
{
    if (count)
        return count;
    const qsizetype space = subtitle.indexOf(u' ');
    if (space <= 0)
        return std::nullopt;
    bool ok = false;
    const int n = toWesternNumerals(subtitle.left(space)).toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

int CardActionRows::badge(int count, const QString& subtitle)
{
    CardActionRow row;
    if (count >= 0)
        row.count = count;
    row.subtitle = subtitle;
    return row.badge().value_or(-1);
}

} // namespace sq
