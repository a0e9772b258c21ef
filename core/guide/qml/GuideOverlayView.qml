import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Guide

// The tour over the whole window: the dimmed layer with its hole, the gesture hint and the
// card, all inside one fade. Laid out right to left.
GuideOverlay {
    id: overlay
    anchors.fill: parent
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Item {
        anchors.fill: parent
        opacity: overlay.appear

        GuideSpotlight {
            anchors.fill: parent
            overlay: overlay
            scrim: AppColors.isDark ? Qt.rgba(0, 0, 0, 0.72) : Qt.rgba(0, 0, 0, 0.62)
            accent: AppColors.accent
        }

        GuideHint {
            overlay: overlay
            visible: overlay.hasPose
        }

        GuideCard {
            id: card
            objectName: "guideCard"
            overlay: overlay
            width: overlay.cardWidth()
            // Placement runs in window coordinates, left to right, whatever the mirroring.
            LayoutMirroring.enabled: false
            onWidthChanged: overlay.cardSize = Qt.size(width, height)
            onHeightChanged: overlay.cardSize = Qt.size(width, height)
            x: overlay.cardPlace.x
            y: overlay.cardPlace.y + (1 - overlay.cardSlide) * 0.06 * height
            opacity: overlay.cardOpacity
        }
    }
}
