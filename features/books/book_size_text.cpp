/*
 * Formats a byte count as megabytes: the number is rounded first, its digits then go through the
 * numerals setting, and finish() adapts the separator and adds the unit.
 */
#include "features/books/book_size_text.h"

#include "core/numerals/numerals.h"

#include <cmath>

namespace sq {

namespace {

QString sizeText(qint64 bytes)
{
    const double mb = double(bytes) / 1048576.0;
    // 26214400 bytes give "25", 1572864 give "1.5".
    return mb >= 10 ? QString::number(std::llround(mb)) : QString::number(mb, 'f', 1);
}

QString finish(QString text)
{
    // One Arabic-Indic digit settles it, so the digits must be converted before this runs.
    for (const QChar c : text) {
        if (c.unicode() >= 0x0660 && c.unicode() <= 0x0669) {
            text.replace(u'.', u'٫');
            break;
        }
    }
    return text + QStringLiteral(" م.ب");
}

} // namespace

QString formatBookSize(qint64 bytes)
{
    return finish(formatNumerals(sizeText(bytes)));
}

QString formatBookSize(qint64 bytes, bool eastern)
{
    return finish(formatNumerals(sizeText(bytes), eastern));
}

} // namespace sq
