import QtQuick
import Qirfa.FamilyApps

// A picture covering a rounded frame, decoded at the frame's width times the device pixel
// ratio. One that is not ready at once fades in over 200 ms when it arrives.
FamilyShotImage {
    id: image

    property bool fadeIn: true
    readonly property bool ready: status === FamilyShotImage.Ready
    property bool wasLoading: false

    visible: ready
    opacity: ready ? 1 : 0
    onStatusChanged: if (status === FamilyShotImage.Loading) wasLoading = true
    Behavior on opacity {
        enabled: image.fadeIn && image.wasLoading
        NumberAnimation { duration: 200 }
    }
}
