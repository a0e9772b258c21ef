import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// The per-ayah reader's toolbar: previous, the position (opening the contents), next and the
// display settings, on a band that fades in from clear to the screen colour.
Item {
    id: toolbar
    property string positionLabel: ""
    property var previousAction: null
    property var nextAction: null
    property var contentsAction: null
    property var settingsAction: null
    property real bottomInset: 0
    readonly property color screen: AppTheme.current.scaffoldBackground

    height: bottomInset + 72
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: KitRules.opacity(toolbar.screen, 0) }
            GradientStop { position: 0.28; color: KitRules.opacity(toolbar.screen, 0.08) }
            GradientStop { position: 0.54; color: KitRules.opacity(toolbar.screen, 0.34) }
            GradientStop { position: 0.78; color: KitRules.opacity(toolbar.screen, 0.68) }
            GradientStop { position: 1.0; color: KitRules.opacity(toolbar.screen, 0.93) }
        }
    }
    Row {
        id: row
        readonly property real side: Math.max(24, (toolbar.width - 820) / 2 + 24)
        x: side
        y: 8
        width: toolbar.width - 2 * side
        height: 48
        spacing: 8
        QirfaAdaptiveIconButton {
            objectName: "tafsirPrevious"
            anchors.verticalCenter: parent.verticalCenter
            glyph: Icons.glyph("chevronRight")
            tooltip: "الآية السابقة"
            pressAction: toolbar.previousAction
        }
        QirfaAdaptiveButton {
            id: position
            objectName: "tafsirPosition"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 3 * 40 - 3 * row.spacing
            height: 44
            pressAction: toolbar.contentsAction
            text: toolbar.positionLabel
            label: Component {
                Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    FaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: Icons.glyph("bookOpen")
                        size: 15
                        color: AppColors.accent
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, position.width - 60)
                        text: toolbar.positionLabel
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: AppColors.textPrimary
                    }
                }
                }
            }
        }
        QirfaAdaptiveIconButton {
            objectName: "tafsirNext"
            anchors.verticalCenter: parent.verticalCenter
            glyph: Icons.glyph("chevronLeft")
            tooltip: "الآية التالية"
            pressAction: toolbar.nextAction
        }
        QirfaAdaptiveIconButton {
            objectName: "tafsirSettings"
            anchors.verticalCenter: parent.verticalCenter
            glyph: Icons.glyph("sliders")
            tooltip: "إعدادات القراءة"
            pressAction: toolbar.settingsAction
        }
    }
}
