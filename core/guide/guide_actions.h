#pragma once

#include "core/guide/guide_targets.h"

#include <QtCore/QFuture>
#include <QtCore/QString>

#include <functional>

namespace sq {

// Asynchronous actions the tour runs before or after a step ("reader.bars.show",
// "reader.openSampleTray"), registered by the screens under dotted keys. UI thread only.
class GuideActions
{
public:
    using Action = std::function<QFuture<void>()>;

    static GuideRemover provide(const QString& key, Action action);
    static int count(const QString& key);
    // Runs the key's actions in registration order, each after the previous one's future has
    // finished; the list is copied at the call. A failure (thrown, or a failed future) ends
    // the run with that failure. A key without actions finishes at once.
    static QFuture<void> run(const QString& key);
};

// A finished future without a value, for actions that complete at once.
QFuture<void> guideDone();

// Calls then(future) once the future has finished: at once when it already has, else from
// the event loop, and never after the context is gone.
void guideWhenFinished(QObject* context, const QFuture<void>& future, std::function<void(QFuture<void>)> then);

// The failure text of a finished future; empty when it succeeded.
QString guideFailureOf(QFuture<void> future);

} // namespace sq
