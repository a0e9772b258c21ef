/*
 * Reduces a pack's state to one of three rows, tested in a fixed order: running download,
 * installed pack, offer. Fields a row doesn't use keep their defaults.
 */
#include "features/books/book_card_status.h"

#include "core/numerals/numerals.h"
#include "data/book_pack/book_pack.h"
#include "features/books/book_size_text.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cmath>

namespace sq {

using namespace Qt::Literals::StringLiterals;

double BookCardStatus::shownFraction(double progress)
{
    // Half of kTransferShare shows as 0.5, and anything at or above it as 1.
    return std::clamp(progress / BookPack::kTransferShare, 0.0, 1.0);
}

BookCardStatus BookCardStatus::of(const BookPackState& state, qint64 bytes)
{
    BookCardStatus status;
    // Progress is tested before installed, so an update of a pack already on the device shows its
    // progress.
    if (state.progress) {
        status.kind = Kind::Downloading;
        status.fraction = shownFraction(*state.progress);
        // Rounded to the nearest whole number: 0.456 reads as 46.
        const int percent = int(std::lround(status.fraction * 100));
        status.text = u"يُنزَّل… "_s + formatNumerals(QString::number(percent)) + u"٪"_s;
        return status;
    }
    if (state.installed) {
        status.kind = Kind::Installed;
        status.text = u"على الجهاز · صفحاته كما طُبعت"_s;
        return status;
    }
    QStringList parts;
    if (state.failed)
        parts << u"تعذّر التنزيل"_s;
    parts << u"صفحات الكتاب كما طُبعت"_s;
    if (bytes > 0)
        parts << formatBookSize(bytes);
    status.text = parts.join(u" · "_s);
    status.button = state.failed ? u"إعادة"_s : u"تنزيل"_s;
    return status;
}

} // namespace sq
