import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Layout
import Qirfa.Mawsuah

// The encyclopedia's screens alone in a window, in test mode (MawsuahGallery says which).
Window {
    width: 1100
    height: 860
    visible: true
    title: "التفسير الموضوعي"
    color: AppColors.background
    ContentLane {
        anchors.fill: parent
        StackView {
            anchors.fill: parent
            initialItem: MawsuahGallery.screen === "mawsuah_topics" ? topics
                       : MawsuahGallery.screen === "mawsuah_article" ? article : sections
        }
    }
    Component {
        id: sections
        MawsuahSectionsScreen {
            Component.onCompleted: if (MawsuahGallery.query.length > 0) searchField.input.text = MawsuahGallery.query
        }
    }
    Component {
        id: topics
        MawsuahTopicsScreen { sectionIndex: MawsuahGallery.sectionIndex }
    }
    Component {
        id: article
        MawsuahArticleScreen {
            topic: MawsuahGallery.topic
            headingIndex: MawsuahGallery.headingIndex
        }
    }
}
