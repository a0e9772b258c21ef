import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Chrome
import Qirfa.Quran.Chrome.Marks

// The saved pages: the handle, the title with the count, a search field above eight pages,
// then a row per matching page or the empty text. Right to left. A row's tap closes the
// sheet with its page (the opener jumps once it has closed); its trash removes the page at
// once. Made by PageBookmarks.show, whose request it takes; tests set `state` inputs directly.
Column {
    id: sheet
    // Taken once when the sheet is made (a binding would read the pending request and empty
    // it in one evaluation, and take the next sheet's request when it comes).
    property var request: null
    property PageBookmarksSheetState state: PageBookmarksSheetState {
        controller: sheet.request ? sheet.request.controller : null
        onChanged: if (sheet.request && typeof sheet.request.onChanged === "function") sheet.request.onChanged()
    }
    // The bottom safe inset under the list.
    property real safeBottom: 0
    readonly property alias rowsRepeater: rows
    readonly property alias searchField: search
    readonly property alias emptyLabel: empty
    readonly property alias countLabel: count
    readonly property color accent: AppColors.accent

    // Closing with a page (a row's tap) is the opener's jump.
    signal pageChosen(int page)

    width: parent ? parent.width : 420
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    // The sheet's own copy of the pages, once every binding has its value.
    Component.onCompleted: {
        if (!request)
            request = PageBookmarks.takeRequest()
        state.pages = request ? request.pages : []
    }
    Component.onDestruction: state.close()

    function choose(page) {
        ReaderChromeLayout.selectionClick()
        sheet.pageChosen(page)
        Kit.close(sheet, page)
    }

    Item { width: 1; height: 10 }
    Rectangle {
        objectName: "handle"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 42
        height: 5
        radius: 2.5
        color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.36)
    }

    // Header: bookmark, title, count; inset 24, 16, 24, 8.
    Item {
        width: sheet.width
        height: header.height + 24
        Row {
            id: header
            x: 24
            y: 16
            width: parent.width - 48
            layoutDirection: Qt.RightToLeft
            spacing: 8
            FaIcon {
                id: headerIcon
                anchors.verticalCenter: parent.verticalCenter
                glyph: 0xF02E
                regular: true
                size: 26
                color: sheet.accent
            }
            Text {
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                width: header.width - headerIcon.width - (count.visible ? count.width + 8 : 0) - 8
                text: "الصفحات المحفوظة"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideLeft
                font: ReaderChromeLayout.font(22, 600)
                lineHeight: 1.2
                color: AppColors.textPrimary
            }
            Text {
                id: count
                objectName: "count"
                anchors.verticalCenter: parent.verticalCenter
                visible: sheet.state.countText !== ""
                text: sheet.state.countText
                textFormat: Text.PlainText
                font: ReaderChromeLayout.font(12, 500)
                lineHeight: 1.4
                color: AppColors.textSecondary
            }
        }
    }

    // The search field, only above eight pages; inset 24, 0, 24, 8.
    Item {
        width: sheet.width
        height: search.visible ? search.height + 8 : 0
        GlassSearchField {
            id: search
            objectName: "search"
            x: 24
            width: parent.width - 48
            height: 44
            visible: sheet.state.showsSearch
            textColor: AppColors.textPrimary
            placeholderColor: AppColors.textSecondary
            fieldBuilder: Rectangle {
                property alias input: input
                // This platform's glass field gives no fill of its own.
                color: AppColors.card
                radius: height / 2
                FaIcon {
                    id: glass
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: 0xF002
                    size: 15
                    color: AppColors.textSecondary
                }
                TextInput {
                    id: input
                    objectName: "searchInput"
                    anchors.right: glass.left
                    anchors.left: clear.visible ? clear.right : parent.left
                    anchors.rightMargin: 10
                    anchors.leftMargin: clear.visible ? 6 : 16
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: TextInput.AlignRight
                    color: AppColors.textPrimary
                    font: ReaderChromeLayout.font(14, 400)
                    selectByMouse: true
                    clip: true
                    inputMethodHints: Qt.ImhNoPredictiveText
                    EnterKey.type: Qt.EnterKeySearch
                    onTextChanged: sheet.state.query = text
                    Component.onCompleted: search.controller = input
                }
                Text {
                    anchors.fill: input
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    visible: input.text === ""
                    text: "ابحث برقم الصفحة أو السورة..."
                    textFormat: Text.PlainText
                    font: input.font
                    color: AppColors.textSecondary
                }
                Item {
                    id: clear
                    objectName: "clearSearch"
                    anchors.left: parent.left
                    anchors.leftMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 32
                    height: 32
                    visible: input.text !== ""
                    Accessible.role: Accessible.Button
                    Accessible.name: "مسح"
                    Accessible.onPressAction: clearArea.clicked(null)
                    FaIcon {
                        anchors.centerIn: parent
                        glyph: 0xF00D
                        size: 14
                        color: AppColors.textSecondary
                    }
                    MouseArea {
                        id: clearArea
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: input.text = ""
                    }
                }
            }
        }
    }

    // The body: the empty or no-match text, else the rows.
    Item {
        width: sheet.width
        height: empty.visible ? 160 : list.height + 8 + 24 + sheet.safeBottom
        Text {
            id: empty
            objectName: "emptyText"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: sheet.state.emptyText !== ""
            text: sheet.state.emptyText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: ReaderChromeLayout.font(14, 400)
            lineHeight: 1.6
            color: AppColors.textSecondary
        }
        Column {
            id: list
            x: 24
            y: 8
            width: parent.width - 48
            visible: !empty.visible
            spacing: 8
            Repeater {
                id: rows
                model: sheet.state.rows
                delegate: PageBookmarkRow {
                    required property var modelData
                    width: list.width
                    row: modelData
                    accent: sheet.accent
                    onChosen: sheet.choose(modelData.page)
                    onRemoved: sheet.state.removePage(modelData.page)
                }
            }
        }
    }
}
