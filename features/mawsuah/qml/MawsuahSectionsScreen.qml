import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Mawsuah

// The encyclopedia's entry: the collection's head and counts, a search over every topic
// title, and the section cards or the matching topics. A card opens its topics, a topic its
// article. Right to left in a centred lane of at most 1080.
Rectangle {
    id: screen
    // A catalogue folder; empty: the encyclopedia.
    property string collection
    // Given by the reader's menu to every screen it opens; not used here.
    property var jumpToPage: null
    property var reloadBookmarks: null
    property string title
    readonly property alias sectionsState: sectionsState
    readonly property alias searchField: search
    readonly property real laneWidth: Math.min(width, 1080)

    objectName: "MawsuahSectionsScreen"
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    MawsuahSectionsState {
        id: sectionsState
        collection: screen.collection
    }

    Column {
        id: head
        x: (screen.width - width) / 2
        y: 12
        width: screen.laneWidth - 32
        spacing: 10
        MawsuahScreenHeader {
            width: parent.width
            title: sectionsState.title
            subtitle: sectionsState.subtitle
            accent: sectionsState.accent
            icon: sectionsState.icon
        }
        MawsuahSearchField {
            id: search
            width: parent.width
            hint: sectionsState.searchHint
            changeAction: (text) => sectionsState.query = text
        }
    }

    SafeAreaEdgeFades {
        id: bodyArea
        anchors.top: head.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width
        fadeTop: false

        BusyIndicator {
            objectName: "mawsuah-loading"
            anchors.centerIn: parent
            visible: sectionsState.bodyKind === "loading"
            running: visible
            palette.dark: sectionsState.accent
        }
        MawsuahEmptyState {
            objectName: "mawsuah-unavailable"
            anchors.centerIn: parent
            visible: sectionsState.bodyKind === "unavailable"
            icon: sectionsState.icon
            message: sectionsState.unavailableText
        }
        MawsuahEmptyState {
            objectName: "mawsuah-no-results"
            anchors.centerIn: parent
            visible: sectionsState.bodyKind === "none"
            message: sectionsState.noResultsText
        }
        TopEdgeFade {
            anchors.fill: parent
            visible: sectionsState.bodyKind === "sections"
            ListView {
                id: sectionList
                objectName: "mawsuah-sections"
                anchors.fill: parent
                topMargin: 6
                bottomMargin: 24
                spacing: 5
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: sectionsState.sections
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: MawsuahSectionCard {
                    required property var modelData
                    required property int index
                    objectName: "mawsuah-section-" + index
                    x: (sectionList.width - width) / 2
                    width: screen.laneWidth - 32
                    section: modelData
                    accent: sectionsState.accent
                    tapAction: () => sectionsState.openSection(index, screen)
                }
            }
        }
        TopEdgeFade {
            anchors.fill: parent
            visible: sectionsState.bodyKind === "results"
            ListView {
                id: resultList
                objectName: "mawsuah-results"
                anchors.fill: parent
                topMargin: 6
                bottomMargin: 24
                spacing: 5
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: sectionsState.results
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                header: Text {
                    objectName: "mawsuah-result-count"
                    x: (resultList.width - width) / 2
                    width: screen.laneWidth - 32
                    bottomPadding: 8
                    text: sectionsState.resultCountText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: AppColors.textSecondary
                }
                delegate: MawsuahTopicTile {
                    required property var modelData
                    required property int index
                    objectName: "mawsuah-result-" + index
                    x: (resultList.width - width) / 2
                    width: screen.laneWidth - 32
                    topic: modelData
                    accent: sectionsState.accent
                    tapAction: () => sectionsState.openResult(index, screen)
                }
            }
        }
    }
}
