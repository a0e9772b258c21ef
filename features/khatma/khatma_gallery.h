#pragma once

// The test-mode plan screens: a store in memory seeded with sample plans over the sample
// edition (one behind, one with a three-day streak read today, one cut for another edition, one
// finished). SQ_GALLERY=khatma shows the plans screen or the new-plan form
// (SQ_GALLERY_KHATMA=list|empty|amount|days|special|long); SQ_GALLERY=khatma_detail a plan's
// detail (SQ_GALLERY_KHATMA=behind|today|other|finished|continuous), in the chrome
// SQ_GALLERY_PALETTE names. In QML: the singleton KhatmaGallery.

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
    // The plan the detail gallery shows; 0 outside it.
    Q_PROPERTY(qint64 detailPlanId READ detailPlanId CONSTANT)

public:
    using QObject::QObject;

    // Registers the edition's repositories when missing, installs the seeded store and waits
    // for the samples.
    static void prepare(bool detail = false);
    // "list", "empty", or a form mode: "amount", "days", "special", "long"; "detail-" and the
    // detail's plan in the detail gallery.
    static QString view();
    static qint64 detailPlanId();
};

} // namespace sq
