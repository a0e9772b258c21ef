import QtQuick
import Qirfa.Theme
import Qirfa.Kit

// The pill of a search field: a magnifier in the accent at the start, the one-line field with
// its hint, and at the end a clear button while there is text. A field builder of
// GlassSearchField makes it; the caller decides what typing, the search key, clearing and a
// press mean. `pressed` shrinks it a little while a press lasts.
Rectangle {
    id: surface
    property alias input: input
    property string hint: ""
    property bool pressed: false
    property color fillColor: AppColors.card
    // Room at the end for a control the platform has (a microphone); empty here.
    property alias trailingSlot: spare.data
    signal edited(string text)
    signal submitted(string text)
    signal cleared()
    signal tapped()

    color: fillColor
    radius: height / 2
    clip: true
    scale: pressed ? 0.985 : 1
    Behavior on scale { NumberAnimation { duration: 130; easing.type: Easing.OutCubic } }

    FaIcon {
        id: magnifier
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        glyph: 0xF002
        size: 15
        color: AppColors.accent
    }
    Item {
        id: trailing
        anchors.right: parent.right
        anchors.rightMargin: 6
        anchors.verticalCenter: parent.verticalCenter
        width: 36
        height: 36
        QirfaAdaptiveIconButton {
            id: clearButton
            objectName: "clear-search"
            anchors.centerIn: parent
            diameter: 32
            iconSize: 14
            glyph: 0xF00D
            color: AppColors.textSecondary
            tooltip: "مسح"
            opacity: input.text.length > 0 ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 160 } }
            pressAction: () => {
                input.text = ""
                surface.cleared()
                input.forceActiveFocus()
            }
        }
        Item {
            id: spare
            anchors.fill: parent
            visible: input.text.length === 0
        }
    }
    Text {
        anchors.fill: input
        visible: input.text.length === 0
        text: surface.hint
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideLeft
        font.family: "ThmanyahSans"
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: AppColors.textSecondary
    }
    TextInput {
        id: input
        objectName: "searchField"
        anchors.left: magnifier.right
        anchors.leftMargin: 10
        anchors.right: trailing.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        focus: true
        horizontalAlignment: TextInput.AlignLeft
        color: AppColors.textPrimary
        selectionColor: Qt.rgba(AppColors.accent.r, AppColors.accent.g, AppColors.accent.b, 0.3)
        font.family: "ThmanyahSans"
        font.pixelSize: 14
        clip: true
        inputMethodHints: Qt.ImhNoPredictiveText
        EnterKey.type: Qt.EnterKeySearch
        Accessible.name: surface.hint
        onTextEdited: surface.edited(text)
        onAccepted: surface.submitted(text)
    }
    TapHandler {
        onTapped: {
            surface.tapped()
            input.forceActiveFocus()
        }
    }
}
