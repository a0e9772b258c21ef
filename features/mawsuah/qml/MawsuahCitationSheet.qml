import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// A citation in its sheet: its label, centred, and "اذهب إلى الآية", which works only when the
// cited ayah is in this mushaf; otherwise a line says it is not.
Column {
    id: sheet
    property string label
    property bool found: false
    property var goAction: null

    objectName: "mawsuah-citation-sheet"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    topPadding: 16
    bottomPadding: 24
    spacing: 16

    Text {
        objectName: "mawsuah-citation-label"
        x: 20
        width: sheet.width - 40
        text: sheet.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: AppColors.chrome.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 18
        font.weight: 700
    }
    QirfaAdaptiveButton {
        objectName: "mawsuah-citation-go"
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(sheet.width - 40, 320)
        height: 46
        prominent: true
        enabled: sheet.found
        opacity: enabled ? 1 : 0.45
        text: "اذهب إلى الآية"
        pressAction: sheet.found ? sheet.goAction : null
    }
    Text {
        objectName: "mawsuah-citation-missing"
        x: 20
        width: sheet.width - 40
        visible: !sheet.found
        text: "هذه الآية غير موجودة في هذا المصحف."
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: AppColors.chrome.textMuted
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
    }
}
