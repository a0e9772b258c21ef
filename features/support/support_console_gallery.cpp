/*
 * Fetches the application's support controller for a QML screen and starts it. Success and failure
 * each end in controllerChanged, which the controller and failure properties share as their
 * notifier, so QML rereads both whichever way the fetch went.
 */
#include "features/support/support_console_gallery.h"

#include "features/support/app_support.h"
#include "packages/app_support/support_controller.h"

#include <QtCore/QPointer>

namespace sq {

SupportConsoleGallery::SupportConsoleGallery(QObject* parent)
    : QObject(parent)
    , m_attachPath(qEnvironmentVariable("SQ_GALLERY_ATTACH"))
{
}

QObject* SupportConsoleGallery::controller() const
{
    return m_controller;
}

void SupportConsoleGallery::start()
{
    QPointer<SupportConsoleGallery> self(this);
    AppSupport::controller()
        .then(this,
              [self](SupportController* controller) {
                  if (!self)
                      return;
                  self->m_controller = controller;
                  emit self->controllerChanged();
                  // The controller is already published here, so a failed start leaves it on the
                  // screen.
                  controller->start().onFailed([] {});
              })
        .onFailed(this, [self] {
            if (!self)
                return;
            self->m_failure = QStringLiteral("no support controller");
            emit self->controllerChanged();
        });
}

} // namespace sq
