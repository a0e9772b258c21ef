import QtQuick
import QtQuick.Controls
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Support
import Qirfa.SettingsScreens

// The release notes as the application shows them over the packaged sample catalogue: the
// settings' «ما الجديد» opens the archive of every release, «رجوع» closes it; the release view
// (0.9 of the height, dragged down to 0.5 it closes) with its version, its rows rising in and
// the glow drifting, the archive and back, «متابعة»; the empty archive; the three views, light
// and dark, saved for a look.
TestCase {
    id: test
    name: "WhatsNewSheet"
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
    WhatsNewGallery { id: gallery }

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
    function findAll(item, name, into) {
        if (!item)
            return into
        if (item.objectName === name && item.visible)
            into.push(item)
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i)
            findAll(kids[i], name, into)
        return into
    }
    function openSheet() {
        let sheet = null
        tryVerify(() => (sheet = findNamed(test.Window.window.contentItem, "whatsNewSheet")) !== null, 5000)
        tryVerify(() => KitWindow.topRoute().progress === 1, 3000)
        return sheet
    }
    function press(sheet, label) {
        const button = findNamed(sheet, "noticeButton:" + label)
        verify(button, label)
        mouseClick(button)
    }
    function closed() {
        tryVerify(() => KitWindow.routeCount() === 0, 3000)
        tryVerify(() => findNamed(test.Window.window.contentItem, "whatsNewSheet") === null, 3000)
    }

    function cleanup() {
        while (KitWindow.routeCount() > 0)
            KitWindow.topRoute().finish(undefined)
        closed()
    }

    function test_1_theSettingsRowOpensTheArchive() {
        verify(AppSupportActions.showWhatsNewArchive(home))
        const sheet = openSheet()
        verify(sheet.sheetState.archive)
        compare(findNamed(sheet, "whatsNewTitle").text, "التحديثات السابقة")
        // The sample catalogue: this build's release and two older ones, one with a label.
        compare(findAll(sheet, "whatsNewPill", []).map(p => p.text.replace(/[\u2066\u2069]/g, "")),
                ["0.1.0", "0.0.9 (عيّنة)", "0.0.5"])
        verify(findNamed(sheet, "noticeButton:عرض التحديثات السابقة") === null)
        press(sheet, "رجوع")
        closed()
    }

    function test_2_theReleaseViewAndItsButtons() {
        gallery.show(home, "whats_new")
        const sheet = openSheet()
        const route = KitWindow.topRoute()
        compare(route.sheet.initialSize, 0.9)
        compare(route.sheet.maxSize, 0.9)
        compare(route.sheet.minSize, 0.5)
        compare(route.sheet.snapSizes.length, 0)
        compare(findNamed(sheet, "whatsNewTitle").text, "ما الجديد")
        verify(findAll(sheet, "noticeItemTitle", []).length >= 3)
        // The rows stand in place once the entrance is over, and the glow keeps drifting.
        tryCompare(sheet, "entrance", 980, 3000)
        const paints = sheet.glow.paints
        tryVerify(() => sheet.glow.paints > paints + 2, 3000)
        press(sheet, "عرض التحديثات السابقة")
        tryVerify(() => sheet.sheetState.archive)
        compare(findNamed(sheet, "whatsNewTitle").text, "التحديثات السابقة")
        compare(findAll(sheet, "whatsNewPill", []).length, 2)
        press(sheet, "رجوع")
        tryVerify(() => !sheet.sheetState.archive)
        compare(findNamed(sheet, "whatsNewTitle").text, "ما الجديد")
        press(sheet, "متابعة")
        closed()
    }

    function test_3_theEmptyArchiveCloses() {
        gallery.show(home, "archive_empty")
        const sheet = openSheet()
        const texts = sheet.sheetState.rows.map(r => r.text)
        compare(texts, ["التحديثات السابقة", "لا تحديثات مسجّلة بعد."])
        press(sheet, "رجوع")
        closed()
    }

    function test_4_views_data() {
        let rows = []
        for (const dark of [false, true]) {
            for (const notice of ["whats_new", "archive", "archive_empty"])
                rows.push({ tag: notice + (dark ? "-dark" : "-light"), notice: notice, dark: dark })
        }
        return rows
    }
    function test_4_views(data) {
        world.useDark(data.dark)
        gallery.show(home, data.notice)
        const sheet = openSheet()
        tryCompare(sheet, "entrance", 980, 3000)
        wait(100)
        if (world.shotDir !== "")
            grabImage(test.Window.window.contentItem).save(world.shotDir + "/whats-new-" + data.tag + ".png")
        world.useDark(false)
    }
}
