import QtQuick
import QtQuick.Templates as T
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The thumun card: the medallion with the mark's label, the headline, the details and the
// sajda pill; for a thumun the track of its hizb's eight eighths and its caption; the box of
// where it opens; the listen button, the secondary actions and the step to the previous or
// next thumun. From 720 wide the actions stand beside the rest (3 : 2, 20 apart). A button or
// a tappable cell closes the sheet with its key; the card acts once the sheet has gone.
Item {
    id: body
    objectName: "thumnCardBody"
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

    readonly property bool twoColumns: card ? card.twoColumns(width) : false
    readonly property real inner: Math.max(0, width - 40)
    readonly property real infoWidth: twoColumns ? (inner - 20) * 3 / 5 : inner
    readonly property real actionsWidth: twoColumns ? (inner - 20) * 2 / 5 : inner
    readonly property var opening: card ? card.openingBox : ({})
    readonly property var listen: card ? card.listen : ({})
    readonly property var secondary: card ? card.secondary : []

    width: parent ? parent.width : 0
    implicitHeight: (twoColumns ? 8 : 4) + content.height + 20
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function press(key) { Kit.close(body, { key: key }) }
    function goTo(thumn) { Kit.close(body, { key: "goTo", thumn: thumn }) }

    Item {
        id: content
        x: 20
        y: body.twoColumns ? 8 : 4
        width: body.inner
        height: body.twoColumns ? Math.max(info.height, actions.height) : info.height + 18 + actions.height

        Column {
            id: info
            anchors.left: parent.left
            width: body.infoWidth

            Row {
                id: identity
                objectName: "thumnCardIdentity"
                spacing: 14
                Item {
                    width: 62
                    height: 86
                    ThumnMedallion {
                        id: medallion
                        objectName: "thumnMedallion"
                        width: 62
                        height: 86
                        accent: AppColors.accent
                        wash: AppColors.chrome.accentWash(0.16)
                        fill: AppColors.card
                    }
                    Text {
                        objectName: "thumnMedallionLabel"
                        anchors.fill: parent
                        anchors.leftMargin: 15
                        anchors.rightMargin: 15
                        text: body.card ? body.card.label : ""
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 7
                        maximumLineCount: 1
                        color: AppColors.textPrimary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 15
                        font.weight: Font.Black
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: info.width - 62 - 14
                    Text {
                        objectName: "thumnHeadline"
                        width: parent.width
                        text: body.card ? body.card.headline : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeight: 1.3
                        horizontalAlignment: Text.AlignLeft
                        color: AppColors.textPrimary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 20
                        font.weight: Font.ExtraBold
                    }
                    Item { width: 1; height: 3 }
                    Text {
                        objectName: "thumnDetails"
                        width: parent.width
                        text: body.card ? body.card.details : ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        color: AppColors.textSecondary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                    Item { visible: pill.visible; width: 1; height: 6 }
                    Rectangle {
                        id: pill
                        objectName: "thumnSajdaPill"
                        visible: body.card ? body.card.sajdaPill : false
                        width: pillRow.implicitWidth + 18
                        height: pillRow.implicitHeight + 6
                        radius: 999
                        color: AppColors.chrome.accentWash(0.14)
                        Row {
                            id: pillRow
                            anchors.centerIn: parent
                            spacing: 5
                            DivisionGlyph { anchors.verticalCenter: parent.verticalCenter; code: 0xF683; size: 11; color: AppColors.primary }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "وفيه سجدة"
                                textFormat: Text.PlainText
                                color: AppColors.primary
                                font.family: AppTheme.current.font.family
                                font.pixelSize: 12
                                font.weight: Font.Bold
                            }
                        }
                    }
                }
            }

            Item { visible: track.visible; width: 1; height: 16 }
            Row {
                id: track
                objectName: "hizbTrack"
                visible: body.card ? body.card.hasTrack : false
                width: parent.width
                spacing: 4
                readonly property real cellWidth: (width - 4 * 7) / 8
                Repeater {
                    model: track.visible && body.card ? body.card.cells : []
                    HizbTrackCell {
                        required property var modelData
                        required property int index
                        objectName: "hizbCell-" + index
                        width: track.cellWidth
                        cellData: modelData
                        position: index
                        reducedMotion: body.card ? body.card.reducedMotion : false
                        onTapped: thumn => {
                            body.card.cellTapped()
                            body.goTo(thumn)
                        }
                    }
                }
            }
            Item { visible: track.visible; width: 1; height: 8 }
            Text {
                objectName: "hizbTrackCaption"
                visible: track.visible
                width: parent.width
                text: body.card ? body.card.caption : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: AppColors.textMuted
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
            }

            Item { visible: openingBox.visible; width: 1; height: 14 }
            Rectangle {
                id: openingBox
                objectName: "thumnOpeningBox"
                visible: body.opening.heading !== undefined
                width: parent.width
                height: openingColumn.implicitHeight + 22
                radius: 20
                color: AppColors.card
                border.width: 1
                border.color: AppColors.border
                Column {
                    id: openingColumn
                    x: 14
                    y: 10
                    width: parent.width - 28
                    Text {
                        objectName: "thumnOpeningHeading"
                        width: parent.width
                        text: body.opening.heading || ""
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        color: AppColors.primary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 12
                        font.weight: Font.Bold
                    }
                    Text {
                        objectName: "thumnOpeningWords"
                        visible: !!body.opening.opening
                        width: parent.width
                        text: body.opening.opening || ""
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        lineHeight: 1.9
                        color: AppColors.textPrimary
                        font: AppTextStyles.quranText(21).font
                    }
                    Text {
                        objectName: "thumnOpeningPlace"
                        visible: !!body.opening.place
                        width: parent.width
                        text: body.opening.place || ""
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        color: AppColors.textSecondary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 12
                    }
                }
            }
        }

        Column {
            id: actions
            objectName: "thumnCardActions"
            anchors.right: parent.right
            y: body.twoColumns ? 0 : info.height + 18
            width: body.actionsWidth

            DivisionCardButton {
                objectName: "thumnCardButton-listen"
                visible: body.listen.key !== undefined
                width: parent.width
                glyph: body.listen.glyph || 0
                label: body.listen.label || ""
                primary: true
                onClicked: body.press("listen")
            }
            Item { visible: secondaryRow.visible && body.listen.key !== undefined; width: 1; height: 8 }
            Row {
                id: secondaryRow
                visible: body.secondary.length > 0
                width: parent.width
                spacing: 8
                Repeater {
                    model: body.secondary
                    DivisionCardButton {
                        required property var modelData
                        objectName: "thumnCardButton-" + modelData.key
                        width: (secondaryRow.width - 8 * (body.secondary.length - 1)) / body.secondary.length
                        glyph: modelData.glyph
                        label: modelData.label
                        compact: true
                        onClicked: body.press(modelData.key)
                    }
                }
            }
            Item { visible: stepRow.visible; width: 1; height: 6 }
            Row {
                id: stepRow
                objectName: "thumnStepRow"
                visible: body.card ? body.card.stepRow : false
                width: parent.width
                Repeater {
                    model: [
                        { key: "previous", label: "الثمن السابق", glyph: 0xF054, iconFirst: true },
                        { key: "next", label: "الثمن التالي", glyph: 0xF053, iconFirst: false }
                    ]
                    T.Button {
                        id: step
                        required property var modelData
                        readonly property int target: body.card ? (modelData.key === "previous" ? body.card.previous : body.card.next) : 0
                        readonly property color ink: enabled ? AppColors.primary : AppColors.textMuted
                        objectName: "thumnStep-" + modelData.key
                        width: stepRow.width / 2
                        topPadding: 10
                        bottomPadding: 10
                        implicitHeight: implicitContentHeight + topPadding + bottomPadding
                        enabled: target > 0
                        Accessible.name: modelData.label
                        onClicked: body.goTo(target)
                        background: KitRipple { pressed: step.pressed; radius: 12 }
                        contentItem: Item {
                            implicitWidth: stepContent.implicitWidth
                            implicitHeight: stepContent.implicitHeight
                            Row {
                                id: stepContent
                                anchors.centerIn: parent
                                spacing: 6
                                layoutDirection: step.modelData.iconFirst ? Qt.RightToLeft : Qt.LeftToRight
                                LayoutMirroring.enabled: false
                                FaIcon {
                                    anchors.verticalCenter: parent.verticalCenter
                                    glyph: step.modelData.glyph
                                    size: 11
                                    color: step.ink
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: step.modelData.label
                                    textFormat: Text.PlainText
                                    color: step.ink
                                    font.family: AppTheme.current.font.family
                                    font.pixelSize: 13
                                    font.weight: Font.Bold
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
