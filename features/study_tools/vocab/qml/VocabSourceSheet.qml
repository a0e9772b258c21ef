import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.StudyTools.Vocab

// "غريب القرآن": where the round's words come from (the reader's portion, this page, this
// juz) and how many. An empty source is half-opaque and does not react; "ابدأ الجولة" closes
// the sheet with the choice.
Column {
    id: sheet
    property VocabSourceSheetState state: null

    objectName: "vocabSourceSheet"
    width: parent ? parent.width : 0
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    topPadding: 8
    bottomPadding: 24
    leftPadding: 20
    rightPadding: 20
    spacing: 8

    readonly property real innerWidth: width - leftPadding - rightPadding

    component SheetText: Text {
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.WordWrap
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 15
        font.weight: Font.Medium
        lineHeight: 1.45
    }

    SheetText {
        width: sheet.innerWidth
        text: "غريب القرآن"
        font.pixelSize: 20
        font.weight: Font.ExtraBold
        lineHeight: 1.2
    }
    SheetText {
        width: sheet.innerWidth
        text: "كلمات من حيث تقرأ، تختار لكل واحدة معناها في آيتها"
        color: AppColors.textSecondary
        font.pixelSize: 13
        lineHeight: 1.3
    }

    // Laid out from the start edge (mirrored to the right): the radio mark, the title over
    // the detail, the count at the end.
    Repeater {
        model: sheet.state ? sheet.state.rows : []
        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            objectName: "vocabSource" + index
            width: sheet.innerWidth
            height: Math.max(56, rowText.implicitHeight + 18)
            radius: 16
            opacity: modelData.enabled ? 1 : 0.5
            color: modelData.selected ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.1)
                                      : AppColors.card
            border.color: modelData.selected ? AppColors.accent : AppColors.border
            border.width: modelData.selected ? 1.6 : 1

            Accessible.role: Accessible.Button
            Accessible.name: modelData.title + "، " + modelData.detail
            Accessible.checkable: true
            Accessible.checked: modelData.selected

            Rectangle {
                id: radio
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                radius: 10
                color: "transparent"
                border.color: row.modelData.selected ? AppColors.accent : AppColors.textMuted
                border.width: 1.6
                Rectangle {
                    anchors.centerIn: parent
                    width: 10
                    height: 10
                    radius: 5
                    color: AppColors.accent
                    visible: row.modelData.selected
                }
            }
            Column {
                id: rowText
                anchors.left: radio.right
                anchors.leftMargin: 12
                anchors.right: count.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                SheetText {
                    width: parent.width
                    text: row.modelData.title
                    font.weight: Font.Bold
                    lineHeight: 1.2
                }
                SheetText {
                    width: parent.width
                    text: row.modelData.detail
                    color: AppColors.textSecondary
                    font.pixelSize: 13
                    lineHeight: 1.2
                }
            }
            SheetText {
                id: count
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.NoWrap
                text: row.modelData.count
                color: AppColors.textSecondary
                font.pixelSize: 13
                lineHeight: 1
            }
            TapHandler {
                enabled: row.modelData.enabled
                onTapped: sheet.state.select(row.index)
            }
        }
    }

    Row {
        spacing: 8
        height: 40
        SheetText {
            anchors.verticalCenter: parent.verticalCenter
            wrapMode: Text.NoWrap
            text: "في الجولة"
            color: AppColors.textSecondary
            lineHeight: 1
        }
        Repeater {
            model: sheet.state ? sheet.state.sizes : []
            delegate: Rectangle {
                id: chip
                required property var modelData
                objectName: "vocabSize" + modelData.value
                anchors.verticalCenter: parent.verticalCenter
                width: 52
                height: 36
                radius: 18
                color: modelData.selected ? AppColors.accentFill : AppColors.card
                border.color: modelData.selected ? AppColors.accentFill : AppColors.border
                border.width: 1
                Accessible.role: Accessible.Button
                Accessible.name: modelData.spoken
                Accessible.checked: modelData.selected
                SheetText {
                    anchors.centerIn: parent
                    wrapMode: Text.NoWrap
                    text: chip.modelData.label
                    color: chip.modelData.selected ? AppColors.onAccentFill : AppColors.textPrimary
                    font.weight: Font.Bold
                    lineHeight: 1
                }
                TapHandler { onTapped: sheet.state.setSize(chip.modelData.value) }
            }
        }
    }

    SheetText {
        objectName: "vocabMissedNote"
        width: sheet.innerWidth
        visible: sheet.state && sheet.state.startsWithMissed
        text: "تبدأ بما لم تعرفه في الجولات السابقة"
        color: AppColors.accent
        font.pixelSize: 13
    }

    Rectangle {
        id: startButton
        objectName: "vocabStart"
        readonly property bool enabled_: sheet.state && sheet.state.canStart
        width: sheet.innerWidth
        height: 50
        radius: 25
        color: AppColors.accentFill
        opacity: enabled_ ? 1 : 0.5
        Accessible.role: Accessible.Button
        Accessible.name: "ابدأ الجولة"
        SheetText {
            anchors.centerIn: parent
            wrapMode: Text.NoWrap
            text: "ابدأ الجولة"
            color: AppColors.onAccentFill
            font.weight: Font.ExtraBold
            lineHeight: 1
        }
        TapHandler {
            enabled: startButton.enabled_
            onTapped: {
                sheet.state.start()
                Kit.close(sheet, true)
            }
        }
    }
}
