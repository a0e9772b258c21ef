#pragma once

// The reader's offer to delete the recordings of a voice a timed one replaced
// (`maybeOfferLeftoverRecordingsCleanup`): nothing while an earlier offer is open, without a
// download controller or without leftovers; otherwise the user is asked with the kit's
// leftover confirmation, naming the voice and the size in megabytes; "حذف" deletes them and,
// while the asking view is still shown, toasts "حُذفت التسجيلات القديمة"; anything else keeps
// them. The open flag is cleared on every path.
//
// QML: ListeningOffers.maybeOfferLeftoverRecordingsCleanup(context) (the singleton asks
// through Kit.showConfirmDeleteLeftoverRecordings and answers LeftoverRecordingsCleanup).

#include "features/quran_audio/downloads/quran_audio_download_controller.h"

#include <QtCore/QFuture>
#include <QtCore/QObject>
#include <QtCore/QPromise>
#include <QtCore/QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <functional>
#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

namespace sq {

inline const QString kLeftoverRecordingsDeleted = QStringLiteral("حُذفت التسجيلات القديمة");

struct LeftoverCleanupPorts
{
    // The controller's pending offer; none without a controller.
    std::function<std::optional<LeftoverRecordings>()> pending;
    // Asks; completes true for "حذف". Given the offer and its size in megabytes as shown.
    std::function<QFuture<bool>(const LeftoverRecordings& offer, const QString& megabytes)> confirm;
    std::function<QFuture<void>()> remove;
    std::function<void()> keep;
    // After a deletion: the toast (the port checks that its view is still shown).
    std::function<void()> deleted;
};

// Completes when the offer has ended (at once when none is made). A failing step reaches the
// caller; the open flag is cleared whatever happens.
QFuture<void> maybeOfferLeftoverRecordingsCleanup(LeftoverCleanupPorts ports);

class LeftoverRecordingsCleanup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static LeftoverRecordingsCleanup* instance();
    static LeftoverRecordingsCleanup* create(QQmlEngine*, QJSEngine*);

    // Starts the offer over the registered controller: {label, megabytes} for the view to ask
    // with, then answer(); an empty map when no offer is made now.
    Q_INVOKABLE QVariantMap begin(QQuickItem* context);
    Q_INVOKABLE void answer(bool deleting);

private:
    LeftoverRecordingsCleanup() = default;

    std::shared_ptr<QPromise<bool>> m_answer;
};

} // namespace sq
