import QtQuick
import Qirfa.Theme

// The search field: exactly the field the caller's `fieldBuilder` makes. It follows the
// caller's `controller` (any object with a `text`, swapped at will) and records the last text
// it passed on, which another platform's system search field would receive; the caller's
// controller and focus item stay the caller's.
FocusScope {
    id: search
    property var controller: null
    property Item focusItem: null
    property Component fieldBuilder: null
    property color textColor: AppColors.textPrimary
    property color placeholderColor: AppColors.textMuted
    property color tintColor: AppColors.accent
    property string lastText: ""
    readonly property Item field: loader.item

    implicitWidth: loader.implicitWidth
    implicitHeight: loader.implicitHeight

    Loader {
        id: loader
        anchors.fill: parent
        focus: true
        sourceComponent: search.fieldBuilder
    }
    Connections {
        target: search.controller
        ignoreUnknownSignals: true
        function onTextChanged() {
            if (search.controller.text !== search.lastText)
                search.lastText = search.controller.text
        }
    }
}
