#pragma once

// Handing a sent file's address to the system's handler. The address comes from the service,
// so it is opened only when it is https (or http to this machine): a file: address or a
// custom scheme would open something on this computer instead. UI thread.

#include <QtCore/QUrl>

#include <functional>

namespace sq {

// Whether an address from the service may be shown or opened.
bool isSupportAddressAllowed(const QUrl& address);

// Opens an allowed address with the system's handler; false (and nothing opened) for any
// other address or when the handler refuses it. A failure shows nothing.
bool openSupportAddress(const QUrl& address);

// The handler that opens addresses (QDesktopServices::openUrl by default); tests record them.
using SupportUrlOpener = std::function<bool(const QUrl&)>;
void setSupportUrlOpener(SupportUrlOpener opener);

} // namespace sq
