import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Quran.Printed

// One listed mark: a card with a 4-pixel stripe of the mark's colour on its start edge; the
// caption (the surah's printed name, " · آية n", " · صفحة p") in that colour with the edit
// and delete buttons; the ayah as printed on the colour's wash (four lines at most, the typed
// text while the printed words are not at hand); the note (four lines at most). A tap opens.
Rectangle {
    id: card
    // One row of AyahMarksViewState.shown.
    property var entry: ({})
    signal opened()
    signal editRequested()
    signal deleteRequested()

    readonly property color solid: entry.solid || AppColors.accent
    implicitHeight: content.implicitHeight + 28
    radius: 20
    color: solid
    Accessible.role: Accessible.Button
    Accessible.name: (entry.accessibleCaption || "") + (entry.hasNote ? "، " + entry.note : "")
    Accessible.onPressAction: card.opened()

    // The card over the colour, 4 short of the start edge: the colour shows as the stripe.
    Rectangle {
        anchors.fill: parent
        anchors.rightMargin: 4
        radius: card.radius
        color: AppColors.card
    }
    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.opened()
    }

    Column {
        id: content
        x: 14
        y: 14
        width: card.width - 32
        spacing: 0
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        Item {
            width: parent.width
            height: Math.max(caption.height, 30)
            Row {
                id: caption
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width - 64)
                spacing: 0
                Accessible.role: Accessible.StaticText
                Accessible.name: card.entry.accessibleCaption || ""
                InlineSurahName {
                    anchors.verticalCenter: parent.verticalCenter
                    number: card.entry.surah || 1
                    size: 12.5
                    color: card.solid
                }
                Text {
                    objectName: "markCaption"
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.entry.caption || ""
                    textFormat: Text.PlainText
                    color: card.solid
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 11
                    font.weight: Font.ExtraBold
                }
            }
            Row {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Repeater {
                    model: [{ glyph: 0xF044, tip: "تعديل العلامة", name: "markEdit" },
                            { glyph: 0xF2ED, tip: "حذف العلامة", name: "markDelete" }]
                    Item {
                        required property var modelData
                        required property int index
                        objectName: modelData.name
                        width: 30
                        height: 30
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.tip
                        Accessible.onPressAction: index === 0 ? card.editRequested() : card.deleteRequested()
                        ToolTip.visible: area.containsMouse
                        ToolTip.text: modelData.tip
                        ToolTip.delay: 600
                        FaIcon {
                            anchors.centerIn: parent
                            glyph: modelData.glyph
                            regular: true
                            size: 13
                            color: AppColors.textMuted
                        }
                        MouseArea {
                            id: area
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: index === 0 ? card.editRequested() : card.deleteRequested()
                        }
                    }
                }
            }
        }

        Item { width: 1; height: 4; visible: ayahBox.visible }
        Rectangle {
            id: ayahBox
            objectName: "markAyah"
            visible: (card.entry.ayahText || "") !== ""
            width: parent.width
            height: visible ? ayah.height + 20 : 0
            radius: 12
            color: card.entry.wash || "transparent"
            PrintedAyah {
                id: ayah
                x: 10
                y: 10
                width: parent.width - 20
                height: implicitHeight
                surah: card.entry.surah || 1
                ayah: card.entry.ayah || 1
                fallbackText: card.entry.ayahText || ""
                fallback: typedAyah
                size: 32
                maxRows: 4
                alignment: 1
                roundel: false
                color: AppColors.textPrimary
                dark: AppColors.isDark
            }
            Component {
                id: typedAyah
                Text {
                    text: card.entry.ayahText || ""
                    color: AppColors.textPrimary
                    font: AppTextStyles.quranText(18).font
                    lineHeight: 1.9
                    wrapMode: Text.WordWrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    textFormat: Text.PlainText
                }
            }
        }

        Item { width: 1; height: 8; visible: note.visible }
        Text {
            id: note
            objectName: "markNote"
            visible: card.entry.hasNote === true
            width: parent.width
            text: card.entry.note || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.WordWrap
            maximumLineCount: 4
            elide: Text.ElideRight
            lineHeight: 1.6
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
        }
    }
}
