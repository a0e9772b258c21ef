import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Study

// The surah card: the number in its badge, the printed name and the English name; the four
// chips; one button per action the reader gave. From 720 wide the actions stand as a column
// beside the rest (3 : 2, 20 apart); from 480 they are a row under it; narrower, a column.
// A button closes the sheet with its key; the card runs the action once the sheet has gone.
Item {
    id: body
    objectName: "surahCardBody"
    // The card to show; by default the one the presenter is opening.
    property var card: null
    Component.onCompleted: {
        if (!card)
            card = DivisionCardSheets.takeCard()
        DivisionCardSheets.openedBody = body
    }
    Component.onDestruction: {
        if (DivisionCardSheets.openedBody === body)
            DivisionCardSheets.openedBody = null
    }

    readonly property string layout: card ? card.layoutFor(width) : "column"
    readonly property real inner: Math.max(0, width - 40)
    readonly property real mainWidth: layout === "columns" ? (inner - 20) * 3 / 5 : inner
    readonly property real actionsWidth: layout === "columns" ? (inner - 20) * 2 / 5 : inner

    width: parent ? parent.width : 0
    implicitHeight: (layout === "columns" ? 8 : 4) + content.height + 20
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function press(key) { Kit.close(body, { key: key }) }

    Item {
        id: content
        x: 20
        y: body.layout === "columns" ? 8 : 4
        width: body.inner
        height: body.layout === "columns" ? Math.max(main.height, actions.height)
                                          : main.height + (actions.height > 0 ? 16 + actions.height : 0)

        Column {
            id: main
            anchors.left: parent.left
            width: body.mainWidth
            spacing: body.layout === "columns" ? 14 : 12

            Row {
                objectName: "surahCardIdentity"
                width: parent.width
                spacing: 14
                Rectangle {
                    width: 52
                    height: 52
                    radius: 16
                    color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.14)
                    border.width: 1
                    border.color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.35)
                    Text {
                        objectName: "surahCardNumber"
                        anchors.centerIn: parent
                        text: body.card ? body.card.number : ""
                        textFormat: Text.PlainText
                        color: AppColors.accent
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 17
                        font.weight: Font.Black
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 52 - 14
                    spacing: 2
                    SurahNameGlyph {
                        objectName: "surahCardName"
                        width: parent.width
                        // Its own right alignment: a mirrored text would turn it to the left.
                        LayoutMirroring.enabled: false
                        LayoutMirroring.childrenInherit: true
                        number: body.card ? body.card.surah : 0
                        name: body.card ? body.card.nameAr : ""
                        size: 17
                        lineHeightFactor: 1.5
                        color: AppColors.textPrimary
                        fallbackFont: Qt.font({ family: AppTheme.current.font.family, pixelSize: 20, weight: 800 })
                    }
                    Text {
                        objectName: "surahCardEnglish"
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: body.card ? body.card.nameEn : ""
                        textFormat: Text.PlainText
                        color: AppColors.textSecondary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 12
                    }
                }
            }

            Flow {
                objectName: "surahCardChips"
                width: parent.width
                spacing: 8
                Repeater {
                    model: body.card ? body.card.chips : []
                    Rectangle {
                        required property var modelData
                        objectName: "surahCardChip"
                        readonly property string text: modelData.text
                        width: chipRow.implicitWidth + 20
                        height: chipRow.implicitHeight + 12
                        radius: 20
                        color: AppColors.card
                        border.width: 1
                        border.color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.18)
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 6
                            DivisionGlyph {
                                anchors.verticalCenter: parent.verticalCenter
                                code: modelData.glyph
                                regular: modelData.regular
                                size: 12
                                color: AppColors.textSecondary
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.text
                                textFormat: Text.PlainText
                                color: AppColors.textPrimary
                                font.family: AppTheme.current.font.family
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                }
            }
        }

        // The actions: a row of equal buttons, or a column of buttons stretched to the width.
        Item {
            id: actions
            objectName: "surahCardActions"
            readonly property var buttons: body.card ? body.card.buttons : []
            readonly property bool asRow: body.layout === "row"
            readonly property real rowButtonWidth: buttons.length > 0 ? (width - 8 * (buttons.length - 1)) / buttons.length : 0
            anchors.right: parent.right
            y: body.layout === "columns" ? 0 : main.height + 16
            width: body.actionsWidth
            height: buttons.length === 0 ? 0
                    : asRow ? buttonHeight : buttons.length * buttonHeight + 8 * (buttons.length - 1)
            readonly property real buttonHeight: 46
            Repeater {
                model: actions.buttons
                DivisionCardButton {
                    required property var modelData
                    required property int index
                    objectName: "surahCardButton-" + modelData.key
                    x: actions.asRow ? actions.width - (index + 1) * actions.rowButtonWidth - index * 8 : 0
                    y: actions.asRow ? 0 : index * (actions.buttonHeight + 8)
                    width: actions.asRow ? actions.rowButtonWidth : actions.width
                    height: actions.buttonHeight
                    glyph: modelData.glyph
                    label: modelData.label
                    primary: modelData.primary
                    glyphGap: 10
                    centred: actions.asRow
                    LayoutMirroring.enabled: false
                    onClicked: body.press(modelData.key)
                }
            }
        }
    }
}
