import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// Three listen buttons of equal width: the selection alone, recite from here (the primary
// one) and talqin.
Row {
    id: row
    property var cardState: null
    property bool single: true
    property var listenWordAction: null
    property var reciteFromHereAction: null
    property var talqinAction: null
    spacing: 8
    height: 44

    Repeater {
        model: [
            {label: row.single ? "الكلمة وحدها" : "العبارة وحدها", glyph: 0xF028, primary: false, key: "listen"},
            {label: "تلاوة من هنا", glyph: 0xF04B, primary: true, key: "recite"},
            {label: "تلقين", glyph: 0xF363, primary: false, key: "talqin"}
        ]
        delegate: WordStudyPressable {
            required property var modelData
            objectName: "listen-" + modelData.key
            width: (row.width - 16) / 3
            height: 44
            cardState: row.cardState
            action: modelData.key === "listen" ? row.listenWordAction
                : (modelData.key === "recite" ? row.reciteFromHereAction : row.talqinAction)
            Accessible.name: modelData.label
            Rectangle {
                anchors.fill: parent
                radius: 14
                color: modelData.primary ? AppColors.accentFill : AppColors.chrome.inkWash(0.06)
            }
            Row {
                anchors.centerIn: parent
                spacing: 6
                width: Math.min(implicitWidth, parent.width - 12)
                FaIcon {
                    id: listenGlyph
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: modelData.glyph
                    size: 13
                    color: modelData.primary ? AppColors.onAccentFill : AppColors.accent
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, parent.parent.width - 12 - 19)
                    text: modelData.label
                    font.pixelSize: 13
                    font.weight: Font.ExtraBold
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: modelData.primary ? AppColors.onAccentFill : AppColors.textPrimary
                }
            }
        }
    }
}
