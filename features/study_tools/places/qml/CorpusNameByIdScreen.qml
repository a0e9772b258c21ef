import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.StudyTools.Corpus
import Qirfa.StudyTools.Places

// A saved proper name opened by its id: a spinner while the names are read, then the name's
// own screen, or a line saying it could not be found.
Rectangle {
    id: screen
    objectName: "CorpusNameByIdScreen"
    property int nameId: 0
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property alias nameState: byId

    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    CorpusNameByIdState {
        id: byId
        nameId: screen.nameId
    }

    FaIcon {
        objectName: "corpus-name-spinner"
        anchors.centerIn: parent
        visible: byId.status === "loading"
        glyph: 0xF1CE
        size: 28
        color: AppColors.accent
        RotationAnimator on rotation { from: 0; to: 360; duration: 900; loops: Animation.Infinite; running: byId.status === "loading" }
    }
    Loader {
        id: found
        anchors.fill: parent
        active: byId.status === "found"
        sourceComponent: CorpusNamePlacesScreen {
            name: byId.name
            jumpToPage: screen.jumpToPage
            reloadBookmarks: screen.reloadBookmarks
        }
    }
    Item {
        anchors.fill: parent
        visible: byId.status === "missing"
        GradientSliverAppBar {
            title: ""
            centerTitle: true
        }
        Text {
            objectName: "corpus-name-missing"
            anchors.centerIn: parent
            width: parent.width - 48
            text: "تعذّر العثور على هذا العَلَم."
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
            color: AppColors.textSecondary
        }
    }
}
