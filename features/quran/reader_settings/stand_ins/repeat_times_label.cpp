/*
 * Builds the Arabic label of a repeat count; the exact counts and the endless -1 are tested before
 * the range, so 0 and 11 share the last form.
 */
#include "features/quran/reader_settings/stand_ins/repeat_times_label.h"

#include "core/numerals/numerals.h"

namespace sq {

using namespace Qt::Literals::StringLiterals;

QString repeatTimesLabel(int n)
{
    if (n == 1)
        return u"مرة واحدة"_s;
    if (n == 2)
        return u"مرتان"_s;
    if (n == -1)
        return u"بلا توقف"_s;
    if (n >= 3 && n <= 10)
        return formatNumerals(QString::number(n)) + u" مرات"_s;
    return formatNumerals(QString::number(n)) + u" مرة"_s;
}

} // namespace sq
