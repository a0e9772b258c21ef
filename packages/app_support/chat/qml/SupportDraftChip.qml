import QtQuick
import Qirfa.AppSupport

// One draft of the composer: a 52 × 52 square, a picture's own thumbnail cropped to fill, or
// for other kinds the accent at 12 % with the kind's icon; the small round cross at its top
// corner removes it.
Item {
    id: chip
    property QtObject style: null
    // The draft: name, kind, source, temporary.
    property var entry: ({})
    signal removeRequested()

    readonly property bool picture: entry.kind === "image"

    objectName: "support-draft-chip"
    width: 52
    height: 52
    Accessible.role: Accessible.Graphic
    Accessible.name: entry.name || ""

    Rectangle {
        anchors.fill: parent
        radius: 10
        visible: !chip.picture || thumbnail.status !== SupportPicture.Ready
        color: Qt.rgba(chip.style.accent.r, chip.style.accent.g, chip.style.accent.b, 0.12)
        SupportIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: chip.entry.kind === "video" ? "video" : chip.entry.kind === "audio" ? "audio"
                : chip.entry.kind === "voice" ? "voice" : chip.entry.kind === "image" ? "image" : "document"
            color: chip.style.accent
        }
    }
    SupportPicture {
        id: thumbnail
        objectName: "support-draft-thumbnail"
        anchors.fill: parent
        visible: chip.picture && status === SupportPicture.Ready
        cornerRadius: 10
        decodeHeight: 52
        source: chip.picture ? chip.entry.source : ""
    }
    Rectangle {
        objectName: "support-draft-remove"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: -4
        anchors.rightMargin: -4
        width: 20
        height: 20
        radius: 10
        color: chip.style.text
        border.width: 1.5
        border.color: chip.style.surface
        Accessible.role: Accessible.Button
        Accessible.name: "إزالة"
        SupportIcon {
            anchors.centerIn: parent
            width: 10
            height: 10
            name: "close"
            color: chip.style.surface
        }
        TapHandler {
            gesturePolicy: TapHandler.ReleaseWithinBounds
            // A touch target larger than the drawn cross.
            margin: 6
            onTapped: chip.removeRequested()
        }
    }
}
