import QtQuick
import QtQuick.Templates as T
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Printed
import Qirfa.Study

// The mark sheet's body, top to bottom: the grabber, the title, the ayah as printed on the
// chosen colour's wash (at most 140 high, scrolling), "لون العلامة" and the six swatches, the
// note, then "حذف" (with a mark) and the save button in the chosen colour. Right to left.
// Made by MarkSheet.show, whose request it takes; the sheet closes with true once saved or
// deleted.
Column {
    id: body
    property var request: null
    readonly property MarkSheetState state: sheetState
    readonly property alias noteField: note
    readonly property alias swatchRow: swatches
    readonly property alias saveButton: save
    readonly property alias deleteButton: remove
    readonly property alias ayahBox: ayahBox
    readonly property alias printedAyah: ayah

    width: parent ? parent.width : 420
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    spacing: 0

    MarkSheetState {
        id: sheetState
        context: body
        onFinished: changed => Kit.close(body, changed)
    }

    Component.onCompleted: {
        if (!request)
            request = MarkSheet.takeRequest()
        if (request)
            sheetState.openFrom(request)
        note.text = sheetState.note
        MarkSheet.openedSheet = body
    }
    Component.onDestruction: if (MarkSheet.openedSheet === body) MarkSheet.openedSheet = null

    Item { width: 1; height: 10 }
    Rectangle {
        objectName: "markSheetGrabber"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 42
        height: 5
        radius: 2.5
        color: Qt.alpha(AppColors.textSecondary, 0.36)
    }
    Item { width: 1; height: 14 }
    Text {
        objectName: "markSheetTitle"
        x: 20
        width: body.width - 40
        text: sheetState.title
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: AppColors.textPrimary
        font.family: AppTheme.current.font.family
        font.pixelSize: 17
        font.weight: Font.Bold
    }
    Item { width: 1; height: 14 }

    // The ayah on the chosen colour's wash, outlined in its solid colour at 35 %.
    Rectangle {
        id: ayahBox
        objectName: "markSheetAyah"
        x: 20
        width: body.width - 40
        height: Math.min(140, ayah.height + 24)
        radius: 16
        color: sheetState.wash
        border.width: 1
        border.color: Qt.alpha(sheetState.solid, 0.35)
        Behavior on color { ColorAnimation { duration: 180 } }
        Behavior on border.color { ColorAnimation { duration: 180 } }
        Flickable {
            id: ayahScroll
            anchors.fill: parent
            anchors.margins: 12
            contentWidth: width
            contentHeight: ayah.height
            clip: true
            interactive: contentHeight > height
            boundsBehavior: Flickable.StopAtBounds
            PrintedAyah {
                id: ayah
                width: ayahScroll.width
                height: implicitHeight
                surah: sheetState.surah
                ayah: sheetState.ayah
                fallbackText: sheetState.ayahText
                alignment: 1
                size: 30
                color: AppColors.textPrimary
                dark: AppColors.isDark
            }
        }
    }
    Item { width: 1; height: 16 }
    Text {
        x: 20
        width: body.width - 40
        text: "لون العلامة"
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    Item { width: 1; height: 10 }
    Row {
        id: swatches
        objectName: "markSheetSwatches"
        x: 20
        width: body.width - 40
        Repeater {
            model: sheetState.swatches
            MarkSwatch {
                required property var modelData
                objectName: "markSwatch" + modelData.index
                width: swatches.width / 6
                name: modelData.name
                solid: modelData.solid
                selected: sheetState.colour === modelData.index
                onTapped: sheetState.pick(modelData.index)
            }
        }
    }
    Item { width: 1; height: 16 }

    // The note: two to five lines, Enter adds a line.
    Rectangle {
        x: 20
        width: body.width - 40
        height: note.height
        radius: 14
        color: AppColors.card
        border.width: 1
        border.color: note.activeFocus ? Qt.alpha(AppColors.accent, 0.6) : AppColors.border
        T.TextArea {
            id: note
            objectName: "markSheetNote"
            readonly property real lineHeight: fontMetrics.lineSpacing
            width: parent.width
            height: Math.max(2 * lineHeight, Math.min(5 * lineHeight, contentHeight)) + topPadding + bottomPadding
            padding: 12
            onTextChanged: sheetState.note = text
            wrapMode: TextEdit.Wrap
            // Mirrored with the layout: the start (right) edge.
            horizontalAlignment: TextEdit.AlignLeft
            color: AppColors.textPrimary
            selectByMouse: true
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
            Accessible.name: "ملاحظتك على هذه الآية (اختياري)"
            FontMetrics { id: fontMetrics; font: note.font }
            Text {
                anchors.fill: parent
                anchors.margins: note.padding
                visible: note.text === "" && !note.activeFocus
                text: "ملاحظتك على هذه الآية (اختياري)"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                color: AppColors.textMuted
                font: note.font
            }
        }
    }
    Item { width: 1; height: 18 }

    Item {
        x: 20
        width: body.width - 40
        height: 48
        readonly property real share: (width - (remove.visible ? 10 : 0)) / (remove.visible ? 3 : 2)
        T.Button {
            id: remove
            objectName: "markSheetDelete"
            visible: sheetState.hasMark
            enabled: !sheetState.busy
            anchors.left: parent.left
            width: parent.share
            height: parent.height
            opacity: enabled ? 1 : 0.5
            Accessible.name: "حذف"
            onClicked: sheetState.remove()
            background: Rectangle {
                radius: 14
                color: "transparent"
                border.width: 1.5
                border.color: AppTheme.current.error
                KitRipple { radius: parent.radius; pressed: remove.pressed }
            }
            contentItem: Item {
                Row {
                    anchors.centerIn: parent
                    spacing: 8
                    FaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: 0xF2ED
                        regular: true
                        size: 15
                        color: AppTheme.current.error
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "حذف"
                        textFormat: Text.PlainText
                        color: AppTheme.current.error
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 15
                        font.weight: Font.Bold
                    }
                }
            }
        }
        T.Button {
            id: save
            objectName: "markSheetSave"
            enabled: !sheetState.busy
            anchors.right: parent.right
            width: 2 * parent.share
            height: parent.height
            opacity: enabled ? 1 : 0.5
            text: sheetState.saveLabel
            Accessible.name: text
            onClicked: sheetState.save()
            background: Rectangle {
                radius: 14
                color: sheetState.solid
                Behavior on color { ColorAnimation { duration: 180 } }
                KitRipple { radius: parent.radius; pressed: save.pressed }
            }
            contentItem: Text {
                text: save.text
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: "white"
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                font.weight: Font.Bold
            }
        }
    }
    Item { width: 1; height: 24 }
}
