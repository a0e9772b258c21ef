/*
 * Answers a card request with an already failed future, whatever the surah, ayah or caption.
 */
#include "features/quran/reader/stand_ins/ayah_action_services.h"

#include <stdexcept>

namespace sq {

QFuture<bool> AyahCardExport::ayahSubject(int, int, const QString&)
{
    return QtFuture::makeExceptionalFuture<bool>(std::make_exception_ptr(std::runtime_error("page export not built")));
}

} // namespace sq
