#pragma once

#include "core/guide/guide_targets.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include <vector>

namespace sq {

// The demo tour of the test-mode kit gallery (SQ_GALLERY=kit SQ_GALLERY_DEMO=tour): it
// registers the gallery's sections and its first switch as targets, and shows a tour with a
// step of every kind over them. SQ_GALLERY_TOUR_HINT (0..1) holds the hint still.
class GuideGallery : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    ~GuideGallery() override;
    // Registers the targets found under the gallery's root and shows the demo tour from the
    // given step (0: the beginning).
    Q_INVOKABLE void startDemo(QQuickItem* gallery, int fromStep = 0);
    // The overlay on screen (null when none), for tests.
    Q_INVOKABLE QQuickItem* overlay(QQuickItem* context) const;
    Q_INVOKABLE void releaseTargets();

private:
    std::vector<GuideRemover> m_removers;
};

} // namespace sq
