import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Support
import Qirfa.QuranShell

// The update and broadcast notices as the application shows them over the home, against the
// sample sync service: the update's sheet with its title, version and item, «تحديث الآن»
// handing the store address to the system, «لاحقًا»; a required one that neither a drag nor
// Escape closes, and that closes with «تعذّر فتح المتجر» when no store opens; the broadcast's
// «راسلنا» closing the sheet and opening the support chat; the routes a button may name; the
// feedback prompt rising after 20 s on another screen and its four answers; the six sheets,
// light and dark, saved for a look.
TestCase {
    id: test
    name: "HomeNotices"
    visible: true
    when: windowShown
    width: 480
    height: 860

    Rectangle {
        id: home
        anchors.fill: parent
        color: AppColors.background
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true
    }
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {}
    }
    Connections {
        target: ShellNavigation
        function onScreenRequested(screen, properties) { stack.push(screen, properties, StackView.Immediate) }
    }
    WhatsNewGallery { id: gallery }
    Component {
        id: otherScreen
        Rectangle { objectName: "otherScreen"; color: "white" }
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name && item.visible)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findNamed(kids[i], name)
            if (found)
                return found
        }
        return null
    }
    function openSheet(name) {
        let sheet = null
        tryVerify(() => (sheet = findNamed(test.Window.window.contentItem, name)) !== null, 15000)
        tryVerify(() => KitWindow.topRoute() && KitWindow.topRoute().progress === 1, 3000)
        return sheet
    }
    function press(sheet, label) {
        const button = findNamed(sheet, "noticeButton:" + label)
        verify(button, label)
        mouseClick(button)
    }
    function closed() {
        tryVerify(() => KitWindow.routeCount() === 0, 3000)
        tryVerify(() => findNamed(test.Window.window.contentItem, "updateSheet") === null
                  && findNamed(test.Window.window.contentItem, "broadcastSheet") === null
                  && findNamed(test.Window.window.contentItem, "feedbackSheet") === null, 3000)
    }
    function cleanup() {
        while (KitWindow.routeCount() > 0)
            KitWindow.topRoute().finish(undefined)
        closed()
        world.storeOpens = true
        while (stack.depth > 1)
            stack.pop(StackView.Immediate)
        world.setShellOnTop(true)
    }

    // A settled user spends `seconds` on another screen and comes back to the home; the
    // feedback sheet rises a few seconds later.
    function feedbackAfterAway(seconds) {
        world.startFeedback(home)
        world.passFeedback(2000)
        stack.push(otherScreen, {}, StackView.Immediate)
        world.setShellOnTop(false)
        world.passFeedback(seconds * 1000)
        stack.pop(StackView.Immediate)
        world.setShellOnTop(true)
        world.passFeedback(6000)
    }
    function pressFeedback(sheet, label) {
        const button = findNamed(sheet, "feedback:" + label)
        verify(button, label)
        mouseClick(button)
    }

    function test_7_feedbackRisesAfterAwayAndANoteOpensTheChat() {
        // 18 s away is not enough.
        feedbackAfterAway(16)
        wait(200)
        verify(!findNamed(test.Window.window.contentItem, "feedbackSheet"))
        cleanup()

        feedbackAfterAway(22)
        const sheet = openSheet("feedbackSheet")
        compare(findNamed(sheet, "feedbackTitle").text, "ما رأيك في التطبيق؟")
        compare(world.preference("feedback_shows"), 1)
        compare(world.preference("feedback_asked_version"), "1.2.3")
        pressFeedback(sheet, "عندي ملاحظة")
        closed()
        // The choice is recorded once the sheet's answer reaches the prompt, after it closes.
        tryVerify(() => world.preference("feedback_outcome") === "note", 3000)
        tryCompare(stack, "depth", 2, 10000)
        compare(stack.currentItem.objectName, "support-chat-page")
        const field = findNamed(stack.currentItem, "support-field")
        verify(field)
        tryCompare(field, "text", "ملاحظتي على التطبيق:\n", 5000)
        mouseClick(findNamed(stack.currentItem, "support-back"))
        tryCompare(stack, "depth", 1)
        // Answered: it never asks again.
        compare(world.feedbackEligibility(), 1)
    }

    function test_8_likedThanksThenCloses() {
        feedbackAfterAway(20)
        const sheet = openSheet("feedbackSheet")
        pressFeedback(sheet, "أعجبني")
        tryCompare(findNamed(sheet, "feedbackTitle"), "text", "شكرًا لك")
        verify(!findNamed(sheet, "feedback:لاحقًا"))
        compare(KitWindow.routeCount(), 1)
        pressFeedback(sheet, "حسنًا")
        closed()
        tryVerify(() => world.preference("feedback_outcome") === "liked", 3000)
    }

    function test_9_answers_data() {
        return [
            { tag: "never", label: "لا تسألني مجددًا", outcome: "never", eligibility: 2 },
            { tag: "later", label: "لاحقًا", outcome: undefined, eligibility: 3 },
            { tag: "a drag away", label: "", outcome: undefined, eligibility: 3 },
        ]
    }
    function test_9_answers(data) {
        feedbackAfterAway(25)
        const sheet = openSheet("feedbackSheet")
        world.passFeedback(1000)
        const answeredAt = world.feedbackNow()
        if (data.label !== "") {
            pressFeedback(sheet, data.label)
        } else {
            const route = KitWindow.topRoute()
            route.sheet.dragBy(300)
            route.sheet.release(-3000)
        }
        closed()
        tryVerify(() => world.preference("feedback_outcome") === data.outcome, 3000)
        // No outcome is there at once: the snooze is the sign that the answer has been recorded.
        if (data.outcome === undefined)
            tryVerify(() => world.preference("feedback_snoozed_at") === answeredAt, 3000)
        // Never again, or not for this version (and then not within 60 days).
        compare(world.feedbackEligibility(), data.eligibility)
    }

    function test_1_theUpdateAndItsButtons() {
        world.startUpdate(home, false, "first")
        const sheet = openSheet("updateSheet")
        compare(findNamed(sheet, "noticeTitle").text, "تحديث تجريبي من خادم العينة")
        compare(findNamed(sheet, "noticeVersion").text, "الإصدار 1.3.0")
        verify(findNamed(sheet, "noticeItemTitle").text.startsWith("عيّنة: "))
        verify(findNamed(sheet, "noticeButton:لاحقًا"))
        verify(sheet.showGrabber)
        press(sheet, "تحديث الآن")
        tryCompare(world, "opened", ["https://example.org/get/quran"], 3000)
        closed()
        tryVerify(() => world.registrations() === 1, 5000)
    }

    function test_2_laterCloses() {
        world.startUpdate(home, false, "later")
        const sheet = openSheet("updateSheet")
        press(sheet, "لاحقًا")
        closed()
        compare(world.opened.length, 1)
    }

    function test_3_aRequiredUpdateStays() {
        world.startUpdate(home, true, "required")
        const sheet = openSheet("updateSheet")
        verify(!sheet.showGrabber)
        verify(!findNamed(sheet, "noticeButton:لاحقًا"))
        const route = KitWindow.topRoute()
        keyClick(Qt.Key_Escape)
        route.dragBy(600)
        route.release(4000)
        wait(300)
        compare(KitWindow.routeCount(), 1)
        verify(!Kit.back(home) || KitWindow.routeCount() === 1)
        press(sheet, "تحديث الآن")
        wait(300)
        compare(KitWindow.routeCount(), 1, "the store opened: the sheet stays")

        world.storeOpens = false
        press(sheet, "تحديث الآن")
        closed()
        tryVerify(() => AppToast.current && AppToast.current.message === "تعذّر فتح المتجر", 3000)
    }

    function test_4_theBroadcastOpensTheChat() {
        world.startBroadcast(home)
        const sheet = openSheet("broadcastSheet")
        compare(findNamed(sheet, "noticeTitle").text, "رسالة تجريبية من خادم العينة")
        verify(findNamed(sheet, "noticeButton:إغلاق"))
        press(sheet, "راسلنا")
        closed()
        tryCompare(stack, "depth", 2, 10000)
        compare(stack.currentItem.objectName, "support-chat-page")
        verify(world.showing())
        mouseClick(findNamed(stack.currentItem, "support-back"))
        tryCompare(stack, "depth", 1)
        tryVerify(() => !world.showing())
    }

    function test_5_routes_data() {
        return [
            { tag: "an unknown route", route: "nowhere", answer: "false", pushed: "" },
            { tag: "the search", route: "quran_search", answer: "true", pushed: "/quran/search" },
        ]
    }
    function test_5_routes(data) {
        world.openRoute(home, data.route)
        tryCompare(world, "routeAnswer", data.answer, 3000)
        if (data.pushed !== "")
            compare(world.lastRoute(), data.pushed)
    }

    function test_6_sheets_data() {
        let rows = []
        for (const dark of [false, true]) {
            for (const notice of ["update", "update_required", "broadcast", "broadcast_button", "feedback",
                                  "feedback_thanks"])
                rows.push({ tag: notice + (dark ? "-dark" : "-light"), notice: notice, dark: dark })
        }
        return rows
    }
    function test_6_sheets(data) {
        world.useDark(data.dark)
        gallery.show(home, data.notice)
        const sheet = openSheet(data.notice.startsWith("update") ? "updateSheet"
                                : data.notice.startsWith("feedback") ? "feedbackSheet" : "broadcastSheet")
        tryCompare(sheet, "entrance", 980, 3000)
        wait(100)
        if (world.shotDir !== "")
            grabImage(test.Window.window.contentItem).save(world.shotDir + "/notice-" + data.tag + ".png")
        world.useDark(false)
    }
}
