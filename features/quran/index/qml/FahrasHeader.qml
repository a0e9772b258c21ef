import QtQuick
import Qirfa.Theme
import Qirfa.Quran.Index

// The index header: drag handle, title, the five tabs right to left (the surahs' at the
// right edge) and the search field. Smaller throughout when compact.
Rectangle {
    id: header
    required property SurahListScreenState screenState
    property bool compact: false
    readonly property alias search: searchField

    color: AppColors.background
    implicitHeight: column.implicitHeight + (compact ? 8 : 12)

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: compact ? 6 : 10
        spacing: header.compact ? 6 : 10

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 42
            height: header.compact ? 4 : 5
            radius: height / 2
            color: Qt.rgba(AppColors.textSecondary.r, AppColors.textSecondary.g, AppColors.textSecondary.b, 0.35)
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "فهرس القرآن"
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: AppTextStyles.fahrasTabLabel(color, 800, header.compact ? 20 : 23).font
            color: AppColors.textPrimary
        }
        Row {
            id: tabs
            width: parent.width
            layoutDirection: Qt.RightToLeft
            Repeater {
                model: 5
                delegate: FahrasTab {
                    required property int index
                    objectName: "fahrasTab" + index
                    width: tabs.width / 5
                    label: header.screenState.tabLabels[index] || ""
                    selected: header.screenState.selectedTab === index
                    compact: header.compact
                    onTapped: {
                        header.screenState.selectTab(index)
                        searchField.clear()
                    }
                }
            }
        }
        FahrasSearchField {
            id: searchField
            width: parent.width
            compact: header.compact
            hintText: header.screenState.searchHint
            query: header.screenState.query
        }
    }
}
