import QtQuick
import QtTest
import Qirfa.Numerals

TestCase {
    id: testCase
    name: "NumeralsBinding"

    Component {
        id: label
        Text {
            property int page: 602
            text: Numerals.format(page)
            textFormat: Text.PlainText
        }
    }

    Component {
        id: counted
        Text {
            text: Numerals.count("ayah", 11)
            textFormat: Text.PlainText
        }
    }

    function cleanup() {
        numeralsControl.setEastern(false)
    }

    function test_boundNumberFollowsTheSwitch() {
        const item = createTemporaryObject(label, testCase)
        compare(item.text, "602")
        numeralsControl.setEastern(true)
        compare(item.text, "٦٠٢")
        item.page = 15
        compare(item.text, "١٥")
        numeralsControl.setEastern(false)
        compare(item.text, "15")
    }

    function test_countedNounFollowsTheSwitch() {
        const item = createTemporaryObject(counted, testCase)
        compare(item.text, "11 آيةً")
        numeralsControl.setEastern(true)
        compare(item.text, "١١ آيةً")
    }

    function test_switchIsReadable() {
        verify(!NumeralsSwitch.useEastern)
        numeralsControl.setEastern(true)
        verify(NumeralsSwitch.useEastern)
        verify(Numerals.eastern)
    }
}
