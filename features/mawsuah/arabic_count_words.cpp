/*
 * Builds the phrase from n, taking the numeral style from numeralsUseEastern() when the caller
 * gives none.
 */
#include "features/mawsuah/arabic_count_words.h"

#include "core/numerals/numerals.h"

namespace sq {

QString ArabicCountWords::count(qint64 n) const
{
    return count(n, numeralsUseEastern());
}

QString ArabicCountWords::count(qint64 n, bool eastern) const
{
    if (n == 0)
        return QString();
    if (n == 1)
        return singular.toString();
    if (n == 2)
        return dual.toString();
    // % keeps the sign, so -97 becomes 3 here and takes the plural.
    const qint64 r = ((n % 100) + 100) % 100;
    const QStringView form = (r >= 3 && r <= 10) ? plural : accusative;
    return formatNumerals(QString::number(n), eastern) + u' ' + form.toString();
}

} // namespace sq
