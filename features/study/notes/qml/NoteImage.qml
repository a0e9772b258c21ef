import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Study

// One note picture from the note-image cache: while it has no file, a box 64 high across the
// width (radius 8, the colour at 6 %) holding a small spinner while the lookup runs, or
// "تظهر الصورة عند الاتصال بالإنترنت" once it ended without a file; then the picture across
// the width, its height by its aspect, decoded off the interface thread.
Item {
    id: view
    property string name: ""
    property color color: AppColors.textSecondary
    readonly property alias status: lookup.status
    readonly property bool shown: lookup.status === "ready" && picture.status === Image.Ready

    implicitHeight: shown ? picture.paintedHeight : 64

    NoteImageState {
        id: lookup
        name: view.name
    }
    Rectangle {
        objectName: "noteImagePlaceholder"
        visible: !view.shown
        anchors.fill: parent
        radius: 8
        color: Qt.rgba(view.color.r, view.color.g, view.color.b, 0.06)
        BusyIndicator {
            objectName: "noteImageSpinner"
            anchors.centerIn: parent
            width: 16
            height: 16
            visible: lookup.status === "loading"
            running: visible
            palette.dark: view.color
        }
        Text {
            objectName: "noteImageOffline"
            anchors.centerIn: parent
            visible: lookup.status === "offline"
            text: "تظهر الصورة عند الاتصال بالإنترنت"
            textFormat: Text.PlainText
            color: view.color
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
        }
    }
    Image {
        id: picture
        objectName: "noteImagePicture"
        visible: view.shown
        width: parent.width
        source: lookup.source
        asynchronous: true
        fillMode: Image.PreserveAspectFit
        sourceSize.width: Math.max(1, Math.round(parent.width * Screen.devicePixelRatio))
    }
}
