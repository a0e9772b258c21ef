import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Search

// One answer of the universal search as one list, its rows made as they scroll into sight:
// section headings with their counts, entry and ayah tiles, the show-all tile, the near
// spellings' heading, note and chips. Taps go to the model, which tells its owner.
ListView {
    id: view
    property SearchResultsModel results: null
    property real horizontalInset: 16
    property real topInset: 0
    property real bottomInset: 24
    // Dragging the list hands the focus away from the field (the keyboard closes).
    signal dragStarted()

    objectName: "searchResultsView"
    clip: true
    model: view.results
    topMargin: view.topInset
    bottomMargin: view.bottomInset
    boundsBehavior: Flickable.DragAndOvershootBounds
    reuseItems: true
    cacheBuffer: 400
    onMovementStarted: view.dragStarted()
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    readonly property real lane: width - 2 * horizontalInset
    readonly property color highlightBackground: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b,
                                                         AppColors.isDark ? 0.28 : 0.22)

    delegate: Loader {
        id: row
        required property int index
        required property string kind
        required property string title
        required property string count
        required property string subtitle
        required property string text
        required property var ranges
        required property string glyph
        required property int icon
        required property bool iconRegular
        required property color toolColor
        required property var chips

        objectName: "row-" + kind + "-" + index
        x: view.horizontalInset
        width: view.lane
        sourceComponent: kind === "heading" ? headingRow
                       : kind === "subHeading" ? subHeadingRow
                       : kind === "entry" ? entryRow
                       : kind === "ayah" ? ayahRow
                       : kind === "showAll" ? showAllRow
                       : kind === "nearNote" ? nearNoteRow
                       : chipsRow
    }

    Component {
        id: headingRow
        Item {
            readonly property Item row: parent
            implicitHeight: 44
            Text {
                id: headingTitle
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                text: row.title
                textFormat: Text.PlainText
                font.family: "ThmanyahSans"
                font.pixelSize: 14
                font.weight: Font.Black
                color: AppColors.textPrimary
            }
            Text {
                id: headingCount
                anchors.left: headingTitle.right
                anchors.leftMargin: 6
                anchors.baseline: headingTitle.baseline
                visible: row.count !== ""
                text: row.count
                textFormat: Text.PlainText
                font.family: "ThmanyahSans"
                font.pixelSize: 12
                font.weight: Font.Bold
                color: AppColors.textSecondary
            }
            Rectangle {
                anchors.left: (headingCount.visible ? headingCount : headingTitle).right
                anchors.leftMargin: 10
                anchors.right: parent.right
                anchors.verticalCenter: headingTitle.verticalCenter
                height: 1
                color: AppColors.chrome.inkWash(0.1)
            }
        }
    }

    Component {
        id: subHeadingRow
        Item {
            readonly property Item row: parent
            implicitHeight: 34
            Row {
                anchors.left: parent.left
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                spacing: 6
                Text {
                    text: row.title
                    textFormat: Text.PlainText
                    font.family: "ThmanyahSans"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: AppColors.textSecondary
                }
                Text {
                    text: row.count
                    textFormat: Text.PlainText
                    font.family: "ThmanyahSans"
                    font.pixelSize: 12
                    font.weight: Font.Bold
                    color: AppColors.textSecondary
                }
            }
        }
    }

    Component {
        id: entryRow
        SearchTapTile {
            id: entryTile
            readonly property Item row: parent
            readonly property color tint: row.toolColor.a > 0 ? AppColors.chrome.tint(row.toolColor) : AppColors.accent
            implicitHeight: Math.max(58, lines.implicitHeight + 20)
            semanticsLabel: row.title
            tapAction: () => view.results.tap(row.index)
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 3
                anchors.bottomMargin: 3
                radius: 14
                color: entryTile.pressed ? AppColors.chrome.inkWash(0.08) : AppColors.card
            }
            Rectangle {
                id: badge
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 38
                height: 38
                radius: 10
                color: Qt.rgba(entryTile.tint.r, entryTile.tint.g, entryTile.tint.b, 0.12)
                IslamiconView {
                    anchors.centerIn: parent
                    visible: row.glyph !== ""
                    icon: row.glyph
                    size: 21
                    color: entryTile.tint
                }
                FaIcon {
                    anchors.centerIn: parent
                    visible: row.glyph === ""
                    glyph: row.icon
                    regular: row.iconRegular
                    size: 17
                    color: entryTile.tint
                }
            }
            Column {
                id: lines
                anchors.left: badge.right
                anchors.leftMargin: 12
                anchors.right: chevron.left
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    text: row.title
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: "ThmanyahSans"
                    font.pixelSize: 14
                    font.weight: Font.Bold
                    color: AppColors.textPrimary
                }
                Text {
                    width: parent.width
                    visible: row.subtitle !== ""
                    text: row.subtitle
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.WordWrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    font.family: "ThmanyahSans"
                    font.pixelSize: 12
                    color: AppColors.textSecondary
                }
            }
            FaIcon {
                id: chevron
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                glyph: 0xF053
                size: 12
                color: AppColors.textSecondary
            }
        }
    }

    Component {
        id: ayahRow
        SearchTapTile {
            id: ayahTile
            readonly property Item row: parent
            implicitHeight: label.height + ayahText.implicitHeight + 30
            semanticsLabel: row.title
            tapAction: () => view.results.tap(row.index)
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 3
                anchors.bottomMargin: 3
                radius: 14
                color: ayahTile.pressed ? AppColors.chrome.inkWash(0.08) : AppColors.card
            }
            Text {
                id: label
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.top: parent.top
                anchors.topMargin: 12
                text: row.title
                textFormat: Text.PlainText
                font.family: "ThmanyahSans"
                font.pixelSize: 12
                font.weight: Font.ExtraBold
                color: AppColors.accent
            }
            FaIcon {
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: label.verticalCenter
                glyph: 0xF053
                size: 22
                color: AppColors.textSecondary
            }
            HighlightedSearchText {
                id: ayahText
                objectName: "ayahText"
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.top: label.bottom
                anchors.topMargin: 4
                height: implicitHeight
                text: row.text
                ranges: row.ranges
                color: AppColors.textPrimary
                highlightColor: AppColors.accent
                highlightBackground: view.highlightBackground
            }
        }
    }

    Component {
        id: showAllRow
        Item {
            readonly property Item row: parent
            implicitHeight: 56
            SearchTapTile {
                id: pill
                objectName: "showAllAyat"
                anchors.fill: parent
                anchors.topMargin: 6
                anchors.bottomMargin: 6
                ringRadius: 20
                semanticsLabel: row.title
                tapAction: () => view.results.showAll()
                Rectangle {
                    anchors.fill: parent
                    radius: 20
                    color: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, pill.pressed ? 0.18 : 0.1)
                }
                Text {
                    anchors.centerIn: parent
                    text: row.title
                    textFormat: Text.PlainText
                    font.family: "ThmanyahSans"
                    font.pixelSize: 13
                    font.weight: Font.ExtraBold
                    color: AppColors.accent
                }
            }
        }
    }

    Component {
        id: nearNoteRow
        Item {
            readonly property Item row: parent
            implicitHeight: note.implicitHeight + 10
            Text {
                id: note
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.WordWrap
                font.family: "ThmanyahSans"
                font.pixelSize: 13
                lineHeight: 1.5
                color: AppColors.textSecondary
            }
        }
    }

    Component {
        id: chipsRow
        Item {
            readonly property Item row: parent
            implicitHeight: flow.implicitHeight + 12
            Flow {
                id: flow
                width: parent.width
                y: 4
                spacing: 8
                layoutDirection: Qt.LeftToRight
                Repeater {
                    model: row.chips
                    delegate: SearchTapTile {
                        id: chip
                        required property var modelData
                        required property int index
                        objectName: "nearChip-" + index
                        width: chipRow.implicitWidth + 28
                        height: 44
                        ringRadius: height / 2
                        semanticsLabel: modelData.name
                        Accessible.checkable: true
                        Accessible.checked: modelData.selected
                        tapAction: () => view.results.pickNear(index)
                        Rectangle {
                            anchors.fill: parent
                            radius: height / 2
                            color: chip.modelData.selected
                                ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.18)
                                : Qt.rgba(AppColors.card.r, AppColors.card.g, AppColors.card.b, 0.82)
                            border.width: 1
                            border.color: chip.modelData.selected
                                ? Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.55)
                                : AppColors.chrome.inkWash(0.08)
                        }
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 8
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.form
                                textFormat: Text.PlainText
                                font: AppTextStyles.quranText(20).font
                                color: chip.modelData.selected ? AppColors.accent : AppColors.textPrimary
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.count
                                textFormat: Text.PlainText
                                font.family: "ThmanyahSans"
                                font.pixelSize: 12
                                font.weight: Font.ExtraBold
                                color: chip.modelData.selected ? AppColors.accent : AppColors.textSecondary
                            }
                        }
                    }
                }
            }
        }
    }
}
