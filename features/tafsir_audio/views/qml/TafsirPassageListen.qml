import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import Qirfa.TafsirAudio

// A tafsir passage's listen strip: one pill with a 32 round button (play, pause, or a spinner
// while the heard passage loads), the phase or the offer to listen over the voice's line, and
// the voice's 28 photo. Tinted with the accent while its passage is heard (220 ms). Nothing at
// all without a loaded catalogue; with `onlyWhileHeard` only while heard, 8 above the next.
// The rules are TafsirPassageListenState's.
Item {
    id: strip
    property int surah: 0
    property int fromAyah: 0
    property int toAyah: 0
    property bool onlyWhileHeard: false
    readonly property alias state: listen

    implicitWidth: 360
    implicitHeight: listen.shown ? pill.height + (onlyWhileHeard ? 8 : 0) : 0
    visible: listen.shown
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    TafsirPassageListenState {
        id: listen
        surah: strip.surah
        fromAyah: strip.fromAyah
        toAyah: strip.toAyah
        onlyWhileHeard: strip.onlyWhileHeard
    }

    Rectangle {
        id: pill
        objectName: "tafsirPassagePill"
        width: parent.width
        height: 48
        radius: height / 2
        color: listen.heard ? Qt.alpha(AppColors.accent, 0.12) : Qt.alpha(AppColors.textPrimary, 0.05)
        border.width: 1
        border.color: listen.heard ? Qt.alpha(AppColors.accent, 0.35) : Qt.alpha(AppColors.textPrimary, 0.08)
        Behavior on color { ColorAnimation { duration: 220 } }
        Behavior on border.color { ColorAnimation { duration: 220 } }
        Accessible.role: Accessible.Button
        Accessible.name: listen.spoken
        Accessible.onPressAction: listen.tap(strip)

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: listen.tap(strip)
        }
        Rectangle {
            id: button
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 16
            color: listen.heard ? AppColors.accent : Qt.alpha(AppColors.textPrimary, 0.1)
            Behavior on color { ColorAnimation { duration: 220 } }
            BusyIndicator {
                objectName: "tafsirPassageSpinner"
                anchors.centerIn: parent
                width: 20
                height: 20
                running: listen.spinner
                visible: listen.spinner
            }
            FaIcon {
                anchors.centerIn: parent
                visible: !listen.spinner
                glyph: listen.glyph
                size: 12
                color: listen.heard ? AppColors.onAccentFill : AppColors.textPrimary
            }
        }
        Column {
            anchors.left: button.right
            anchors.leftMargin: 10
            anchors.right: photo.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 1
            Text {
                objectName: "tafsirPassageTitle"
                width: parent.width
                text: listen.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: listen.heard ? AppColors.accent : AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
                font.weight: Font.Bold
                Behavior on color { ColorAnimation { duration: 220 } }
            }
            Text {
                objectName: "tafsirPassageLine"
                width: parent.width
                text: listen.line
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
                color: Qt.alpha(AppColors.textPrimary, 0.6)
                font.family: AppTheme.current.font.family
                font.pixelSize: 11
            }
        }
        TafsirVoicePhoto {
            id: photo
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            voiceId: listen.voiceId
            diameter: 28
        }
    }
}
