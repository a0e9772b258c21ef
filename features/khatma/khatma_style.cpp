/*
 * Passes the plan views' requests for a colour, a day phrase or a number to shared functions,
 * keeping no state.
 */
#include "features/khatma/khatma_style.h"

#include "core/numerals/numerals.h"
#include "features/khatma/khatma_labels.h"

namespace sq {

QColor KhatmaStyle::green()
{
    return khatmaGreen();
}

QString KhatmaStyle::daysLabel(int n) const
{
    return khatmaDaysLabel(n);
}

} // namespace sq

namespace sq {

QString KhatmaStyle::number(int n) const
{
    return formatNumerals(QString::number(n));
}

} // namespace sq
