import QtQuick
import Qirfa.Theme
import Qirfa.QuranShell

// Stand-in for the marks list (laid out start to end; the saved tab mirrors it): the stored marks as rows, most recently changed first; a tap
// opens the mark's start page.
ListView {
    id: view

    property real bottomPadding: 0
    property bool closeRouteFirst: false
    signal openPage(int page)

    clip: true
    spacing: 8
    bottomMargin: bottomPadding
    model: marks.allRows

    NearbyMarks { id: marks }

    delegate: Rectangle {
        required property var modelData
        width: view.width
        height: 52
        radius: 16
        color: AppColors.card
        Rectangle {
            id: dot
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            radius: 6
            color: modelData.colour
        }
        Text {
            anchors.left: dot.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: modelData.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            elide: Text.ElideRight
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 15
            font.weight: 600
        }
        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: if (modelData.page > 0) view.openPage(modelData.page)
        }
    }

    Text {
        objectName: "marksEmptyHint"
        anchors.centerIn: parent
        visible: marks.showsHint
        text: "لوّن آية من درجها لتجدها هنا."
        textFormat: Text.PlainText
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 14
    }
}
