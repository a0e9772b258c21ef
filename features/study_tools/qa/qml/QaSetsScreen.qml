import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study
import Qirfa.StudyTools.Qa

// "القرآن سؤال وجواب": the last question place to go on from, then the question sets as
// cards; a card opens its questions.
QaPage {
    id: screen
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property alias setsState: setsState
    readonly property color qaAccent: AppColors.chrome.tint(Qt.color("#7A5BA6"))

    objectName: "QaSetsScreen"
    title: "القرآن سؤال وجواب"
    model: setsState.sets

    QaSetsState { id: setsState }

    sections: Component {
        Column {
            width: parent ? parent.width : 0
            StudyResumeBanner {
                width: parent.width
                tool: "qa"
            }
            Text {
                objectName: "qaIntro"
                width: parent.width
                text: "أسئلة وأجوبة في علوم القرآن وتفسيره وأحكامه."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
                color: AppColors.textSecondary
            }
            Item { width: 1; height: 16 }
        }
    }
    delegate: Rectangle {
        id: setCard
        required property var modelData
        objectName: "qaSet-" + modelData.id
        x: screen.pad
        width: screen.lane
        height: Math.max(titleColumn.implicitHeight, 24) + 28
        radius: 20
        color: AppColors.card
        Accessible.role: Accessible.Button
        Accessible.name: modelData.title + "، " + modelData.subtitle
        Accessible.onPressAction: setsState.openSet(modelData, screen)
        FaIcon {
            id: icon
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF059
            size: 18
            color: screen.qaAccent
        }
        Column {
            id: titleColumn
            anchors.left: icon.right
            anchors.leftMargin: 12
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Text {
                width: parent.width
                text: setCard.modelData.title
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 15
                font.weight: 800
                color: AppColors.textPrimary
            }
            Text {
                objectName: "qaSetSubtitle"
                width: parent.width
                text: setCard.modelData.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                color: AppColors.textSecondary
            }
        }
        FaIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF053
            size: 12
            color: AppColors.textSecondary
        }
        TapHandler { onTapped: setsState.openSet(setCard.modelData, screen) }
    }
}
