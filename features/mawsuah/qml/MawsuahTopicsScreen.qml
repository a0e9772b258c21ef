import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Mawsuah

// The topics of one section: the section's title with the collection's title and the topics'
// count in the collection's colour, then a tile per topic; a tile opens its article. Right to
// left in a centred lane of at most 1080, under a fade at its top.
Rectangle {
    id: screen
    property string collection
    property int sectionIndex: -1
    property string title
    readonly property alias topicsState: topicsState
    readonly property real laneWidth: Math.min(width, 1080)

    objectName: "MawsuahTopicsScreen"
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    MawsuahTopicsState {
        id: topicsState
        collection: screen.collection
        sectionIndex: screen.sectionIndex
    }

    MawsuahScreenHeader {
        id: head
        x: (screen.width - width) / 2
        y: 12
        width: screen.laneWidth - 32
        title: topicsState.title
        subtitle: topicsState.subtitle
        subtitleColor: AppColors.chrome.tint(topicsState.accent)
        accent: topicsState.accent
        icon: topicsState.icon
    }

    TopEdgeFade {
        anchors.top: head.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        ListView {
            id: topicList
            objectName: "mawsuah-topics"
            anchors.fill: parent
            topMargin: 6
            bottomMargin: 24
            spacing: 5
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: topicsState.topics
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: MawsuahTopicTile {
                required property var modelData
                required property int index
                objectName: "mawsuah-topic-" + index
                x: (topicList.width - width) / 2
                width: screen.laneWidth - 32
                topic: modelData
                accent: topicsState.accent
                tapAction: () => topicsState.openTopic(index, screen)
            }
        }
    }
}
