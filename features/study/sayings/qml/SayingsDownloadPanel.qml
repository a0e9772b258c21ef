import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The sayings pack while it is not on the device: what it holds, its size from the catalogue
// (asked once while the panel is shown; none when the catalogue cannot be reached), then the
// download button, or the download's bar and label (counting to 100 % over the download's 0.9,
// then running without a value while the pack is prepared), and after a failure the failure
// text with the button kept for a retry. `pack` is the pack as QML sees it ({progress: -1 when
// idle, failed, info(done), download()}); the card decides when the sayings replace the panel.
Column {
    id: panel
    property var pack: null
    property color accent: AppColors.accent
    property color mutedColor: AppColors.textSecondary
    property color textColor: AppColors.textPrimary
    property var entry: null
    readonly property real progress: pack ? pack.progress : -1
    readonly property bool downloading: progress >= 0
    readonly property bool preparing: progress >= 0.9
    property bool asked: false

    function askInfo() {
        if (asked || !pack || !visible)
            return
        asked = true
        pack.info(e => { if (panel) panel.entry = e })
    }

    objectName: "sayingsDownloadPanel"
    topPadding: 12
    bottomPadding: 12
    spacing: 0
    onPackChanged: askInfo()
    onVisibleChanged: askInfo()
    Component.onCompleted: askInfo()

    FaIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        glyph: 0xF70E
        size: 24
        color: Qt.alpha(panel.accent, 0.75)
    }
    Item { width: 1; height: 12 }
    Text {
        width: panel.width - 44
        x: 22
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        lineHeightMode: Text.FixedHeight
        lineHeight: 22
        color: Qt.alpha(panel.textColor, 0.8)
        text: "ما رُوي عن النبي صلى الله عليه وسلم والصحابة والتابعين في تفسير الآية، مع تخريج كل رواية والحكم عليها."
    }
    Item { width: 1; height: 6 }
    Text {
        objectName: "sayingsSizeLine"
        width: panel.width - 44
        x: 22
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.family: AppTheme.current.font.family
        font.pixelSize: 12 // 11.5, whole: pixel sizes are integers
        color: panel.mutedColor
        text: SayingsViews.sizeLine(panel.entry && panel.entry.bytes > 0 ? panel.entry.bytes : 0)
    }
    Item { width: 1; height: 14 }
    Rectangle {
        objectName: "sayingsDownloadButton"
        visible: !panel.downloading
        anchors.horizontalCenter: parent.horizontalCenter
        width: buttonRow.implicitWidth + 36
        height: 36
        radius: height / 2
        color: panel.accent
        Accessible.role: Accessible.Button
        Accessible.name: "تنزيل"
        Row {
            id: buttonRow
            anchors.centerIn: parent
            spacing: 8
            LayoutMirroring.enabled: true
            FaIcon {
                anchors.verticalCenter: parent.verticalCenter
                glyph: 0xF019
                size: 13
                color: "white"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                textFormat: Text.PlainText
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
                font.weight: Font.Black
                color: "white"
                text: "تنزيل"
            }
        }
        TapHandler { onTapped: if (panel.pack) panel.pack.download() }
    }
    Column {
        objectName: "sayingsProgress"
        visible: panel.downloading
        anchors.horizontalCenter: parent.horizontalCenter
        width: 180
        spacing: 6
        Rectangle {
            objectName: "sayingsProgressTrack"
            width: parent.width
            height: 5
            radius: 3
            color: Qt.alpha(panel.accent, 0.15)
            clip: true
            Rectangle {
                id: bar
                objectName: "sayingsProgressBar"
                property real sweep: 0
                readonly property bool indeterminate: panel.preparing
                height: parent.height
                radius: 3
                color: panel.accent
                width: indeterminate ? parent.width * 0.3 : parent.width * Math.max(0, panel.progress)
                // Filled from the right, as the text reads.
                x: indeterminate ? sweep : parent.width - width
                NumberAnimation on sweep {
                    running: panel.visible && panel.downloading && bar.indeterminate
                    loops: Animation.Infinite
                    from: 180; to: -bar.width; duration: 1100
                }
            }
        }
        Text {
            objectName: "sayingsProgressLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            color: panel.mutedColor
            text: SayingsViews.progressLabel(panel.progress)
        }
    }
    Text {
        objectName: "sayingsFailure"
        visible: !!panel.pack && panel.pack.failed && !panel.downloading
        width: panel.width - 44
        x: 22
        topPadding: 8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.family: AppTheme.current.font.family
        font.pixelSize: 12 // 11.5, whole: pixel sizes are integers
        color: panel.mutedColor
        text: "تعذّر التنزيل. تحقّق من الاتصال وحاول مرة أخرى."
    }
}
