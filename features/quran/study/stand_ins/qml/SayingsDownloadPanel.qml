import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Quran.Study

// Stand-in of the sayings pack's download panel: the description, the line "downloaded once,
// read offline" with the catalogue's size in whole mebibytes, then the download button, the
// progress (counting to 100 % over the download's 0.9, then "preparing") or, after a failed
// download, the failure text beside the button, which retries.
Column {
    id: panel
    property color accent: AppColors.accent
    property color mutedColor: AppColors.textSecondary
    property color textColor: AppColors.textPrimary
    property var entry: null
    readonly property real progress: StudySayings.progress
    readonly property bool downloading: progress >= 0
    readonly property string sizeLine: {
        const base = "يُنزَّل مرة ويُقرأ دون اتصال"
        if (!entry || !(entry.bytes > 0))
            return base
        return base + " · " + Numerals.format(String(Math.round(entry.bytes / 1048576))) + " م.ب"
    }
    readonly property string progressLabel: progress >= 0.9 ? "يُجهَّز…"
        : Numerals.format(String(Math.round(Math.max(0, progress) / 0.9 * 100))) + "٪"

    objectName: "sayingsDownloadPanel"
    topPadding: 12
    bottomPadding: 12
    spacing: 0
    Component.onCompleted: StudySayings.info(e => panel.entry = e)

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
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        lineHeight: 1.7
        color: Qt.alpha(panel.textColor, 0.8)
        text: "ما رُوي عن النبي صلى الله عليه وسلم والصحابة والتابعين في تفسير الآية، مع تخريج كل رواية والحكم عليها."
    }
    Item { width: 1; height: 6 }
    Text {
        objectName: "sayingsSizeLine"
        width: panel.width
        horizontalAlignment: Text.AlignHCenter
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
        color: panel.mutedColor
        text: panel.sizeLine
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
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
                font.weight: Font.Black
                color: "white"
                text: "تنزيل"
            }
        }
        TapHandler { onTapped: StudySayings.download() }
    }
    Column {
        objectName: "sayingsProgress"
        visible: panel.downloading
        anchors.horizontalCenter: parent.horizontalCenter
        width: 180
        spacing: 6
        Rectangle {
            width: parent.width
            height: 5
            radius: 3
            color: Qt.alpha(panel.accent, 0.15)
            clip: true
            Rectangle {
                id: bar
                property real sweep: 0
                readonly property bool preparing: panel.progress >= 0.9
                height: parent.height
                radius: 3
                color: panel.accent
                width: preparing ? parent.width * 0.3 : parent.width * Math.max(0, panel.progress)
                // Filled from the right; from 0.9 on the pack is being prepared and the bar runs
                // without a value.
                x: preparing ? sweep : parent.width - width
                NumberAnimation on sweep {
                    running: panel.downloading && bar.preparing
                    loops: Animation.Infinite
                    from: 180; to: -bar.width; duration: 1100
                }
            }
        }
        Text {
            objectName: "sayingsProgressLabel"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            color: panel.mutedColor
            text: panel.progressLabel
        }
    }
    Text {
        objectName: "sayingsFailure"
        visible: StudySayings.failed && !panel.downloading
        width: panel.width
        topPadding: 8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
        color: panel.mutedColor
        text: "تعذّر التنزيل. تحقّق من الاتصال وحاول مرة أخرى."
    }
}
