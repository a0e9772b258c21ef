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

    implicitWidth: showsPicture ? (image.status === SupportPicture.Ready
                                   ? Math.min(maxWidth, Math.max(48, 160 * image.aspect)) : Math.min(maxWidth, 160))
                                : fileRow.implicitWidth
    implicitHeight: showsPicture ? (image.status === SupportPicture.Ready ? 160 : 120) : fileRow.implicitHeight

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
    SupportFileRow {
        id: fileRow
        objectName: "support-file-row"
        visible: !file.showsPicture
        width: parent.width
        style: file.style
        kind: file.entry.kind || "file"
        title: file.entry.title || ""
        sizeLabel: file.entry.size || ""
        preferredWidth: Math.min(file.maxWidth, 240)
        action: file.sent && file.entry.kind === "file" ? function () { file.chat.openAttachment(file.entry.id) } : null
    }
}
