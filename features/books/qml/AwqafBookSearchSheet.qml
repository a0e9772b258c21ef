import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Mawsuah
import Qirfa.Books

// The endowment book's whole-book search: the field (the reader's last query in it and its
// hits listed at once; focused only when it opens empty), every edit searched at once, the
// count line once the text has two letters, then a row per hit — its topic or section, "في
// الحاشية" for a footnote, its page, and up to three lines of the snippet with the match bold
// on the accent, made as they scroll into view. A row answers the reader (through the state,
// which drops it once the reader is gone) and `chosen` so the sheet closes.
Item {
    id: sheet
    property var reader: null
    property color accent: AppColors.accent
    readonly property alias sheetState: sheetState
    readonly property alias field: field
    readonly property alias hitList: hitList

    signal chosen()

    objectName: "awqaf-search-sheet"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    AwqafBookSearchSheetState {
        id: sheetState
        reader: sheet.reader
    }

    Component.onCompleted: {
        field.text = sheetState.initialQuery
        sheetState.run(field.text)
        if (field.text.length === 0)
            field.forceActiveFocus()
    }

    Column {
        id: head
        y: 8
        width: sheet.width
        Rectangle {
            x: 16
            width: sheet.width - 32
            height: 48
            radius: 16
            color: AppColors.chrome.card
            border.width: 1
            border.color: AppColors.chrome.border
            FaIcon {
                id: glass
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                glyph: 0xF002
                size: 15
                color: AppColors.chrome.textSecondary
            }
            TextField {
                id: field
                objectName: "awqaf-reader-search-field"
                anchors.left: glass.right
                anchors.leftMargin: 6
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                placeholderText: "ابحث في الكتاب كله..."
                inputMethodHints: Qt.ImhNoPredictiveText
                horizontalAlignment: TextInput.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                color: AppColors.chrome.textPrimary
                placeholderTextColor: AppColors.chrome.textMuted
                background: null
                onTextChanged: sheetState.run(text)
            }
        }
        Text {
            objectName: "awqaf-search-status"
            x: 16
            width: sheet.width - 32
            visible: text.length > 0
            topPadding: 10
            bottomPadding: 4
            text: sheetState.statusText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: AppColors.chrome.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Item { width: 1; height: 6 }
    }
    ListView {
        id: hitList
        objectName: "awqaf-search-hits"
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: sheet.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sheetState.rows
        footer: Item { width: 1; height: 32 }
        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            objectName: "awqaf-search-hit-" + index
            width: sheet.width
            height: 10 + rowHead.height + 4 + snippet.height + 10
            color: press.pressed ? AppColors.chrome.inkWash(0.05) : "transparent"
            Accessible.role: Accessible.Button
            Accessible.name: modelData.label + "، " + modelData.snippet
            MouseArea {
                id: press
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    if (sheetState.choose(row.index))
                        sheet.chosen()
                }
            }
            Rectangle {
                visible: row.index > 0
                x: 16
                width: parent.width - 32
                height: 1
                color: AppColors.chrome.border
            }
            Text {
                id: rowHead
                objectName: "awqaf-search-hit-label"
                x: 16
                y: 10
                width: parent.width - 32 - (rowPage.visible ? rowPage.width + 8 : 0)
                text: row.modelData.label
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                color: AppColors.chrome.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                font.weight: Font.Bold
            }
            Text {
                id: rowPage
                objectName: "awqaf-search-hit-page"
                anchors.right: parent.right
                anchors.rightMargin: 16
                y: 10
                visible: text.length > 0
                text: row.modelData.page
                textFormat: Text.PlainText
                color: AppColors.chrome.textMuted
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            MawsuahTitleText {
                id: snippet
                objectName: "awqaf-search-hit-snippet"
                x: 16
                y: rowHead.y + rowHead.height + 4
                width: parent.width - 32
                height: implicitHeight
                text: row.modelData.snippet
                matchStart: row.modelData.matchStart
                matchEnd: row.modelData.matchEnd
                fontFamily: AppTextStyles.bookText(14).font.family
                pixelSize: 14
                lineHeight: 1.7
                maximumLineCount: 3
                weight: Font.Normal
                matchWeight: Font.Bold
                color: AppColors.chrome.textPrimary
                matchColor: AppColors.chrome.textPrimary
                matchBackground: Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.30)
            }
        }
    }
}
