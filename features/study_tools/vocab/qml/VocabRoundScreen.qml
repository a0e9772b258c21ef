import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.StudyTools.Vocab

// "غريب القرآن": the round's words one after the other on their printed lines, then its
// summary; the cross (and "عُد إلى الصفحة") goes back to the page.
Rectangle {
    id: screen
    property VocabRoundState round: null
    // Given by the reader's menu to every screen it opens; not used here.
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property real lane: Math.min(680, width - 32)

    objectName: "VocabRoundScreen"
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    function close() { Kit.back(screen) }

    Component.onCompleted: if (round) round.adopt(screen)
    Connections {
        target: screen.round
        function onClosed() { screen.close() }
    }

    Item {
        id: lane
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: screen.lane

        Item {
            id: bar
            width: parent.width
            height: Math.max(64, heading.implicitHeight + 20)
            Column {
                id: heading
                anchors.left: parent.left
                anchors.right: closeButton.left
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                VocabText {
                    width: parent.width
                    text: "غريب القرآن"
                    font.pixelSize: 20
                    font.weight: Font.ExtraBold
                    lineHeight: 1.2
                }
                VocabText {
                    objectName: "vocabSubtitle"
                    width: parent.width
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                    text: screen.round ? screen.round.subtitle : ""
                    color: AppColors.textSecondary
                    font.pixelSize: 13
                    lineHeight: 1.2
                }
            }
            GlassCloseButton {
                id: closeButton
                objectName: "vocabClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                pressAction: () => screen.close()
            }
        }

        Loader {
            anchors.top: bar.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            sourceComponent: !screen.round ? null : screen.round.inSummary ? summary : question
        }
        Component {
            id: question
            VocabQuestionView { round: screen.round }
        }
        Component {
            id: summary
            VocabSummaryView { round: screen.round }
        }
    }
}
