import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.QuranAudio
import Qirfa.QuranShell
import "RecitersTabIcons.js" as Icons

// The strip above the grid. Outside arranging: "كل القراء" over the subtitle, then the layout
// switch and the arrange pill; while arranging: "ترتيب القراء" over its hint, then
// "الافتراضي" (only with a reset action) and "تم". The two forms cross-fade over 200 ms.
Item {
    id: header
    property string subtitle: ""
    property int layout: 0
    property bool arranging: false
    property var chooseLayoutAction: null
    property var arrangeAction: null
    property var doneAction: null
    // Absent when no order is saved.
    property var resetAction: null

    objectName: "reciterCollectionHeader"
    implicitHeight: Math.max(plain.implicitHeight, arrange.implicitHeight)

    component Titles: Column {
        property string title
        property string line
        spacing: 2
        Text {
            width: parent.width
            text: parent.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: ReciterPalette.text
            font.family: AppTheme.current.font.family
            font.pixelSize: 19
            font.weight: Font.Black
        }
        Text {
            width: parent.width
            text: parent.line
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: ReciterPalette.muted
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
        }
    }

    Item {
        id: plain
        objectName: "reciterHeaderPlain"
        anchors.fill: parent
        implicitHeight: Math.max(plainTitles.implicitHeight, 34)
        opacity: header.arranging ? 0 : 1
        visible: opacity > 0
        enabled: !header.arranging
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Titles {
            id: plainTitles
            anchors.left: parent.left
            anchors.right: plainActions.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            title: "كل القراء"
            line: header.subtitle
        }
        Row {
            id: plainActions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            LayoutSwitch {
                current: header.layout
                chooseAction: header.chooseLayoutAction
            }
            HeaderPill {
                objectName: "reciterArrangePill"
                glyph: Icons.glyph("move")
                spokenLabel: "ترتيب القراء"
                tapAction: header.arrangeAction
            }
        }
    }

    Item {
        id: arrange
        objectName: "reciterHeaderArranging"
        anchors.fill: parent
        implicitHeight: Math.max(arrangeTitles.implicitHeight, 34)
        opacity: header.arranging ? 1 : 0
        visible: opacity > 0
        enabled: header.arranging
        Behavior on opacity { NumberAnimation { duration: 200 } }
        Titles {
            id: arrangeTitles
            anchors.left: parent.left
            anchors.right: arrangeActions.left
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            title: "ترتيب القراء"
            line: "اسحب القارئ إلى حيث تريده"
        }
        Row {
            id: arrangeActions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            HeaderPill {
                objectName: "reciterResetPill"
                visible: typeof header.resetAction === "function"
                label: "الافتراضي"
                tapAction: header.resetAction
            }
            HeaderPill {
                objectName: "reciterDonePill"
                label: "تم"
                primary: true
                tapAction: header.doneAction
            }
        }
    }
}
