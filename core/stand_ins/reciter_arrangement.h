#pragma once

// Stand-ins for two services of the reciter screens, which are not built yet: the shared
// reciter arrangement (the user's saved reciter order; none until those screens store one)
// and the toast that reports a voice switch (shows nothing). Each is the least the download
// controller relies on, under the name the real one will have.

#include "core/async/co_future.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

struct QuranReciterSwitch;

class ReciterArrangement final : public QObject
{
    Q_OBJECT

public:
    static ReciterArrangement& instance();

    // The saved reciter order: none.
    std::optional<QStringList> order() const { return std::nullopt; }
    // Already finished.
    QFuture<void> load() { return doneFuture(); }

signals:
    void orderChanged();
};

// Does nothing.
void showReciterSwitchToast(const QuranReciterSwitch& outcome);

} // namespace sq
