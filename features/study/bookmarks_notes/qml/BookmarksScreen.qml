import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Study

// The saved pages screen the reader's menu opens: "المحفوظات" with the count, a search field
// from nine pages, then one row per page in page order (badge, the printed surah name or
// "صفحة n", "صفحة n · " and the printed juz). A row's tap jumps there and closes the screen; a
// swipe from the start edge toward the end (a mouse drag here), the Delete key on the focused
// row or its "حذف" removes the page. Right to left.
Rectangle {
    id: screen
    // The reader's jump and its reload of the saved pages, given by the menu.
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property BookmarksScreenState state: pagesState
    readonly property alias list: rows
    readonly property alias searchInput: searchInput

    objectName: "BookmarksScreen"
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    BookmarksScreenState {
        id: pagesState
        onChanged: if (typeof screen.reloadBookmarks === "function") screen.reloadBookmarks()
    }
    Component.onDestruction: pagesState.close()

    function open(page) {
        if (typeof screen.jumpToPage === "function")
            screen.jumpToPage(page)
        Kit.back(screen)
    }

    Column {
        id: top
        width: parent.width
        SavedContentScreenHeader {
            width: parent.width
            title: "المحفوظات"
            subtitle: pagesState.subtitle
        }
        Item {
            width: parent.width
            height: pagesState.showsSearch ? 52 : 0
            visible: pagesState.showsSearch
            Rectangle {
                x: 16
                width: parent.width - 32
                height: 44
                radius: height / 2
                color: AppColors.card
                border.width: 1
                border.color: searchInput.activeFocus ? Qt.alpha(AppColors.accent, 0.5) : AppColors.border
                FaIcon {
                    id: glass
                    LayoutMirroring.enabled: false
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: 0xF002
                    size: 15
                    color: AppColors.textSecondary
                }
                TextInput {
                    id: searchInput
                    objectName: "pagesSearch"
                    LayoutMirroring.enabled: false
                    anchors.right: glass.left
                    anchors.left: parent.left
                    anchors.rightMargin: 10
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: TextInput.AlignRight
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    selectByMouse: true
                    clip: true
                    onTextChanged: pagesState.query = text
                    Accessible.name: "ابحث برقم الصفحة أو السورة..."
                }
                Text {
                    anchors.fill: searchInput
                    LayoutMirroring.enabled: false
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    visible: searchInput.text === ""
                    text: "ابحث برقم الصفحة أو السورة..."
                    textFormat: Text.PlainText
                    color: AppColors.textMuted
                    font: searchInput.font
                    elide: Text.ElideRight
                }
            }
        }
    }

    Item {
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        BusyIndicator {
            objectName: "pagesLoading"
            anchors.centerIn: parent
            visible: pagesState.body === "loading"
            running: visible
            palette.dark: AppColors.accent
        }
        Column {
            objectName: "pagesEmpty"
            anchors.centerIn: parent
            spacing: 12
            visible: pagesState.body === "empty"
            FaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                glyph: 0xF02E
                regular: true
                size: 40
                color: AppColors.textMuted
            }
            Text {
                objectName: "pagesEmptyText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: pagesState.emptyText
                textFormat: Text.PlainText
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
            }
        }
        Text {
            objectName: "pagesNoResults"
            anchors.centerIn: parent
            visible: pagesState.body === "noResults"
            text: pagesState.noResultsText
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
        }
        ListView {
            id: rows
            objectName: "pagesList"
            anchors.fill: parent
            visible: pagesState.body === "list"
            clip: true
            spacing: 8
            topMargin: 16
            bottomMargin: 16
            leftMargin: 16
            rightMargin: 16
            boundsBehavior: Flickable.StopAtBounds
            keyNavigationEnabled: true
            model: pagesState.rows
            delegate: SavedPageRow {
                required property var modelData
                required property int index
                objectName: "pageRow" + modelData.page
                width: rows.width - 32
                row: modelData
                onOpened: screen.open(modelData.page)
                onRemoveRequested: pagesState.remove(modelData.page, screen)
            }
        }
    }
}
