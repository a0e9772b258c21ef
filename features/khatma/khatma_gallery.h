#pragma once

// The test-mode plan screens (SQ_GALLERY=khatma): a store in memory seeded with sample plans
// over the sample edition (one behind, one with a three-day streak read today, one cut for
// another edition, one finished), the plans screen or the new-plan form
// (SQ_GALLERY_KHATMA=list|empty|amount|days|special|long), in the chrome SQ_GALLERY_PALETTE
// names. In QML: the singleton KhatmaGallery.

#include "core/async/co_future.h"

#include <QtCore/QDate>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace sq {

class KhatmaPlanService;

// The sample plans, made through the service's store and service, dated from `today`.
CoFuture<void> seedKhatmaSamples(KhatmaPlanService& service, QDate today);

class KhatmaGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString view READ view CONSTANT)

public:
    using QObject::QObject;

    // Registers the edition's repositories when missing, installs the seeded store and waits
    // for the samples.
    static void prepare();
    // "list", "empty", or a form mode: "amount", "days", "special", "long".
    static QString view();
};

} // namespace sq
