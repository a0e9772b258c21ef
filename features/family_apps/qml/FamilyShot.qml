import QtQuick
import Qirfa.Theme
import Qirfa.FamilyApps

// One screenshot in its rounded frame: the placeholder (a tinted box with the product's icon
// faded) until the cache has the file, and again when there is none or it does not decode.
Item {
    id: shot

    property url url
    property url iconSource
    property real cornerRadius: 16
    property bool outline: true
    readonly property bool shown: picture.ready
    // No file, or one that did not decode (deleted, so the next view fetches it again).
    readonly property bool missing: file.missing

    FamilyShotSource {
        id: file
        url: shot.url
    }

    Rectangle {
        anchors.fill: parent
        radius: shot.cornerRadius
        visible: !picture.ready
        color: AppColors.chrome.inkWash(AppColors.isDark ? 0.07 : 0.045)
        FamilyAppIcon {
            anchors.centerIn: parent
            size: 30
            opacity: 0.35
            source: shot.iconSource
        }
    }

    FamilyRoundedImage {
        id: picture
        anchors.fill: parent
        cornerRadius: shot.cornerRadius
        source: file.source
        onStatusChanged: if (status === FamilyShotImage.Error) file.decodeFailed()
    }

    Rectangle {
        anchors.fill: parent
        visible: shot.outline
        radius: shot.cornerRadius
        color: "transparent"
        border.width: 0.6
        border.color: AppColors.border
    }
}
