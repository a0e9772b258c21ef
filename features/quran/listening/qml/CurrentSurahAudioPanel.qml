import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The current surah's panel at the top of the set-up sheet: the primary button, the surah
// and voice, the progress, the download action and the status row (the action above the
// status below 330 px). `model` is the panel's view (CurrentSurahPanelView as a map).
Rectangle {
    id: panel
    property var model: ({})
    property bool compactLandscape: false
    signal primaryPressed()
    signal actionPressed()
    readonly property bool stacked: actions.width < 330
    readonly property color danger: "#C0392B"

    implicitHeight: content.implicitHeight + 28
    radius: 24
    color: AppColors.surface
    border.width: 1
    border.color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, AppColors.isDark ? 0.18 : 0.12)

    Column {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 10

        Item {
            width: parent.width
            height: 52
            Rectangle {
                id: primary
                anchors.right: parent.right
                width: 52
                height: 52
                radius: 26
                opacity: panel.model.primaryEnabled ? 1 : 0.45
                gradient: Gradient {
                    GradientStop { position: 0; color: AppColors.accent }
                    GradientStop { position: 1; color: Qt.tint(AppColors.accent, Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.22)) }
                }
                FaIcon {
                    anchors.centerIn: parent
                    visible: panel.model.primary !== "spinner"
                    glyph: panel.model.primary === "pause" ? Fa.pause : panel.model.primary === "repair" ? Fa.rotateLeft : Fa.play
                    size: 20
                    color: AppColors.onAccent
                }
                Rectangle {
                    anchors.centerIn: parent
                    visible: panel.model.primary === "spinner"
                    width: 21; height: 21; radius: 10.5
                    color: "transparent"
                    border.width: 2.4
                    border.color: AppColors.onAccent
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: !!panel.model.primaryEnabled
                    onClicked: panel.primaryPressed()
                }
            }
            Column {
                anchors.right: primary.left
                anchors.rightMargin: 12
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: panel.model.surahLabel || ""
                    textFormat: Text.PlainText
                    color: AppColors.textPrimary
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: (panel.model.voiceName || "القارئ") + (panel.model.riwayah ? " · " + panel.model.riwayah : "")
                    textFormat: Text.PlainText
                    color: AppColors.textSecondary
                    font.pixelSize: 12
                    elide: Text.ElideLeft
                    maximumLineCount: 1
                }
            }
        }

        Rectangle {
            width: parent.width
            height: 6
            radius: 3
            color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.14)
            Rectangle {
                anchors.right: parent.right
                height: parent.height
                radius: 3
                width: parent.width * Math.max(0, Math.min(1, panel.model.progress || 0))
                color: AppColors.accent
            }
        }

        Item {
            id: actions
            width: parent.width
            height: panel.stacked ? actionButton.height + 8 + status.implicitHeight : Math.max(actionButton.height, status.implicitHeight)
            DownloadSheetActionButton {
                id: actionButton
                anchors.right: parent.right
                anchors.top: parent.top
                label: panel.model.actionLabel || ""
                glyph: panel.model.action === "remove" ? Fa.trash : panel.model.action === "repair" ? Fa.rotateLeft : Fa.arrowLeft
                glyphRotation: panel.model.action === "download" ? -90 : 0
                tone: panel.model.action === "repair" ? panel.danger : AppColors.accent
                action: panel.model.actionEnabled ? function() { panel.actionPressed() } : null
            }
            Item {
                id: status
                anchors.right: panel.stacked ? parent.right : actionButton.left
                anchors.rightMargin: panel.stacked ? 0 : 10
                anchors.left: parent.left
                anchors.top: panel.stacked ? actionButton.bottom : parent.top
                anchors.topMargin: panel.stacked ? 8 : 0
                implicitHeight: statusText.implicitHeight
                FaIcon {
                    id: statusIcon
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.topMargin: 2
                    glyph: panel.model.saved ? Fa.check : Fa.circleInfo
                    size: 14
                    color: panel.model.broken ? panel.danger : AppColors.accent
                }
                Text {
                    id: statusText
                    anchors.right: statusIcon.left
                    anchors.rightMargin: 6
                    anchors.left: parent.left
                    horizontalAlignment: Text.AlignRight
                    text: panel.model.statusText || ""
                    textFormat: Text.PlainText
                    color: panel.model.broken ? panel.danger : AppColors.textSecondary
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    maximumLineCount: panel.stacked ? 6 : 4
                    elide: Text.ElideRight
                }
            }
        }
    }
}
