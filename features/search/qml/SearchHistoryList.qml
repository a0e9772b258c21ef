import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit

// The recent queries: a header with the title and the clear button, then one row per query
// (a clock icon, the query on one line, a delete button). The owner says what each does.
ListView {
    id: list
    property var queries: []
    property string title: "آخر ما بحثت عنه"
    property string clearLabel: "مسح"
    property color rowColor: AppColors.textPrimary
    property color headerColor: AppColors.textSecondary
    property color iconColor: AppColors.textSecondary
    property real horizontalInset: 12
    property real topInset: 4
    property real bottomInset: 24
    signal searchAgain(string query)
    signal forget(string query)
    signal clearAll()

    objectName: "searchHistoryList"
    clip: true
    model: list.queries
    topMargin: list.topInset
    bottomMargin: list.bottomInset
    boundsBehavior: Flickable.DragAndOvershootBounds
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    header: Item {
        width: list.width
        height: 40
        Text {
            anchors.left: parent.left
            anchors.leftMargin: list.horizontalInset + 4
            anchors.right: clearButton.left
            anchors.verticalCenter: parent.verticalCenter
            text: list.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font.family: "ThmanyahSans"
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: list.headerColor
        }
        SearchTapTile {
            id: clearButton
            objectName: "historyClear"
            anchors.right: parent.right
            anchors.rightMargin: list.horizontalInset
            anchors.verticalCenter: parent.verticalCenter
            width: clearText.implicitWidth + 16
            height: 32
            semanticsLabel: list.clearLabel
            tapAction: () => list.clearAll()
            Text {
                id: clearText
                anchors.centerIn: parent
                text: list.clearLabel
                textFormat: Text.PlainText
                font.family: "ThmanyahSans"
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: list.headerColor
            }
        }
    }

    delegate: Item {
        id: row
        required property string modelData
        required property int index
        objectName: "history-" + modelData
        width: list.width
        height: 48

        SearchTapTile {
            id: rowTap
            anchors.fill: parent
            anchors.rightMargin: list.horizontalInset
            anchors.leftMargin: list.horizontalInset
            semanticsLabel: row.modelData
            tapAction: () => list.searchAgain(row.modelData)

            Rectangle {
                anchors.fill: parent
                radius: 12
                color: rowTap.pressed ? AppColors.chrome.inkWash(0.06) : "transparent"
            }
            FaIcon {
                id: clock
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                glyph: 0xF1DA
                size: 16
                color: list.iconColor
            }
            Text {
                anchors.left: clock.right
                anchors.leftMargin: 12
                anchors.right: remove.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: "ThmanyahSans"
                font.pixelSize: 14
                color: list.rowColor
            }
            QirfaAdaptiveIconButton {
                id: remove
                objectName: "historyForget-" + row.modelData
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                diameter: 32
                iconSize: 16
                glyph: 0xF00D
                color: list.iconColor
                tooltip: "حذف"
                pressAction: () => list.forget(row.modelData)
            }
        }
    }
}
