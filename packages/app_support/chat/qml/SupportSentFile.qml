import QtQuick
import Qirfa.AppSupport

// One file of a bubble. A sent picture comes from its address, 160 high with rounded corners,
// a box in the border colour standing in until the address is known, and the file row when the
// picture does not load; a file waiting in the outbox is shown from the local copy. Other kinds are
// file rows; a sent plain file opens with the system's handler on a tap.
Item {
    id: file
    property QtObject chat: null
    property QtObject style: null
    // The entry of the bubble's files: id, kind, title, size, image, local.
    property var entry: ({})
    property real maxWidth: 240

    readonly property bool sent: entry.local === undefined || entry.local === ""
    readonly property bool picture: entry.image === true
    property string address: ""
    // An address that could not be fetched keeps the box (the next build of the bubble asks
    // again); a picture that does not load gives way to the file row.
    property bool addressFailed: false
    readonly property bool pictureFailed: picture && image.status === SupportPicture.Error
    readonly property bool showsPicture: picture && !pictureFailed
    // A sent video shows as a frame that opens it in the system's player.
    readonly property bool showsVideo: sent && entry.kind === "video" && !!entry.id

    implicitWidth: showsVideo ? videoLoader.implicitWidth : showsPicture ? (image.status === SupportPicture.Ready
                                   ? Math.min(maxWidth, Math.max(48, 160 * image.aspect)) : Math.min(maxWidth, 160))
                                : fileRow.implicitWidth
    implicitHeight: showsVideo ? videoLoader.implicitHeight : showsPicture ? (image.status === SupportPicture.Ready ? 160 : 120) : fileRow.implicitHeight

    Component.onCompleted: if (picture && sent && entry.id) chat.requestAddress(entry.id)

    Connections {
        target: file.picture && file.sent ? file.chat : null
        function onAddressReady(id, address) { if (id === file.entry.id) file.address = address }
        function onAddressFailed(id) { if (id === file.entry.id) file.addressFailed = true }
    }

    Rectangle {
        objectName: "support-picture-placeholder"
        anchors.fill: parent
        visible: file.showsPicture && image.status !== SupportPicture.Ready
        radius: 12
        color: file.style.border
    }
    SupportPicture {
        id: image
        objectName: "support-picture"
        anchors.fill: parent
        visible: file.showsPicture && status === SupportPicture.Ready
        cornerRadius: 12
        decodeHeight: 160
        source: !file.picture ? "" : file.sent ? file.address : file.entry.local
        TapHandler {
            enabled: file.sent
            onTapped: file.chat.openAttachment(file.entry.id)
        }
    }
    Loader {
        id: videoLoader
        active: file.showsVideo
        sourceComponent: SupportVideoBubble {
            chat: file.chat
            style: file.style
            attachmentId: file.entry.id
            maxWidth: file.maxWidth
        }
    }
    SupportFileRow {
        id: fileRow
        objectName: "support-file-row"
        visible: !file.showsPicture && !file.showsVideo
        width: parent.width
        style: file.style
        kind: file.entry.kind || "file"
        title: file.entry.title || ""
        sizeLabel: file.entry.size || ""
        preferredWidth: Math.min(file.maxWidth, 240)
        control: file.playable ? playControl : null
        action: file.playable ? function () { playback.toggle() }
              : file.sent && file.entry.kind === "file"
                ? function () { file.chat.openAttachment(file.entry.id) } : null
    }
    // A sent voice message or audio file plays in place; a video opens in the system's player.
    readonly property bool playable: file.sent && (file.entry.kind === "voice" || file.entry.kind === "audio")
    SupportVoicePlayback {
        id: playback
        chat: file.playable ? file.chat : null
        attachmentId: file.entry.id || ""
    }
    Component {
        id: playControl
        SupportIcon {
            objectName: "support-voice-play"
            name: playback.playing ? "pause" : "play"
            color: file.style.accent
            Accessible.role: Accessible.Button
            Accessible.name: playback.playing ? "إيقاف مؤقت" : "تشغيل"
        }
    }
}
