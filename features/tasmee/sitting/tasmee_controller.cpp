/*
 * Finds the controller through the registry and ties a page's reloads to it. The voice search
 * shows the unavailable notice and answers at once with no hit.
 */
#include "features/tasmee/sitting/tasmee_controller.h"

#include "core/async/ready_future.h"
#include "core/registry/service_registry.h"
#include "features/tasmee/sitting/tasmee_unavailable.h"

#include <QtCore/QPointer>
#include <QtQuick/QQuickItem>

namespace sq {

TasmeeController* tasmeeController()
{
    return ServiceRegistry::global().tryFind<TasmeeController>();
}

QQuickItem* tasmeeWrapPage(QQuickItem* page, TasmeeController* controller)
{
    if (!controller || !page)
        return page;
    // The signal tells of later changes only, so the first load happens here.
    controller->loadPage(page);
    QPointer<QQuickItem> guarded(page);
    // With the page as context object, the connection ends when the page is destroyed.
    QObject::connect(controller, &TasmeeController::changed, page, [controller, guarded] {
        if (guarded)
            controller->loadPage(guarded);
    });
    return page;
}

QFuture<std::optional<TasmeeVoiceHit>> showTasmeeVoiceSearch(QQuickItem* context)
{
    showTasmeeUnavailable(context);
    return readyFuture(std::optional<TasmeeVoiceHit>());
}

} // namespace sq
