#include "features/quran/reader/stand_ins/ayah_action_services.h"

#include "core/platform/debug_log.h"


#include <stdexcept>

namespace sq {

namespace {

int& markSheets()
{
    static int count = 0;
    return count;
}

QList<SystemShareSheet::Shared>& shares()
{
    static QList<SystemShareSheet::Shared> list;
    return list;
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

QFuture<std::optional<ShareChoice>> AyahShareMenu::show(QQuickItem*, std::optional<QRectF>)
{
    return QtFuture::makeReadyFuture(std::optional(ShareChoice::Text));
}

QFuture<void> SystemShareSheet::shareText(const QString& text, std::optional<QRectF> anchor)
{
    shares().append({text, anchor});
    debugLog(QStringLiteral("[MushafReader] "), QStringLiteral("share sheet: %1 characters").arg(text.size()));
    return QtFuture::makeReadyFuture();
}

const QList<SystemShareSheet::Shared>& SystemShareSheet::sharedForTesting()
{
    return shares();
}

void SystemShareSheet::resetForTesting()
{
    shares().clear();
}

QFuture<bool> AyahCardExport::ayahSubject(int, int, const QString&)
{
    return QtFuture::makeExceptionalFuture<bool>(std::make_exception_ptr(std::runtime_error("page export not built")));
}

} // namespace sq
