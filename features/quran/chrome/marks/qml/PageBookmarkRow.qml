import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels
import Qirfa.Quran.Chrome

// One saved page: the number in a circle, the printed surah name (else "صفحة n"), the page and
// its juz, and the trash. Right to left.
Rectangle {
    id: card
    // { page, number, surahName, title, subtitle }
    property var row: ({})
    property color accent: AppColors.accent
    readonly property alias trash: trash
    signal chosen()
    signal removed()

    implicitHeight: 72
    radius: 20
    color: AppColors.card
    clip: true
    Accessible.role: Accessible.Button
    Accessible.name: card.row.title + "، " + card.row.subtitle
    Accessible.onPressAction: card.chosen()

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: AppColors.textPrimary
        opacity: tap.pressed ? 0.08 : 0
        Behavior on opacity { NumberAnimation { duration: 120 } }
    }
    MouseArea {
        id: tap
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.chosen()
    }

    Rectangle {
        id: circle
        objectName: "numberCircle"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 20
        color: Qt.rgba(card.accent.r, card.accent.g, card.accent.b, 0.16)
        Text {
            anchors.centerIn: parent
            text: card.row.number || ""
            textFormat: Text.PlainText
            font: ReaderChromeLayout.font(13, 800)
            lineHeight: 1.4
            color: card.accent
        }
    }
    Column {
        anchors.right: circle.left
        anchors.rightMargin: 12
        anchors.left: trash.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Loader {
            width: parent.width
            sourceComponent: (card.row.surahName || "") !== "" ? surahTitle : pageTitle
        }
        Text {
            objectName: "subtitle"
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: card.row.subtitle || ""
            textFormat: Text.PlainText
            font: ReaderChromeLayout.font(12, 500)
            lineHeight: 1.4
            color: AppColors.textSecondary
        }
    }
    Component {
        id: surahTitle
        SurahNameGlyph {
            name: card.row.surahName
            size: 16
            lineHeightFactor: 1.5
            color: AppColors.textPrimary
            fallbackFont: ReaderChromeLayout.font(17, 600)
            height: 24
        }
    }
    Component {
        id: pageTitle
        Text {
            horizontalAlignment: Text.AlignRight
            text: card.row.title || ""
            textFormat: Text.PlainText
            elide: Text.ElideLeft
            maximumLineCount: 1
            font: ReaderChromeLayout.font(17, 600)
            color: AppColors.textPrimary
        }
    }

    Item {
        id: trash
        objectName: "trash"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        Accessible.role: Accessible.Button
        Accessible.name: "حذف"
        Accessible.onPressAction: trashArea.clicked(null)
        ToolTip.visible: trashArea.containsMouse
        ToolTip.delay: 400
        ToolTip.text: "حذف"
        FaIcon {
            anchors.centerIn: parent
            glyph: 0xF2ED
            regular: true
            size: 18
            color: AppColors.textSecondary
        }
        MouseArea {
            id: trashArea
            anchors.fill: parent
            hoverEnabled: true
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                ReaderChromeLayout.selectionClick()
                card.removed()
            }
        }
    }
}
