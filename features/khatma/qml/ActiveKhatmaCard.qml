import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Khatma

// One active plan: the ring with its percentage, the title (and "أُنجز" when today's ward is
// done), the ward line (orange when behind), the description, the bar and today's ward.
Rectangle {
    id: root
    property var cardState: null
    property var tapAction: null
    property color accent: AppColors.accent
    readonly property double progress: root.cardState ? root.cardState.progress : 0
    implicitHeight: column.implicitHeight + 28
    radius: 14
    color: AppColors.card
    border.width: 1
    border.color: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.06)
    opacity: area.pressed ? 0.7 : 1
    Accessible.role: Accessible.Button
    Accessible.name: root.cardState ? root.cardState.title : ""

    MouseArea {
        id: area
        anchors.fill: parent
        onClicked: if (typeof root.tapAction === "function") root.tapAction()
    }

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10

        Row {
            width: parent.width
            spacing: 12
            KhatmaProgressRing {
                objectName: "ring"
                width: 52
                height: 52
                strokeWidth: 5
                progress: root.progress
                trackColor: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.14)
                progressColor: root.accent
                Text {
                    anchors.centerIn: parent
                    text: root.cardState ? root.cardState.percentText : ""
                    font.pixelSize: 12
                    font.bold: true
                    color: root.accent
                }
            }
            Column {
                width: parent.width - 52 - 12 - 12 - 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Row {
                    width: parent.width
                    spacing: 6
                    Text {
                        objectName: "title"
                        text: root.cardState ? root.cardState.title : ""
                        font.pixelSize: 15
                        font.bold: true
                        color: AppColors.textPrimary
                    }
                    CompletedBadge {
                        objectName: "doneBadge"
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.cardState !== null && root.cardState.doneToday
                        accent: root.accent
                    }
                }
                Text {
                    objectName: "wardLine"
                    width: parent.width
                    text: root.cardState ? root.cardState.wardLine : ""
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: root.cardState && root.cardState.behind ? AppColors.chrome.tint(KhatmaStyle.behindOrange) : AppColors.textSecondary
                }
                Text {
                    objectName: "description"
                    width: parent.width
                    text: root.cardState ? root.cardState.description : ""
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.82)
                }
            }
            FaIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: 0xF053
                size: 12
                color: AppColors.textSecondary
            }
        }

        Rectangle {
            width: parent.width
            height: 4
            radius: 2
            color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.12)
            Rectangle {
                // Mirrored: the fill grows from the right edge.
                anchors.left: parent.left
                height: parent.height
                radius: 2
                width: parent.width * Math.max(0, Math.min(1, root.progress))
                color: root.accent
            }
        }

        Row {
            width: parent.width
            spacing: 6
            IslamiconView {
                anchors.verticalCenter: parent.verticalCenter
                icon: "wird"
                size: 14
                color: AppColors.textSecondary
            }
            Text {
                objectName: "bottomLine"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 20 - (streak.visible ? streak.width + 6 : 0)
                text: root.cardState ? root.cardState.bottomLine : ""
                elide: Text.ElideRight
                font.pixelSize: 12
                color: AppColors.textSecondary
            }
            StreakBadge {
                id: streak
                objectName: "streakBadge"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.cardState !== null && root.cardState.streak > 0
                text: root.cardState ? root.cardState.streakText : ""
            }
        }
    }
}
