import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// An endowment book's contents and page jump: the title, the page field (digits only, its hint
// naming the page the reader is on) with "اذهب" and the book's page range when the page is not
// in it, then a row per contents entry by its level (the current topic's row tinted), made as
// they scroll into view. A row or a page found answers the item to show.
Item {
    id: sheet
    // [{title, level, item, page}] and the current topic's row (−1: none).
    property var entries: []
    property int currentRow: -1
    property string pageHint: "رقم الصفحة"
    property color accent: AppColors.accent
    // (text) → {item} or {error}
    property var pageAction: null
    property var chooseAction: null
    property string error: ""
    readonly property alias rowList: rowList

    objectName: "awqaf-contents-sheet"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function goToPage() {
        if (typeof pageAction !== "function")
            return
        const answer = pageAction(field.text)
        error = answer.error || ""
        if (answer.item !== undefined && typeof chooseAction === "function")
            chooseAction(answer.item)
    }

    Column {
        id: head
        y: 8
        width: sheet.width
        Text {
            x: 16
            width: sheet.width - 32
            bottomPadding: 10
            text: "المحتويات"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: AppColors.chrome.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 18
            font.weight: 700
        }
        Row {
            x: 16
            width: sheet.width - 32
            spacing: 10
            TextField {
                id: field
                objectName: "awqaf-reader-page-field"
                width: parent.width - go.width - parent.spacing
                placeholderText: sheet.pageHint
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9٠-٩]*/ }
                horizontalAlignment: TextInput.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                color: AppColors.chrome.textPrimary
                placeholderTextColor: AppColors.chrome.textMuted
                background: Rectangle {
                    radius: 10
                    color: AppColors.chrome.card
                    border.width: 1
                    border.color: AppColors.chrome.border
                }
                onAccepted: sheet.goToPage()
            }
            Button {
                id: go
                objectName: "awqaf-reader-page-go"
                text: "اذهب"
                font.family: AppTheme.current.font.family
                onClicked: sheet.goToPage()
            }
        }
        Text {
            objectName: "awqaf-reader-page-error"
            x: 16
            width: sheet.width - 32
            visible: sheet.error.length > 0
            topPadding: 6
            text: sheet.error
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: AppColors.chrome.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
        }
        Item { width: 1; height: 10 }
    }
    ListView {
        id: rowList
        objectName: "awqaf-contents-scroll"
        anchors.top: head.bottom
        anchors.bottom: parent.bottom
        width: sheet.width
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: sheet.entries
        footer: Item { width: 1; height: 32 }
        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            readonly property int level: modelData.level
            readonly property bool current: index === sheet.currentRow
            objectName: "awqaf-contents-" + index
            width: sheet.width
            height: (level === 0 ? 14 : 8) + rowTitle.implicitHeight + 8
            color: current ? Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.10) : "transparent"
            Behavior on color { ColorAnimation { duration: 200 } }
            Accessible.role: Accessible.Button
            Accessible.name: modelData.title
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: {
                    if (typeof sheet.chooseAction === "function")
                        sheet.chooseAction(row.modelData.item)
                }
            }
            Text {
                id: rowTitle
                anchors.left: parent.left
                anchors.leftMargin: row.level === 0 ? 16 : row.level === 1 ? 26 : 42
                anchors.right: rowPage.left
                anchors.rightMargin: 8
                y: row.level === 0 ? 14 : 8
                text: row.modelData.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                lineHeightMode: Text.ProportionalHeight
                lineHeight: 1.5
                color: row.level === 0 ? AppColors.chrome.tint(sheet.accent)
                     : row.level === 1 ? AppColors.chrome.textPrimary : AppColors.chrome.textSecondary
                font.family: AppTextStyles.bookText(15).font.family
                font.pixelSize: row.level === 0 ? 15 : row.level === 1 ? 14.5 : 13
                font.weight: row.level === 0 ? Font.ExtraBold : row.level === 1 ? Font.DemiBold : Font.Normal
            }
            Text {
                id: rowPage
                anchors.right: parent.right
                anchors.rightMargin: 16
                y: rowTitle.y + 4
                text: row.modelData.page || ""
                textFormat: Text.PlainText
                color: AppColors.chrome.textMuted
                font.family: AppTheme.current.font.family
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
        }
    }
}
