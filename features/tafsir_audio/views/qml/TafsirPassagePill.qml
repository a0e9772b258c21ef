import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio

// A passage's listen pill as the strip draws it: a 32 round button (play, pause, or a spinner
// while the heard passage loads), the title over the voice's line, and the voice's 28 photo;
// tinted with the accent while heard (220 ms). It shows what it is given: the strip and its
// test screen give it the strip's rules.
Rectangle {
    id: pill
    property bool heard: false
    property bool spinner: false
    property string title
    property string line
    property string voiceId
    property string spoken
    property int glyph: 0xF04B
    signal tapped()

    objectName: "tafsirPassagePill"
    height: 48
    radius: height / 2
    color: heard ? Qt.alpha(AppColors.accent, 0.12) : Qt.alpha(AppColors.textPrimary, 0.05)
    border.width: 1
    border.color: heard ? Qt.alpha(AppColors.accent, 0.35) : Qt.alpha(AppColors.textPrimary, 0.08)
    Behavior on color { ColorAnimation { duration: 220 } }
    Behavior on border.color { ColorAnimation { duration: 220 } }
    Accessible.role: Accessible.Button
    Accessible.name: spoken
    Accessible.onPressAction: pill.tapped()
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: pill.tapped()
    }
    Rectangle {
        id: button
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: 16
        color: pill.heard ? AppColors.accent : Qt.alpha(AppColors.textPrimary, 0.1)
        Behavior on color { ColorAnimation { duration: 220 } }
        BusyIndicator {
            objectName: "tafsirPassageSpinner"
            anchors.centerIn: parent
            width: 20
            height: 20
            running: pill.spinner
            visible: pill.spinner
        }
        FaIcon {
            anchors.centerIn: parent
            visible: !pill.spinner
            glyph: pill.glyph
            size: 12
            color: pill.heard ? AppColors.onAccentFill : AppColors.textPrimary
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
            text: pill.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            color: pill.heard ? AppColors.accent : AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: Font.Bold
            Behavior on color { ColorAnimation { duration: 220 } }
        }
        Text {
            objectName: "tafsirPassageLine"
            width: parent.width
            text: pill.line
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
        voiceId: pill.voiceId
        diameter: 28
    }
}
