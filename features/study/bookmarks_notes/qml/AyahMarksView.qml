import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The marks and notes list: an optional header, the colour chips and the search field (only
// with marks), then the cards, or the indicator, the failure with its retry, the empty view
// or "لا توجد نتائج". It follows the notes store while it lives. A card's tap opens its page
// (closing the route first when `closeOnOpen`), its pen edits the mark in the sheet, its
// trash deletes it with an undo. Right to left.
Item {
    id: view
    // Called with the page of an opened card.
    property var jump: null
    property real bottomInset: 0
    property bool closeOnOpen: false
    // Shown above the chips; it may read `view.state` (count, loading, subtitle).
    property Component header: null
    readonly property AyahMarksViewState state: marksState
    readonly property alias list: cards
    readonly property alias searchInput: searchInput
    readonly property alias exportButton: exportButton
    signal openPage(int page)

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    AyahMarksViewState {
        id: marksState
        closeOnOpen: view.closeOnOpen
        onCloseRequested: Kit.back(view)
        onJumpRequested: page => {
            view.openPage(page)
            if (typeof view.jump === "function")
                view.jump(page)
        }
    }

    Column {
        id: top
        width: view.width
        Loader {
            width: parent.width
            active: view.header !== null
            sourceComponent: view.header
        }
        Item {
            width: parent.width
            height: marksState.count > 0 ? filterRow.height + searchRow.height + 8 : 0
            visible: marksState.count > 0
            ColourFilterRow {
                id: filterRow
                objectName: "marksFilterRow"
                width: parent.width
                height: 44
                chips: marksState.chips
                onChosen: index => marksState.colourFilter = index
            }
            // At the row's end edge: the shown marks as Markdown.
            Item {
                id: exportButton
                objectName: "marksExport"
                y: filterRow.height + 4
                x: 16
                width: 44
                height: 44
                enabled: marksState.shownCount > 0
                opacity: enabled ? 1 : 0.4
                Accessible.role: Accessible.Button
                Accessible.name: "تصدير ما يظهر كنص Markdown"
                Accessible.onPressAction: if (enabled) marksState.exportMarks(exportButton)
                ToolTip.visible: exportArea.containsMouse
                ToolTip.text: "تصدير ما يظهر كنص Markdown"
                ToolTip.delay: 600
                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: AppColors.card
                    border.width: 1
                    border.color: AppColors.border
                }
                FaIcon {
                    anchors.centerIn: parent
                    glyph: 0xF56E
                    size: 16
                    color: AppColors.textSecondary
                }
                MouseArea {
                    id: exportArea
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: marksState.exportMarks(exportButton)
                }
            }
            Item {
                id: searchRow
                y: filterRow.height + 4
                x: 16 + 44 + 8
                width: parent.width - 32 - 44 - 8
                height: 44
                Rectangle {
                    anchors.fill: parent
                    radius: height / 2
                    color: AppColors.card
                    border.width: 1
                    border.color: searchInput.activeFocus ? Qt.alpha(AppColors.accent, 0.5) : AppColors.border
                    FaIcon {
                        id: glass
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: 0xF002
                        size: 15
                        color: AppColors.textSecondary
                        LayoutMirroring.enabled: false
                    }
                    TextInput {
                        id: searchInput
                        objectName: "marksSearch"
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
                        onTextChanged: marksState.query = text
                        Accessible.name: "ابحث في العلامات ونصّ الآيات…"
                    }
                    Text {
                        anchors.fill: searchInput
                        LayoutMirroring.enabled: false
                        horizontalAlignment: Text.AlignRight
                        verticalAlignment: Text.AlignVCenter
                        visible: searchInput.text === ""
                        text: "ابحث في العلامات ونصّ الآيات…"
                        textFormat: Text.PlainText
                        color: AppColors.textMuted
                        font: searchInput.font
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }

    Item {
        id: bodyArea
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        BusyIndicator {
            objectName: "marksLoading"
            anchors.centerIn: parent
            visible: marksState.body === "loading"
            running: visible
            palette.dark: AppColors.accent
        }
        Column {
            objectName: "marksFailed"
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 14
            visible: marksState.body === "failed"
            Text {
                width: parent.width
                text: marksState.failedText
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
            }
            QirfaAdaptiveButton {
                objectName: "marksRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "إعادة المحاولة"
                pressAction: () => marksState.reload()
            }
        }
        MarksEmptyView {
            objectName: "marksEmpty"
            anchors.centerIn: parent
            width: parent.width - 48
            visible: marksState.body === "empty"
            title: marksState.emptyTitle
            hint: marksState.emptyHint
        }
        Text {
            objectName: "marksNoResults"
            anchors.centerIn: parent
            visible: marksState.body === "noResults"
            text: marksState.noResultsText
            textFormat: Text.PlainText
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
        }
        ListView {
            id: cards
            objectName: "marksList"
            anchors.fill: parent
            visible: marksState.body === "list"
            clip: true
            spacing: 8
            topMargin: 16
            bottomMargin: 16 + view.bottomInset
            leftMargin: 16
            rightMargin: 16
            boundsBehavior: Flickable.StopAtBounds
            model: marksState.shown
            delegate: MarkCard {
                required property var modelData
                required property int index
                objectName: "markCard" + index
                width: cards.width - 32
                entry: modelData
                onOpened: marksState.jump(index)
                onEditRequested: marksState.edit(index, view)
                onDeleteRequested: marksState.remove(index, view)
            }
        }
    }
}
