import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Study

// A study body the reader can select: its text in the book face with a fixed line height, in
// its own direction, aligned to its start. Qt Quick's text edit has no selection menu of its
// own, so a right click offers "نسخ" and Ctrl+C copies the selection (as plain text, through
// the clipboard port).
TextEdit {
    id: body
    property string plain: ""
    property real size: 18
    property real lineHeightFactor: 1.95
    property bool leftToRight: false
    // The selection menu, made on the first right click (a menu for every body is costly).
    property var menu: null

    readOnly: true
    selectByMouse: true
    persistentSelection: true
    activeFocusOnPress: true
    textFormat: TextEdit.RichText
    text: StudyClipboard.bodyHtml(plain, size, lineHeightFactor, leftToRight)
    wrapMode: TextEdit.Wrap
    horizontalAlignment: TextEdit.AlignLeft
    color: AppColors.textPrimary
    selectionColor: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.3)
    selectedTextColor: AppColors.textPrimary
    font.family: AppTextStyles.bookText(size).font.family
    font.pixelSize: Math.round(size)

    function copySelection() {
        return StudyClipboard.copySelection(body.selectedText)
    }

    Keys.onPressed: (event) => {
        if (event.matches(StandardKey.Copy)) {
            body.copySelection()
            event.accepted = true
        }
    }
    // A mouse area, not a tap handler: inside a list the list would take the release from a
    // handler's passive grab. Only the right button: the left one selects.
    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        cursorShape: Qt.IBeamCursor
        onClicked: (mouse) => {
            if (!body.menu)
                body.menu = menuComponent.createObject(body)
            body.menu.popup(body, mouse.x, mouse.y)
        }
    }
    Component {
        id: menuComponent
        Menu {
            objectName: "studyTextMenu"
            MenuItem {
                objectName: "studyTextCopy"
                text: "نسخ"
                enabled: body.selectedText !== ""
                onTriggered: body.copySelection()
            }
        }
    }
}
