import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The phase of the recording now heard as a small accent pill (9 glyph, 11 bold label): "مقاصد السورة" and "يتلو
// الآيات" (quote glyph) outlined at 45 %, "يقرأ التفسير" (open book) filled at 14 %; 220 ms.
Rectangle {
    id: chip
    // "opening", "reciting" or "explaining".
    property string phase: "opening"
    readonly property bool explaining: phase === "explaining"
    readonly property string label: explaining ? "يقرأ التفسير" : (phase === "reciting" ? "يتلو الآيات" : "مقاصد السورة")

    implicitWidth: row.implicitWidth + 16
    implicitHeight: 22
    radius: height / 2
    color: explaining ? Qt.alpha(AppColors.accent, 0.14) : "transparent"
    border.width: 1
    border.color: explaining ? "transparent" : Qt.alpha(AppColors.accent, 0.45)
    Behavior on color { ColorAnimation { duration: 220 } }
    Behavior on border.color { ColorAnimation { duration: 220 } }
    Accessible.role: Accessible.StaticText
    Accessible.name: label
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        FaIcon {
            anchors.verticalCenter: parent.verticalCenter
            glyph: chip.explaining ? 0xF518 : 0xF10E
            size: 9
            color: AppColors.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            textFormat: Text.PlainText
            color: AppColors.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: 11
            font.weight: Font.Bold
        }
    }
}
