/*
 * Converts a reading position to its stored string and back, replacing an unusable offset with 0.
 */
#include "features/books/model/book_position.h"

#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

QString BookPosition::preferenceKey(QStringView dir)
{
    return u"awqaf_book_position:"_s + dir.toString();
}

BookPosition BookPosition::parse(QStringView value)
{
    // The last bar is taken so that a key may hold bars itself: "a|b|12" gives "a|b" and 12.
    const qsizetype bar = value.lastIndexOf(u'|');
    if (bar < 0)
        return {value.toString(), 0};
    bool ok = false;
    const double offset = value.mid(bar + 1).trimmed().toDouble(&ok);
    // A stored "nan", "inf" or negative number would put the text nowhere.
    const bool usable = ok && std::isfinite(offset) && offset >= 0;
    return {value.left(bar).toString(), usable ? offset : 0};
}

QString BookPosition::value() const
{
    // Printed as an integer, since a large double would come out with an exponent.
    return key + u'|' + QString::number(static_cast<qint64>(std::round(offset)));
}

} // namespace sq
