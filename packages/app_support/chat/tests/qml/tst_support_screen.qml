import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.AppSupport

// The chat screen over a real controller and the sample sync service, every hook left to the
// screen's own defaults: the intro and the list, the offline banner and the insets, staff
// files, the state element and the notes of outbox messages, voice titles, the blocked notice,
// the metadata sheet, and a send.
TestCase {
    id: test
    name: "SupportScreen"
    visible: true
    when: windowShown
    width: 420
    height: 760

    Component {
        id: screenComponent
        SupportScreen {
            width: 420
            height: 760
            title: "تواصل معنا"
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
        if (item.contentItem && item.contentItem !== item) {
            const hit = find(item.contentItem, name)
            if (hit)
                return hit
        }
        return null
    }
    function findAll(item, name, into) {
        if (!item)
            return into
        if (item.objectName === name)
            into.push(item)
        const kids = item.children
        for (let i = 0; i < kids.length; ++i)
            findAll(kids[i], name, into)
        return into
    }
    function shown(item) {
        for (let p = item; p; p = p.parent) {
            if (!p.visible)
                return false
        }
        return true
    }
    function bubbles(screen) {
        return findAll(screen.list.contentItem, "support-bubble", [])
    }
    // The bubble at the model's row (0 is the newest).
    function bubbleAt(screen, row) {
        const all = bubbles(screen)
        for (const b of all) {
            if (b.index === row)
                return b
        }
        return null
    }
    function open() {
        const controller = world.newController()
        return createTemporaryObject(screenComponent, test, { controller: controller })
    }
    function typeAndSend(screen, line) {
        screen.composer.text = line
        const send = find(screen, "support-send")
        verify(send, "the send button shows once there is text")
        mouseClick(send)
    }
    function sentOnline(screen, line) {
        typeAndSend(screen, line)
        tryVerify(() => screen.controller.pending.length === 0 && screen.controller.messages.length > 0, 10000)
    }

    function test_introGivesWayToAOneItemList() {
        world.setOffline(true)
        const screen = open()
        verify(shown(find(screen, "support-intro")))
        compare(find(screen, "support-intro-title").text, "اكتب لنا")
        verify(!screen.list.visible)
        verify(shown(find(screen, "support-mic")), "an empty composer offers the microphone")
        const taps = world.lightTaps
        typeAndSend(screen, "سطر واحد")
        tryCompare(screen.list, "count", 1)
        compare(world.lightTaps, taps + 1)
        tryCompare(screen.composer, "text", "")
        verify(!find(screen, "support-intro").visible)
        verify(screen.list.visible)
        const bubble = bubbleAt(screen, 0)
        verify(bubble)
        verify(bubble.outbox)
        verify(find(bubble, "support-bubble-user"))
        verify(/^\d\d:\d\d$/.test(find(bubble, "support-bubble-time").text))
        world.setOffline(false)
    }

    function test_bannerOnlyWithAPendingMessage() {
        const screen = open()
        sentOnline(screen, "أول رسالة")
        world.setOffline(true)
        world.refresh()
        tryCompare(screen.controller, "lastError", "offline", 10000)
        const banner = find(screen, "support-offline-banner")
        verify(!banner.visible, "nothing waits: no banner")
        compare(screen.list.topMargin, screen.toolbarHeight + 8)
        typeAndSend(screen, "تنتظر")
        tryVerify(() => banner.visible, 10000)
        compare(screen.controller.pending.length, 1)
        compare(screen.list.topMargin, screen.toolbarHeight + 44)
        world.setOffline(false)
    }

    function test_aStaffMessageOfFilesAlone() {
        const screen = open()
        sentOnline(screen, "مرحبًا")
        verify(world.postStaff(""))
        world.refresh()
        tryVerify(() => screen.controller.messages.length === 2, 10000)
        tryVerify(() => bubbleAt(screen, 0) && bubbleAt(screen, 0).fromStaff)
        const staff = bubbleAt(screen, 0)
        verify(shown(find(staff, "support-staff-label")))
        compare(find(staff, "support-staff-label").text, "المطوّر")
        verify(!find(staff, "support-bubble-text").visible, "no text line")
        verify(shown(find(staff, "support-bubble-time")))
        verify(!find(staff, "support-discard").visible)
        // The picture from its address, and the file's row.
        tryVerify(() => { const p = find(staff, "support-picture"); return p && p.status === SupportPicture.Ready }, 10000)
        compare(find(staff, "support-picture").height, 160)
        const rows = findAll(staff, "support-file-row", []).filter(shown)
        compare(rows.length, 1)
        compare(find(rows[0], "support-file-title").text, "\u2068notes.txt\u2069")
        compare(find(rows[0], "support-file-size").text, "1 KB")
        // A tap hands the file's address (loopback here) to the system's handler.
        const before = world.opened.length
        mouseClick(rows[0])
        tryCompare(world.opened, "length", before + 1, 10000)
        verify(world.opened[before].startsWith("http://127.0.0.1"))
    }

    function test_aFailedMessageWithoutAFailureText() {
        const screen = open()
        world.failNext("open", 400, "bad request")
        typeAndSend(screen, "لن تصل")
        tryVerify(() => screen.controller.pending.length === 1 && screen.controller.pending[0].state === "failed", 10000)
        const bubble = bubbleAt(screen, 0)
        verify(shown(find(bubble, "support-bubble-time")))
        const link = find(bubble, "support-status-text")
        verify(shown(link))
        compare(link.text, "لم تُرسل · أعد المحاولة")
        verify(shown(find(bubble, "support-discard")))
        verify(!find(bubble, "support-bubble-note").visible, "no note")
        // The link sends it again.
        mouseClick(link)
        tryVerify(() => screen.controller.pending.length === 0 && screen.controller.messages.length === 1, 10000)
    }

    function test_theClockThenTheUpload() {
        const screen = open()
        sentOnline(screen, "قبل الملفات")
        let files = []
        for (let i = 0; i < 8; ++i)
            files.push({ path: world.makeFile("part" + i + ".txt", 100), name: "part" + i + ".txt", type: "text/plain", kind: "file" })
        // The fourth file's reservation goes unanswered: the message stops at 3 of 8.
        world.silenceAt("reserve", 0.375)
        world.sendFiles("ثمانية ملفات", files)
        tryVerify(() => screen.controller.pending.length === 1, 10000)
        world.sendFiles("تنتظر دورها", [])
        tryVerify(() => screen.controller.pending.length === 2, 10000)
        tryVerify(() => { const b = bubbleAt(screen, 1); return b && find(b, "support-status-text").text === "يُرفع 37٪" }, 10000)
        const uploading = bubbleAt(screen, 1)
        verify(!find(uploading, "support-status-clock").visible)
        const waiting = bubbleAt(screen, 0)
        verify(shown(find(waiting, "support-status-clock")), "the one behind waits with the clock")
        verify(!find(waiting, "support-status-text").visible)
        compare(findAll(uploading, "support-file-row", []).length, 8)
    }

    function test_theLargeFileNote_data() {
        return [
            { tag: "10 MiB", size: 10485760, note: "سيُكمل الرفع من حيث توقف حين يعود الاتصال أو تفتح هذه الصفحة." },
            { tag: "one byte less", size: 10485759, note: "" },
        ]
    }
    function test_theLargeFileNote(data) {
        world.setOffline(true)
        const screen = open()
        const path = world.makeFile("big.zip", data.size)
        world.sendFiles("", [{ path: path, name: "big.zip", type: "application/zip", kind: "file" }])
        // Offline: tried once and waiting, so stalled.
        tryVerify(() => screen.controller.pending.length === 1 && screen.controller.pending[0].attempts === 1, 20000)
        const bubble = bubbleAt(screen, 0)
        const note = find(bubble, "support-bubble-note")
        compare(note.visible, data.note !== "")
        compare(note.text, data.note)
        compare(find(bubble, "support-status-text").text, "توقف الإرسال · أعد الآن")
        // The cross discards it.
        mouseClick(find(bubble, "support-discard"))
        tryCompare(screen.list, "count", 0)
        world.setOffline(false)
    }

    function test_voiceTitles_data() {
        return [
            { tag: "the recorder's name", name: "voice-65s.m4a", title: "رسالة صوتية · 1:05" },
            { tag: "another name", name: "memo.m4a", title: "رسالة صوتية" },
        ]
    }
    function test_voiceTitles(data) {
        world.setOffline(true)
        const screen = open()
        world.sendFiles("", [{ path: world.makeFile(data.name, 2000), name: data.name, type: "audio/mp4", kind: "voice" }])
        tryCompare(screen.list, "count", 1)
        const bubble = bubbleAt(screen, 0)
        compare(find(bubble, "support-file-title").text, data.title)
        compare(find(bubble, "support-file-size").text, "2 KB")
        world.setOffline(false)
    }

    function test_aBlockedThreadKeepsItsMessages() {
        const screen = open()
        sentOnline(screen, "قبل المنع")
        world.blockAll()
        world.refresh()
        tryVerify(() => screen.chat.blocked, 10000)
        verify(shown(find(screen, "support-blocked")))
        verify(!screen.composer.visible)
        verify(screen.list.visible)
        compare(screen.list.count, 1)
    }

    function test_theMetadataSheetListsTheFacts() {
        const screen = open()
        mouseClick(find(screen, "support-info"))
        const sheet = screen.ownSheet
        tryVerify(() => sheet.opened)
        tryVerify(() => findAll(sheet.contentItem, "support-metadata-line", []).length === 4)
        const lines = findAll(sheet.contentItem, "support-metadata-line", []).map(l => l.text)
        compare(lines, ["platform: windows", "textScale: 1.0", "deviceModel: null", "signedIn: false"])
        sheet.close()
    }

    function test_aSendGoesOutAndShowsItsTime() {
        const screen = open()
        screen.composer.text = "   "
        verify(!find(screen, "support-send"), "spaces alone offer no send")
        verify(shown(find(screen, "support-mic")))
        sentOnline(screen, "سلام")
        // The list lays out its new row at its next polish.
        tryVerify(() => bubbleAt(screen, 0) !== null && !bubbleAt(screen, 0).outbox, 5000)
        const bubble = bubbleAt(screen, 0)
        compare(find(bubble, "support-bubble-text").text, "سلام")
        verify(!find(bubble, "support-status-clock").visible)
        world.answer()
        world.refresh()
        tryVerify(() => screen.controller.messages.length === 2, 10000)
        tryVerify(() => bubbleAt(screen, 0).fromStaff)
        verify(shown(find(bubbleAt(screen, 0), "support-staff-label")))
    }
}
