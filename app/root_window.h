#pragma once

#include <QtCore/QSize>

class QQuickWindow;

namespace sq {

// Shows the root view's window once, already placed: at least 760 × 620, centred on the work
// area or back where the user left it (remembered outside test runs). A valid start size
// replaces the centred size (test screenshots ask for one).
void showRootWindow(QQuickWindow* window, QSize startSize = {});

} // namespace sq
