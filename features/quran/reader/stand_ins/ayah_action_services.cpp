#include "features/quran/reader/stand_ins/ayah_action_services.h"

#include <stdexcept>

namespace sq {

namespace {

int& markSheets()
{
    static int count = 0;
    return count;
}

} // namespace

QFuture<bool> AyahMarkSheet::show(QQuickItem*, int, int, const QString&, const QString&)
{
    ++markSheets();
    return QtFuture::makeReadyFuture(false);
}

int AyahMarkSheet::shown()
{
    return markSheets();
}

QFuture<bool> AyahCardExport::ayahSubject(int, int, const QString&)
{
    return QtFuture::makeExceptionalFuture<bool>(std::make_exception_ptr(std::runtime_error("page export not built")));
}

} // namespace sq
