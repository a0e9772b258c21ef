import QtQuick
import QtQuick.Layouts
import Qirfa.Theme
import Qirfa.Kit

// The pinned app bar over scrolling content: a 56-high toolbar over a backdrop that fades
// from the screen colour 20 below it. It offers a back button when no leading view is given,
// `showBack` is set and the page stack around it can pop.
Item {
    id: bar
    property string title
    property Component titleComponent: null
    property Component leading: null
    default property alias actions: actionsRow.data
    property bool centerTitle: false
    property bool showBack: true
    property var actionsPadding: ({ start: 0, top: 0, end: 8, bottom: 0 })
    property real leadingWidth: -1

    readonly property Item stack: KitWindow.nearestStack(bar.parent)
    readonly property bool canPop: stack ? stack.depth > 1 : false
    readonly property bool offersBack: !leading && showBack && canPop
    readonly property bool hasLeading: !!leading || offersBack
    readonly property real effectiveLeadingWidth: KitRules.appBarLeadingWidth(leadingWidth, hasLeading)
    readonly property color screen: AppTheme.current.scaffoldBackground

    width: parent ? parent.width : 0
    height: 56 + 20
    z: 10

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: bar.screen }
            GradientStop { position: 0.2; color: bar.screen }
            GradientStop { position: 0.5; color: KitRules.opacity(bar.screen, 0.85) }
            GradientStop { position: 0.75; color: KitRules.opacity(bar.screen, 0.5) }
            GradientStop { position: 0.9; color: KitRules.opacity(bar.screen, 0.15) }
            GradientStop { position: 1.0; color: KitRules.opacity(bar.screen, 0) }
        }
    }
    RowLayout {
        id: toolbar
        width: parent.width
        height: 56
        spacing: 0
        Item {
            Layout.preferredWidth: bar.hasLeading ? bar.effectiveLeadingWidth : 16
            Layout.fillHeight: true
            Loader {
                anchors.centerIn: parent
                active: !!bar.leading
                sourceComponent: bar.leading
            }
            GlassBackButton {
                objectName: "appBarBack"
                anchors.centerIn: parent
                visible: bar.offersBack
                size: 36
                backAction: function () { Kit.maybePop(bar) }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Text {
                anchors.fill: parent
                visible: !bar.titleComponent
                text: bar.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: bar.centerTitle ? Text.AlignHCenter : Text.AlignLeft
                color: AppTheme.current.appBarTitle.color
                font: AppTheme.current.appBarTitle.font
            }
            Loader {
                anchors.centerIn: bar.centerTitle ? parent : undefined
                anchors.verticalCenter: parent.verticalCenter
                active: !!bar.titleComponent
                sourceComponent: bar.titleComponent
            }
        }
        Row {
            id: actionsRow
            Layout.alignment: Qt.AlignVCenter
            Layout.leftMargin: bar.actionsPadding.start || 0
            Layout.rightMargin: bar.actionsPadding.end || 0
            Layout.topMargin: bar.actionsPadding.top || 0
            Layout.bottomMargin: bar.actionsPadding.bottom || 0
            spacing: 6
        }
    }
}
