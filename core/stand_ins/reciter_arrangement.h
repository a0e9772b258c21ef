#pragma once

// Stand-in for the shared reciter arrangement of the reciters tab, which is not built yet: the
// user's saved reciter order, none until that tab stores one. The least the download
// controller relies on, under the name the real one will have.

#include "core/async/co_future.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QStringList>

#include <optional>

namespace sq {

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

} // namespace sq
