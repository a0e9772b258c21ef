import QtQuick
import QtTest
import Qirfa.App

TestCase {
    id: testCase
    name: "RootView"
    when: windowShown

    Component {
        id: rootView
        Main {}
    }

    function test_titleAndDirection() {
        const window = createTemporaryObject(rootView, testCase)
        verify(window !== null)
        compare(window.title, "مصحف الصدفية")
        verify(window.rightToLeft)
        compare(window.contentItem.children.length > 0, true)
    }
}
