import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// Saves or removes the place a study view shows among the saved study places: `place` is a
// function giving the place's map (StudyPlaceMarks), asked at every binding and every tap.
// The bookmark is filled while saved and at 75 % while not; a tap toggles and toasts. Compact:
// the bare glyph with 6 around it; else a round icon button with the label as its tooltip.
Item {
    id: button
    property var place: null
    property real size: 15
    property color color: AppColors.accent
    property bool compact: false
    readonly property var current: (StudyPlaceMarks.revision, typeof place === "function" ? place() : ({}))
    readonly property bool saved: (StudyPlaceMarks.revision, StudyPlaceMarks.isSaved(current))
    readonly property string label: saved ? "إزالة من المحفوظات" : "حفظ"

    function tap() {
        const shown = typeof place === "function" ? place() : null
        if (!shown || !shown.id)
            return
        StudyPlaceMarks.toggle(shown, (nowSaved) => {
            AppToast.show(button, nowSaved ? "حُفظ في «محفوظاتي في الدراسة»" : "أُزيل من المحفوظات",
                          { icon: nowSaved ? 0xE0BB : 0xF02E, iconRegular: !nowSaved })
        })
    }

    objectName: "studySaveButton"
    implicitWidth: compact ? size + 12 : 36
    implicitHeight: implicitWidth
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        anchors.fill: parent
        radius: button.compact ? 20 : width / 2
        color: tapper.pressed ? Qt.alpha(button.color, 0.14) : (button.compact ? "transparent" : Qt.alpha(button.color, 0.08))
    }
    FaIcon {
        objectName: "studySaveGlyph"
        anchors.centerIn: parent
        glyph: button.saved ? 0xE0BB : 0xF02E
        regular: !button.saved
        size: button.size
        color: button.saved ? button.color : Qt.alpha(button.color, 0.75)
    }
    HoverHandler { id: hover }
    ToolTip.visible: !button.compact && hover.hovered
    ToolTip.text: button.label
    TapHandler {
        id: tapper
        onTapped: button.tap()
    }
}
