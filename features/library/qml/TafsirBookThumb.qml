import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Library
import "LibraryIcons.js" as Icons

// A tafsir book's small cover: its packaged picture filling the box from the top, rounded and
// shadowed, else (no picture, or one that cannot be read) the accent box with an open book.
Item {
    id: thumb
    property var book: ({})
    readonly property url cover: TafsirBookLook.coverUrl(book.cover_asset || "")
    readonly property bool pictured: picture.status === Image.Ready

    implicitWidth: 28
    implicitHeight: 40

    Rectangle {
        objectName: "thumbPlaceholder"
        anchors.fill: parent
        visible: !thumb.pictured
        radius: 4
        color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.14)
        FaIcon {
            anchors.centerIn: parent
            glyph: Icons.glyph("bookOpen")
            size: thumb.width * 0.42
            color: AppColors.accent
        }
    }
    Rectangle {
        // The shadow under the picture.
        visible: thumb.pictured
        x: 0
        y: 2
        width: parent.width
        height: parent.height
        radius: 4
        color: Qt.rgba(0, 0, 0, 0.12)
    }
    Image {
        id: picture
        anchors.fill: parent
        visible: thumb.pictured
        source: thumb.cover
        fillMode: Image.PreserveAspectCrop
        verticalAlignment: Image.AlignTop
        horizontalAlignment: Image.AlignHCenter
        sourceSize.width: Math.ceil(thumb.width * Screen.devicePixelRatio)
        asynchronous: true
        clip: true
    }
}
