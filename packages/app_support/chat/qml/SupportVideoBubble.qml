import QtQuick
import QtQuick.Controls
import Qirfa.AppSupport

// A sent video: a dark frame of the video's proportions with its poster when there is one, a
// shade along the bottom, the play mark (a spinner while the system's player is handed the
// address, the failure with its retry after), and the length and size at the bottom end
// corner. A tap plays, except after a failure, where only the retry does.
Item {
    id: video
    property QtObject chat: null
    property QtObject style: null
    property string attachmentId: ""
    property real maxWidth: 240

    readonly property alias state: videoState
    readonly property size frame: videoState.bubbleSize(maxWidth)

    objectName: "support-video-bubble"
    implicitWidth: frame.width
    implicitHeight: frame.height
    Accessible.role: Accessible.Button
    Accessible.name: videoState.accessibleName

    SupportVideoState {
        id: videoState
        chat: video.chat
        attachmentId: video.attachmentId
    }

    Rectangle {
        id: base
        anchors.fill: parent
        radius: 12
        color: "#1c1f1e"
    }
    SupportPicture {
        objectName: "support-video-poster"
        anchors.fill: parent
        visible: videoState.posterAddress.toString() !== "" && status === SupportPicture.Ready
        cornerRadius: 12
        decodeHeight: video.height
        source: videoState.posterAddress
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.min(40, parent.height)
        radius: 12
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0) }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.55) }
        }
    }
    Rectangle {
        objectName: "support-video-veil"
        anchors.fill: parent
        radius: 12
        visible: videoState.phase !== SupportVideoState.Idle
        color: Qt.rgba(0, 0, 0, 0.45)
    }

    Rectangle {
        objectName: "support-video-play"
        anchors.centerIn: parent
        visible: videoState.phase === SupportVideoState.Idle
        width: 46
        height: 46
        radius: 23
        color: Qt.rgba(0, 0, 0, 0.5)
        border.width: 1.5
        border.color: Qt.rgba(1, 1, 1, 0.85)
        SupportIcon {
            anchors.centerIn: parent
            anchors.horizontalCenterOffset: 2
            width: 20
            height: 20
            name: "play"
            color: "white"
        }
    }
    BusyIndicator {
        objectName: "support-video-opening"
        anchors.centerIn: parent
        visible: videoState.phase === SupportVideoState.Opening
        running: visible
        width: 36
        height: 36
    }
    Column {
        objectName: "support-video-failed"
        anchors.centerIn: parent
        visible: videoState.phase === SupportVideoState.Failed
        spacing: 6
        SupportIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 22
            height: 22
            name: "info"
            color: "white"
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "تعذّر تشغيل الفيديو"
            textFormat: Text.PlainText
            color: "white"
            font.family: video.style.fontFamily
            font.pixelSize: 13
        }
        Rectangle {
            objectName: "support-video-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            width: retryLabel.implicitWidth + 20
            height: 28
            radius: 14
            color: video.style.accent
            Accessible.role: Accessible.Button
            Accessible.name: retryLabel.text
            Text {
                id: retryLabel
                anchors.centerIn: parent
                text: "أعد المحاولة"
                textFormat: Text.PlainText
                color: video.style.contentOnAccent
                font.family: video.style.fontFamily
                font.pixelSize: 12
                font.bold: true
            }
            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: videoState.play()
            }
        }
    }
    Text {
        objectName: "support-video-caption"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 8
        anchors.bottomMargin: 6
        visible: videoState.phase !== SupportVideoState.Failed
        text: videoState.caption
        textFormat: Text.PlainText
        color: "white"
        font.family: video.style.fontFamily
        font.pixelSize: 11
    }
    TapHandler {
        enabled: videoState.phase !== SupportVideoState.Failed
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: videoState.play()
    }
}
