import QtQuick
import QtTest
import Qirfa.Support

// The console walk over the real controller and the sample sync service: a line sent shows as
// pending, then in the conversation; with watch on, the staff answer arrives; with the service
// down a message waits with "offline" and goes out once it is back.
TestCase {
    id: test
    name: "SupportConsole"
    visible: true
    when: windowShown
    width: 900
    height: 800

    Component {
        id: consoleComponent
        Item {
            property alias gallery: gallery
            property alias view: view
            width: 900
            height: 800
            SupportConsoleGallery { id: gallery; Component.onCompleted: start() }
            SupportConsole {
                id: view
                anchors.fill: parent
                controller: gallery.controller
                attachPath: gallery.attachPath
                failure: gallery.failure
            }
        }
    }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children
        for (let i = 0; i < kids.length; ++i) {
            const hit = find(kids[i], name)
            if (hit)
                return hit
        }
        return null
    }

    function typeAndSend(root, line) {
        const field = find(root, "consoleField")
        field.forceActiveFocus()
        field.text = line
        mouseClick(find(root, "consoleSend"))
    }

    function test_1_sendWatchAndAnswer() {
        const root = createTemporaryObject(consoleComponent, test)
        tryVerify(() => root.gallery.controller !== null)
        const controller = root.gallery.controller
        typeAndSend(root, "السلام عليكم")
        compare(find(root, "consoleField").text, "")
        tryVerify(() => controller.pending.length === 0, 10000)
        tryVerify(() => controller.messages.length === 1, 10000)
        compare(controller.messages[0].text, "السلام عليكم")
        compare(world.userMessages(), 1)
        verify(find(root, "consoleStatus").text.indexOf("thread: ") === 0)

        world.answer()
        mouseClick(find(root, "consoleWatch"))
        verify(controller.watching)
        tryVerify(() => controller.messages.length === 2, 10000)
        verify(controller.messages[1].fromStaff)
        compare(controller.messages[1].text, "خادم العينة: وصلت رسالتك، وهذا ردّ تجريبي.")
        compare(controller.unread, 0)
        mouseClick(find(root, "consoleWatch"))
        verify(!controller.watching)
    }

    function test_2_offlineWaitsThenGoes() {
        const root = createTemporaryObject(consoleComponent, test)
        tryVerify(() => root.gallery.controller !== null)
        const controller = root.gallery.controller
        world.setOffline(true)
        typeAndSend(root, "رسالة بلا اتصال")
        tryVerify(() => controller.lastError === "offline", 10000)
        compare(controller.pending.length, 1)
        compare(controller.pending[0].state, "waiting")
        compare(controller.pending[0].attempts, 1)
        verify(find(root, "consoleStatus").text.indexOf("lastError: offline") > 0)
        const before = world.userMessages()

        world.setOffline(false)
        mouseClick(find(root, "pendingRetry"))
        tryCompare(controller, "lastError", "", 10000)
        tryVerify(() => controller.pending.length === 0, 10000)
        compare(world.userMessages(), before + 1)
    }
}
