import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library

// A book's cover on the books screen: its packaged picture filling the box from the top,
// rounded and shadowed; else (none, or one that cannot be read) a generated cover: the book's
// colour pair as a diagonal gradient, a gold hairline, an inner frame and the title.
Item {
    id: cover
    property var book: ({})
    readonly property url picture: TafsirBookLook.coverUrl(book.cover_asset || "")
    readonly property bool pictured: image.status === Image.Ready

    implicitWidth: 58
    implicitHeight: 82

    Rectangle {
        // The shadow under either cover.
        y: 3
        width: parent.width
        height: parent.height
        radius: 6
        color: Qt.rgba(0, 0, 0, 0.14)
    }
    Rectangle {
        objectName: "generatedCover"
        anchors.fill: parent
        visible: !cover.pictured
        radius: 6
        border.width: 1
        border.color: { AppColors.chrome; const c = AppColors.chrome.tint("#D7BC76"); return Qt.rgba(c.r, c.g, c.b, 0.55) }
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: cover.book.cover_second || "#0D4F5C" }
            GradientStop { position: 1.0; color: cover.book.cover_first || "#254D3C" }
        }
        Rectangle {
            anchors.fill: parent
            anchors.margins: 6
            color: "transparent"
            radius: 3
            border.width: 1
            border.color: { AppColors.chrome; const c = AppColors.chrome.tint("#E6D39B"); return Qt.rgba(c.r, c.g, c.b, 0.36) }
            Text {
                objectName: "generatedTitle"
                anchors.fill: parent
                anchors.margins: 3
                text: cover.book.title_ar || ""
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.family: AppTheme.current.font.family
                font.pixelSize: 10
                font.weight: 800
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.round(font.pixelSize * 1.18)
                color: { AppColors.chrome; return AppColors.chrome.tint("#F8E8B7") }
            }
        }
    }
    Image {
        id: image
        anchors.fill: parent
        visible: cover.pictured
        source: cover.picture
        fillMode: Image.PreserveAspectCrop
        verticalAlignment: Image.AlignTop
        horizontalAlignment: Image.AlignHCenter
        sourceSize.width: Math.ceil(cover.width * Screen.devicePixelRatio)
        asynchronous: true
        clip: true
    }
}
