/*
 * Builds the recitation notice from the shared text and icon and shows it; a null context returns
 * before that.
 */
#include "features/tasmee/sitting/tasmee_unavailable.h"

#include "core/kit/app_toast.h"

namespace sq {

void showTasmeeUnavailable(QQuickItem* context)
{
    if (!context)
        return;
    ToastRequest request;
    request.message = tasmeeUnavailableText();
    request.icon = kTasmeeMutedMicrophone;
    AppToast::instance()->show(context, std::move(request));
}

} // namespace sq
