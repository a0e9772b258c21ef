/*
 * Chooses the badge text of a row or tile, from an explicit count or from the digits that open its
 * subtitle; the QML entry point fills a temporary row and asks it.
 */
#include "features/quran/shared/card_action_row.h"

#include "core/numerals/numerals.h"

#include <QtCore/QRegularExpression>

namespace sq {

namespace {

const QRegularExpression& cardActionCountPattern()
{
    // The space after the count may be a no-break one.
    static const QRegularExpression pattern(QString::fromUtf16(u"^([0-9\u0660-\u0669]+)\\s"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace

QString CardActionRow::badgeText() const
{
    // A set count decides alone: 0 means no badge, even if the subtitle starts with digits.
    if (count)
        return *count < 1 ? QString() : formatNumerals(QString::number(*count));
    const QRegularExpressionMatch match = cardActionCountPattern().match(subtitle);
    // "12 notes" gives "12", but "12" alone gives nothing, as white space must follow.
    return match.hasMatch() ? match.captured(1) : QString();
}

QString CardActionRows::badge(int count, const QString& subtitle)
{
    CardActionRow row;
    if (count >= 0)
        row.count = count;
    row.subtitle = subtitle;
    return row.badgeText();
}

} // namespace sq
