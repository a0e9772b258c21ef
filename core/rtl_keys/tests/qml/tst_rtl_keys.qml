import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.RtlKeys

TestCase {
    id: testCase
    name: "RtlTextArrowKeys"
    when: windowShown
    visible: true
    width: 600
    height: 300

    Component {
        id: wrapped
        RtlTextArrowKeys {
            property alias field: field
            property alias list: list
            anchors.fill: parent
            Column {
                TextInput {
                    id: field
                    width: 400
                    font.pixelSize: 20
                }
                Item {
                    id: list
                    width: 100; height: 20
                    property int lefts: 0
                    Keys.onLeftPressed: lefts++
                }
            }
        }
    }

    // A sheet or an alert: a popup on the window's overlay, outside the wrapper's children.
    Component {
        id: wrappedWithPopup
        RtlTextArrowKeys {
            property alias popup: popup
            property alias field: popupField
            anchors.fill: parent
            Popup {
                id: popup
                width: 420; height: 60
                focus: true
                TextInput {
                    id: popupField
                    width: 400
                    font.pixelSize: 20
                    focus: true
                }
            }
        }
    }

    function test_fieldsInPopupsAreCoveredToo() {
        const root = createTemporaryObject(wrappedWithPopup, testCase)
        root.popup.open()
        tryCompare(root.popup, "opened", true)
        root.field.text = "بسم الله الرحمن"
        root.field.forceActiveFocus()
        root.field.cursorPosition = 2
        keyClick(Qt.Key_Left)
        compare(root.field.cursorPosition, 3)
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        compare(root.field.cursorPosition, 1)
        // By word and to the line's edge too.
        keyClick(Qt.Key_Left, Qt.ControlModifier)
        compare(root.field.cursorPosition, 3)
        keyClick(Qt.Key_Left, Qt.AltModifier)
        compare(root.field.cursorPosition, root.field.text.length)
    }

    function setUp(text, cursor) {
        const root = createTemporaryObject(wrapped, testCase)
        root.field.text = text
        root.field.forceActiveFocus()
        root.field.cursorPosition = cursor
        return root
    }

    function test_leftGoesForwardInArabic() {
        const root = setUp("بسم الله الرحمن", 2)
        keyClick(Qt.Key_Left)
        compare(root.field.cursorPosition, 3)
        keyClick(Qt.Key_Right)
        compare(root.field.cursorPosition, 2)
    }

    function test_shiftLeftExtendsTowardsTheEnd() {
        const root = setUp("بسم الله الرحمن", 2)
        keyClick(Qt.Key_Left, Qt.ShiftModifier)
        keyClick(Qt.Key_Left, Qt.ShiftModifier)
        compare(root.field.selectionStart, 2)
        compare(root.field.selectionEnd, 4)
        compare(root.field.cursorPosition, 4)
    }

    function test_controlLeftJumpsToTheWordsEnd() {
        const root = setUp("بسم الله الرحمن", 1)
        keyClick(Qt.Key_Left, Qt.ControlModifier)
        compare(root.field.cursorPosition, 3)
        keyClick(Qt.Key_Left, Qt.ControlModifier)
        compare(root.field.cursorPosition, 8)
    }

    function test_altLeftGoesToTheLinesEnd() {
        const root = setUp("بسم الله الرحمن", 1)
        keyClick(Qt.Key_Left, Qt.AltModifier)
        compare(root.field.cursorPosition, 15)
        keyClick(Qt.Key_Right, Qt.AltModifier | Qt.ShiftModifier)
        compare(root.field.selectionStart, 0)
        compare(root.field.selectionEnd, 15)
    }

    function test_latinTextKeepsTheDefaultKeys() {
        const root = setUp("hello world", 5)
        keyClick(Qt.Key_Left)
        compare(root.field.cursorPosition, 4)
    }

    function test_withoutAFieldTheKeysGoOn() {
        const root = createTemporaryObject(wrapped, testCase)
        root.list.forceActiveFocus()
        keyClick(Qt.Key_Left)
        compare(root.list.lefts, 1)
    }
}
