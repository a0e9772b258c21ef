import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.AppSupport
import Qirfa.Support
import Qirfa.SettingsScreens
import Qirfa.QuranShell

// The chat as the application opens it: pushed over the shell by the settings' action (the
// entry of the settings row, the reader menu, the about and help screens), one at a time; a
// line sent with a light tap and the sample staff's answer; the metadata listed key by key
// without the token or the installation id; back, and the badge's count at nought. Then the
// six seeded states of the test screen, light and dark, each saved for a look.
TestCase {
    id: test
    name: "SupportChatPage"
    visible: true
    when: windowShown
    width: 420
    height: 760

    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Rectangle { objectName: "shell-stand"; color: AppColors.background }
    }
    Connections {
        target: ShellNavigation
        function onScreenRequested(screen, properties) { stack.push(screen, properties, StackView.Immediate) }
    }

    function findNamed(item, name) {
        if (!item)
            return null
        if (item.objectName === name)
            return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findNamed(kids[i], name)
            if (found)
                return found
        }
        if (item.contentItem && item.contentItem !== item) {
            const found = findNamed(item.contentItem, name)
            if (found)
                return found
        }
        return null
    }
    function findAll(item, name, into) {
        if (!item)
            return into
        if (item.objectName === name)
            into.push(item)
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i)
            findAll(kids[i], name, into)
        if (item.contentItem && item.contentItem !== item)
            findAll(item.contentItem, name, into)
        return into
    }
    function openChat() {
        AppSupportActions.openSupport(stack)
        tryCompare(stack, "depth", 2)
        const page = stack.currentItem
        compare(page.objectName, "support-chat-page")
        return page
    }
    // The back button, clicked again while the page stays: a sheet just gone may still take a
    // click on a loaded machine as it fades out.
    function leave(page) {
        const back = findNamed(page, "support-back")
        for (let tries = 0; tries < 5 && stack.depth > 1; ++tries) {
            mouseClick(back)
            for (let look = 0; look < 20 && stack.depth > 1; ++look)
                wait(100)
        }
        tryCompare(stack, "depth", 1)
        tryVerify(() => !world.showing())
    }

    function test_1_theSettingsActionOpensOneChat() {
        const page = openChat()
        compare(findNamed(page, "support-title").text, "تواصل معنا")
        tryVerify(() => findNamed(page, "support-intro").visible)
        compare(findNamed(page, "support-intro-title").text, "اكتب لنا")
        verify(world.showing())
        // A second open while it is shown does nothing.
        AppSupportActions.openSupport(stack)
        wait(100)
        compare(stack.depth, 2)
        leave(page)
        // Once it has gone, the next open pushes again.
        leave(openChat())
    }

    function test_2_aLineSentAndTheStaffAnswer() {
        const page = openChat()
        const taps = world.lightTaps
        page.composer.text = "السلام عليكم"
        // Send is prominent: the accent fills the kit button's circle, the arrow in white.
        const kit = findNamed(findNamed(page, "support-send"), "support-chrome-button")
        compare(String(kit.background.color), String(AppColors.accent))
        compare(String(kit.color), "#ffffff")
        mouseClick(findNamed(page, "support-send"))
        compare(world.lightTaps, taps + 1)
        tryCompare(page.composer, "text", "")
        tryVerify(() => page.controller.pending.length === 0 && page.controller.messages.length >= 1, 10000)
        world.answer()
        world.refresh()
        tryVerify(() => page.controller.messages.length >= 2 && page.controller.messages[page.controller.messages.length - 1].fromStaff, 10000)
        // The list makes the answer's bubble a frame or more after the message arrives.
        let staff = undefined
        tryVerify(() => {
            staff = findAll(page.list.contentItem, "support-bubble", []).filter(b => b.index === 0)[0]
            return staff !== undefined && staff.fromStaff
        }, 10000)
        compare(findNamed(staff, "support-staff-label").text, "المطوّر")
        compare(findNamed(staff, "support-bubble-text").text, "خادم العينة: وصلت رسالتك، وهذا ردّ تجريبي.")
        // The chat is watched: the answer is read at once, and the badge stays at nought.
        tryCompare(AppSupportStatus, "unread", 0)
        leave(page)
        compare(AppSupportStatus.unread, 0)
    }

    function test_3_theMetadataKeyByKeyWithoutSecrets() {
        const page = openChat()
        mouseClick(findNamed(page, "support-info"))
        tryVerify(() => KitWindow.topRoute() !== null, 3000)
        tryVerify(() => findAll(KitWindow.topRoute(), "support-metadata-line", []).length > 5, 3000)
        const lines = findAll(KitWindow.topRoute(), "support-metadata-line", []).map(l => l.text)
        const keys = lines.map(l => l.substring(0, l.indexOf(": ")))
        compare(keys[0], "platform")
        compare(keys[keys.length - 1], "signedIn")
        verify(keys.indexOf("appVersion") > keys.indexOf("timezone"))
        compare(lines[keys.indexOf("appVersion")], "appVersion: 1.2.3")
        const secrets = world.secrets()
        verify(secrets.length >= 1, "a thread and an installation id exist by now")
        for (const line of lines) {
            for (const secret of secrets)
                verify(line.indexOf(secret) < 0, line)
        }
        KitWindow.topRoute().dismiss()
        tryVerify(() => KitWindow.topRoute() === null, 3000)
        // The sheet's barrier lets go of the pointer once its exit has run.
        wait(600)
        leave(page)
    }

    Component {
        id: askingSheet
        Item {
            id: asking
            objectName: "asking-sheet"
            implicitHeight: 200
            function ask() {
                Kit.close(asking, null)
                AppSupportActions.openSupport(asking)
            }
        }
    }

    function test_5_aSheetThatAsksClosesAndTheChatOpens() {
        let result = "pending"
        Kit.showAdaptiveSheet(test, 0.4, { builder: askingSheet }).then(v => { result = v })
        tryVerify(() => KitWindow.topRoute() !== null)
        const route = KitWindow.topRoute()
        tryCompare(route, "progress", 1)
        const content = findNamed(route, "asking-sheet")
        verify(content)
        content.ask()
        tryCompare(stack, "depth", 2)
        tryVerify(() => result !== "pending", 3000)
        tryVerify(() => KitWindow.topRoute() === null, 3000)
        leave(stack.currentItem)
    }

    Component {
        id: galleryComponent
        Item {
            id: galleryRoot
            property string seed: ""
            property alias gallery: gallery
            property alias stackView: galleryStack
            width: 420
            height: 760
            SupportGallery { id: gallery; seed: galleryRoot.seed; Component.onCompleted: start() }
            StackView { id: galleryStack; anchors.fill: parent }
            Component { id: galleryPage; SupportChatPage { controller: gallery.controller } }
            Connections {
                target: gallery
                function onReadyChanged() {
                    const page = galleryStack.push(galleryPage, {}, StackView.Immediate)
                    if (gallery.composerFiles.length > 0)
                        page.composer.drafts.attachFiles(gallery.composerFiles)
                    if (gallery.composerRecording)
                        page.composer.drafts.startRecording()
                }
            }
        }
    }

    function test_4_galleryStates_data() {
        let rows = []
        for (const dark of [false, true]) {
            for (const seed of ["intro", "conversation", "offline", "blocked", "failed", "uploading", "drafts", "recording", "video"])
                rows.push({ tag: seed + (dark ? "-dark" : "-light"), seed: seed, dark: dark })
        }
        return rows
    }
    function test_4_galleryStates(data) {
        world.useDark(data.dark)
        const root = createTemporaryObject(galleryComponent, test, { seed: data.seed })
        verify(root)
        tryVerify(() => root.gallery.ready, 20000)
        const page = root.stackView.currentItem
        verify(page)
        const c = page.controller
        if (data.seed === "intro") {
            verify(findNamed(page, "support-intro").visible)
        } else if (data.seed === "offline") {
            tryVerify(() => findNamed(page, "support-offline-banner").visible, 5000)
        } else if (data.seed === "blocked") {
            tryVerify(() => findNamed(page, "support-blocked").visible, 5000)
        } else if (data.seed === "failed") {
            tryVerify(() => c.pending.length === 1 && c.pending[0].state === "failed", 5000)
        } else if (data.seed === "uploading") {
            tryVerify(() => c.pending.length === 2 && c.progress[c.pending[0].clientId] > 0, 5000)
        } else if (data.seed === "drafts") {
            tryVerify(() => page.composer.drafts.drafts.length === 3, 5000)
            compare(page.composer.drafts.drafts.map(d => d.kind), ["image", "file", "audio"])
        } else if (data.seed === "video") {
            tryVerify(() => c.messages.length >= 6, 8000)
            tryVerify(() => findNamed(page, "support-video-bubble") !== null, 5000)
        } else if (data.seed === "recording") {
            tryVerify(() => page.composer.drafts.recording, 5000)
            verify(findNamed(page, "support-recording-row").visible)
        } else {
            tryVerify(() => c.messages.length === 5, 5000)
        }
        wait(300)
        if (world.shotDir !== "")
            grabImage(root).save(world.shotDir + "/support-" + data.tag + ".png")
        world.useDark(false)
    }

    function test_6_theAttachSheetOfTheKitPicksFiles() {
        const page = openChat()
        let asked = null
        page.composer.pickFiles = function (media, done) {
            asked = media
            done([world.samplePicture()])
        }
        mouseClick(findNamed(page, "support-attach"))
        tryVerify(() => KitWindow.topRoute() !== null, 3000)
        const route = KitWindow.topRoute()
        tryCompare(route, "progress", 1)
        const media = findNamed(route, "support-attach-media")
        verify(media)
        verify(findNamed(route, "support-attach-files"))
        mouseClick(media)
        tryVerify(() => KitWindow.topRoute() === null, 3000)
        compare(asked, true)
        tryVerify(() => page.composer.drafts.drafts.length === 1)
        compare(page.composer.drafts.drafts[0].kind, "image")
        wait(600)
        leave(page)
    }
}
