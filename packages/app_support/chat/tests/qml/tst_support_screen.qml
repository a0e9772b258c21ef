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
    // A part of the bubble at the row, once the bubble has made it: a bubble's attachments come
    // from a repeater of their own, which may fill a frame after the list has its row.
    function partOfBubble(screen, row, name) {
        tryVerify(() => find(bubbleAt(screen, row), name) !== null, 10000, "the bubble has no " + name)
        return find(bubbleAt(screen, row), name)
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
        // A fetch the send started while online may answer after the offline one has failed,
        // and clear its error: ask again until the controller reports the line down.
        tryVerify(() => {
            if (screen.controller.lastError !== "offline")
                world.refresh()
            return screen.controller.lastError === "offline"
        }, 10000)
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
        tryVerify(() => world.opened.length === before + 1, 10000)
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
        // Offline: tried and waiting, so stalled. (A send made while the screen's first flush
        // still runs is tried by that flush and once more by its own, so it may be twice.)
        tryVerify(() => screen.controller.pending.length === 1 && screen.controller.pending[0].attempts >= 1, 20000)
        const note = partOfBubble(screen, 0, "support-bubble-note")
        const bubble = bubbleAt(screen, 0)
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
        compare(partOfBubble(screen, 0, "support-file-title").text, data.title)
        const bubble = bubbleAt(screen, 0)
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
        // The answer's row comes in at the top: the list may hold no bubble at row 0 for a frame.
        tryVerify(() => bubbleAt(screen, 0) !== null && bubbleAt(screen, 0).fromStaff)
        verify(shown(partOfBubble(screen, 0, "support-staff-label")))
    }

    // Files the attach sheet's choice hands back, as if picked in the dialog.
    function pickThrough(screen, choice, paths) {
        screen.composer.pickFiles = function (media, done) {
            test.pickedMedia = media
            done(paths.map(p => "file://" + p))
        }
        mouseClick(find(screen, "support-attach"))
        const sheet = screen.ownSheet
        tryVerify(() => sheet.opened)
        const row = find(sheet.contentItem, choice)
        verify(row, choice)
        mouseClick(row)
        tryVerify(() => !sheet.visible)
    }
    property var pickedMedia: null
    function chips(screen) {
        return findAll(find(screen, "support-drafts"), "support-draft-chip", [])
    }

    function test_attachedFilesBecomeChipsAndGoAsOneMessage() {
        const screen = open()
        sentOnline(screen, "قبل الملفات")
        const picture = world.makeFile("shot.png", 2000)
        const video = world.makeFile("clip.mp4", 5000)
        pickThrough(screen, "support-attach-media", [picture, video])
        compare(test.pickedMedia, true)
        tryVerify(() => screen.composer.drafts.drafts.length === 2)
        tryVerify(() => chips(screen).length === 2)
        compare(screen.composer.drafts.drafts.map(d => d.kind), ["image", "video"])
        verify(shown(find(screen, "support-send")), "drafts alone are something to send")
        mouseClick(find(screen, "support-send"))
        tryVerify(() => screen.composer.drafts.drafts.length === 0)
        tryVerify(() => screen.controller.pending.length === 0 && screen.controller.messages.length === 2, 10000)
        compare(screen.controller.messages[1].attachments, 2)
        verify(world.exists(picture), "the user's own files stay")
    }

    function test_aPictureOverItsLimitIsRefusedWithItsSize() {
        const screen = open()
        pickThrough(screen, "support-attach-files", [world.makeFile("big.png", 20971521), world.makeFile("notes.xyz", 10)])
        compare(test.pickedMedia, false)
        tryVerify(() => screen.composer.drafts.drafts.length === 1)
        const only = screen.composer.drafts.drafts[0]
        compare(only.name.endsWith("notes.xyz"), true)
        compare(only.kind, "file")
        compare(find(screen, "support-snack-bar").message, "الصورة كبيرة (21 ميغابايت). أرسل صورة لا تتجاوز 20 ميغابايت.")
        // The cross takes it away again.
        mouseClick(find(chips(screen)[0], "support-draft-remove"))
        compare(screen.composer.drafts.drafts.length, 0)
        verify(shown(find(screen, "support-mic")))
    }

    function test_aDraftAddedDuringASendStays() {
        const screen = open()
        const first = world.makeFile("first.pdf", 3000)
        screen.composer.drafts.attachFiles(["file://" + first])
        screen.composer.text = "مع ملف"
        mouseClick(find(screen, "support-send"))
        verify(screen.chat.sending)
        verify(!find(screen, "support-send").active, "no second send while one runs")
        screen.composer.drafts.attachFiles(["file://" + world.makeFile("second.txt", 10)])
        tryVerify(() => !screen.chat.sending, 10000)
        tryCompare(screen.composer, "text", "")
        compare(screen.composer.drafts.drafts.length, 1)
        verify(screen.composer.drafts.drafts[0].name.endsWith("second.txt"))
        // The message goes out with the first file alone; waited for here so that its
        // requests (the thread's opening among them) are not still on their way when the
        // next test scripts the service.
        tryVerify(() => screen.controller.pending.length === 0 && screen.controller.messages.length === 1, 10000)
        compare(screen.controller.messages[0].attachments, 1)
    }

    function test_aRecordingBecomesAVoiceDraftAndLeavesNoFile() {
        const screen = open()
        mouseClick(find(screen, "support-mic"))
        tryVerify(() => screen.composer.drafts.recording)
        verify(shown(find(screen, "support-recording-row")))
        verify(!find(screen, "support-field").visible)
        verify(!find(screen, "support-attach").active, "no attaching while recording")
        compare(find(screen, "support-recording-text").text, "يُسجَّل… 0:00")
        tryCompare(find(screen, "support-recording-text"), "text", "يُسجَّل… 0:01", 3000)
        mouseClick(find(screen, "support-stop"))
        tryVerify(() => screen.composer.drafts.drafts.length === 1)
        const voice = screen.composer.drafts.drafts[0]
        compare(voice.kind, "voice")
        verify(/^voice-[1-9]\d*s\.m4a$/.test(voice.name), voice.name)
        const recorded = voice.source.toString().replace("file://", "")
        verify(world.exists(recorded))
        mouseClick(find(screen, "support-send"))
        tryVerify(() => screen.composer.drafts.drafts.length === 0, 10000)
        verify(!world.exists(recorded), "the recording goes once the outbox has its copy")
        tryVerify(() => screen.controller.pending.length === 0 && screen.controller.messages.length === 1, 10000)
        compare(screen.controller.messages[0].attachments, 1)
        tryVerify(() => bubbleAt(screen, 0) !== null && !bubbleAt(screen, 0).outbox, 5000)
        verify(partOfBubble(screen, 0, "support-file-title").text.startsWith("رسالة صوتية · 0:0"))
    }

    function test_aCancelledRecordingLeavesNoDraft() {
        const screen = open()
        mouseClick(find(screen, "support-mic"))
        tryVerify(() => screen.composer.drafts.recording)
        mouseClick(find(screen, "support-recording-cancel"))
        tryVerify(() => !screen.composer.drafts.recording)
        compare(screen.composer.drafts.drafts.length, 0)
        verify(shown(find(screen, "support-field")))
        verify(shown(find(screen, "support-mic")))
    }

    function test_aSentVideoOpensInTheSystemsPlayer() {
        const screen = open()
        sentOnline(screen, "قبل الفيديو")
        world.sendFiles("", [{ path: world.makeFile("clip.mp4", 4000), name: "clip.mp4", type: "video/mp4", kind: "video" }])
        tryVerify(() => screen.controller.pending.length === 0 && screen.controller.messages.length === 2, 10000)
        tryVerify(() => bubbleAt(screen, 0) !== null && !bubbleAt(screen, 0).outbox, 5000)
        const video = partOfBubble(screen, 0, "support-video-bubble")
        verify(video, "a sent video shows as a video frame")
        verify(video.width >= 120 && video.width <= 220, video.width)
        compare(video.height, video.width * 0.5625 < 110 ? 110 : video.width * 0.5625)
        compare(find(video, "support-video-caption").text, "4 KB")
        compare(video.Accessible.name, "فيديو، اضغط للتشغيل")
        // The system refuses it: the failure and its retry.
        world.refuseOpens(true)
        const opened = world.opened.length
        mouseClick(video, 6, 6)
        tryVerify(() => find(video, "support-video-failed").visible, 5000)
        verify(!find(video, "support-video-caption").visible)
        // A tap away from the retry does nothing now.
        mouseClick(video, 6, 6)
        wait(50)
        verify(find(video, "support-video-failed").visible, "only the retry plays again")
        world.refuseOpens(false)
        mouseClick(find(video, "support-video-retry"))
        tryVerify(() => world.opened.length === opened + 1, 5000)
        tryVerify(() => find(video, "support-video-play").visible)
    }
}
