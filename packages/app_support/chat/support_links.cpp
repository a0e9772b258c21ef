/*
 * Opens an address only after the permission check, through the opener set here or else through
 * QDesktopServices.
 */
#include "packages/app_support/chat/support_links.h"

#include "core/net/http_client.h"

#include <QtGui/QDesktopServices>

namespace sq {

namespace {

SupportUrlOpener& opener()
{
    static SupportUrlOpener open;
    return open;
}

} // namespace

bool isSupportAddressAllowed(const QUrl& address)
{
    return address.isValid() && isPermittedHttpUrl(address);
}

bool openSupportAddress(const QUrl& address)
{
    if (!isSupportAddressAllowed(address))
        return false;
    if (const SupportUrlOpener& open = opener())
        return open(address);
    return QDesktopServices::openUrl(address);
}

void setSupportUrlOpener(SupportUrlOpener open)
{
    // An empty function brings the system's handler back, since openSupportAddress tests it before
    // calling.
    opener() = std::move(open);
}

} // namespace sq
