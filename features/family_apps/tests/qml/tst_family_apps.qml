import QtQuick
import Qirfa.Testing
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.FamilyApps

// The family apps over the fixture catalogue: the section's rows and badges, the new tag that
// goes once a page is opened, this system's page, a windows-linked page, a beta page, a page
// without a share address, refused links and their toast, the screenshot strip filled from the
// loopback server and the viewer paging through it; screenshots in light and dark.
TestCase {
    id: test
    name: "FamilyApps"
    when: windowShown
    visible: true
    width: 900
    height: 1100

    // Right to left, as in the Arabic settings.
    Component { id: sectionComponent; Rectangle { width: 600; height: 520; color: AppColors.background
        LayoutMirroring.enabled: true; LayoutMirroring.childrenInherit: true
        property alias section: inner
        FamilyAppsSection { id: inner; x: 24; y: 24; width: 552 } } }
    Component { id: screenComponent; FamilyAppScreen { width: test.width; height: test.height } }

    function find(item, name) {
        if (!item)
            return null
        if (item.objectName === name && item.visible)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found)
                return found
        }
        return null
    }
    function findAll(item, prefix, out) {
        if (!item)
            return out
        if (item.objectName.startsWith(prefix) && item.visible)
            out.push(item)
        for (let i = 0; i < item.children.length; ++i)
            findAll(item.children[i], prefix, out)
        return out
    }
    function pills(screen) {
        return findAll(screen, "family-pill-", []).map(p => p.objectName.substring("family-pill-".length))
    }
    function openScreen(appId) {
        const screen = createTemporaryObject(screenComponent, test, { appId: appId })
        verify(screen.page.known)
        TestFrames.render(screen)
        return screen
    }

    function test_1_sectionListsRowsAndTheTagGoesOnceOpened() {
        const host = createTemporaryObject(sectionComponent, test)
        TestFrames.render(host)
        const rows = findAll(host, "family-row-", []).filter(r => r.objectName.indexOf("badge") < 0)
        compare(rows.map(r => r.objectName), ["family-row-adhkar", "family-row-sadafiyyah", "family-row-tilawa", "family-row-hisn"])
        compare(find(find(host, "family-row-sadafiyyah"), "family-row-badge").text, "هذا التطبيق")
        compare(find(find(host, "family-row-tilawa"), "family-row-badge").text, "تجريبي")
        compare(find(find(host, "family-row-adhkar"), "family-row-badge"), null)
        // Rows at least 66 high, the dividers from the second row on.
        verify(rows[0].height >= 66)
        verify(!rows[0].dividerAbove && rows[1].dividerAbove)
        tryVerify(() => find(host, "family-apps-new") !== null)
        if (family.shotDir.length > 0)
            grabImage(host).save(family.shotDir + "/family-section-new.png")

        mouseClick(rows[0])
        compare(family.pushes, 1)
        compare(family.lastPushedAppId, "adhkar")
        verify(family.pushedScreenReady)
        tryVerify(() => find(host, "family-apps-new") === null)
    }

    function test_thisSystemPage() {
        const screen = openScreen("sadafiyyah")
        compare(find(screen, "family-header-badge").text, "هذا التطبيق")
        compare(pills(screen), [])
        compare(find(screen, "family-other-links"), null)
        verify(screen.LayoutMirroring.enabled)
        const archive = find(screen, "family-archive")
        verify(archive !== null)
        mouseClick(archive)
        // This system's what's-new opens the archive of release notes over the page.
        let sheet = null
        tryVerify(() => (sheet = find(test.Window.window.contentItem, "whatsNewSheet")) !== null)
        verify(sheet.sheetState.archive)
        KitWindow.topRoute().dismiss()
        tryVerify(() => KitWindow.routeCount() === 0)
        compare(find(screen, "family-version"), null)
    }

    function test_windowsRowPage() {
        family.clearOpened()
        const screen = openScreen("adhkar")
        compare(find(screen, "family-header-badge"), null)
        const primary = find(screen, "family-pill-windows")
        verify(primary !== null && primary.primary)
        compare(primary.Accessible.name, "Windows")
        compare(find(screen, "family-other-links-label").text, "منصّات أخرى")
        compare(pills(screen), ["windows", "appStore", "googlePlay", "macAppStore"])
        // The other stores open their web addresses only; the primary its own URL.
        mouseClick(find(screen, "family-pill-googlePlay"))
        mouseClick(find(screen, "family-pill-appStore"))
        mouseClick(primary)
        compare(family.openedUrls, ["https://play.google.com/store/apps/details?id=com.quillmerra.sadafiyyahadhkar",
                                    "https://apps.apple.com/app/id6400000001",
                                    "https://sadafiyyah.app/download/sadafiyyah-adhkar-setup.exe"])
        compare(find(screen, "family-version").text, "الإصدار 2.4.1")
        verify(find(screen, "family-website") !== null)
        const share = find(screen, "family-share")
        verify(share !== null)
        const shares = FamilyAppActions.shareRequests
        mouseClick(share)
        compare(FamilyAppActions.shareRequests, shares + 1)
        compare(FamilyAppActions.lastShareText, "أذكار الصدفية: أذكار اليوم والليلة بمواقيتها.\nhttps://sadafiyyah.app/adhkar")
    }

    function test_betaPage() {
        const screen = openScreen("tilawa")
        compare(find(screen, "family-header-badge").text, "تجريبي")
        verify(find(screen, "family-beta-note") !== null)
        compare(pills(screen), [])
        compare(find(screen, "family-share"), null)
        compare(find(screen, "family-website"), null)
    }

    function test_pageWithoutShareOrOwnStore() {
        const screen = openScreen("hisn")
        compare(find(screen, "family-share"), null)
        compare(find(screen, "family-other-links-label").text, "احصل عليه من")
        compare(pills(screen), ["appStore", "googlePlay"])
        // No screenshots: the strip keeps its height and nothing is asked.
        const strip = find(screen, "family-shots")
        compare(strip.count, 0)
        verify(strip.height > 300)
        compare(family.requests("/apps/sadafiyyah-hisn/1.webp"), 0)
    }

    function test_refusedLinksShowTheToast() {
        const screen = openScreen("adhkar")
        verify(!screen.page.openUrl("javascript:alert(1)"))
        verify(!screen.page.openUrl("file:///etc/passwd"))
        screen.openLink("javascript:alert(1)")
        tryVerify(() => AppToast.current !== null && AppToast.current.message === "تعذّر فتح الرابط")
        family.refuseLinks = true
        mouseClick(find(screen, "family-pill-googlePlay"))
        tryVerify(() => AppToast.current !== null && AppToast.current.message === "تعذّر فتح الرابط")
        family.refuseLinks = false
    }

    function test_shotsFillAndTheViewerPages() {
        const screen = openScreen("adhkar")
        const strip = find(screen, "family-shots")
        compare(strip.count, 3)
        compare(strip.height, FamilyGeometry.shotHeight(screen.width))
        strip.forceLayout()
        const first = findAll(strip, "family-shot-", []).find(s => s.objectName === "family-shot-1")
        tryVerify(() => first.shown, 10000)
        mouseClick(first)
        tryVerify(() => screen.viewer !== null && screen.viewer.opened)
        compare(screen.viewer.currentIndex, 1)
        const viewerShot = find(screen.viewer.contentItem, "family-viewer-shot-1")
        tryVerify(() => viewerShot.shown, 10000)
        // The thumbnail and the viewer page share one request.
        compare(family.requests("/apps/sadafiyyah-adhkar/2.webp"), 1)
        screen.viewer.pager.currentIndex = 2
        tryCompare(screen.viewer, "currentIndex", 2)
        screen.viewer.close()
        tryVerify(() => screen.viewer === null)
    }

    // Right to left like the strip and the dots: the next shot comes from the left, by a drag
    // to the right or the left arrow key; Escape closes the viewer.
    function test_viewerPagesRightToLeftAndClosesOnEscape() {
        const screen = openScreen("adhkar")
        screen.openViewer(0)
        tryVerify(() => screen.viewer !== null && screen.viewer.opened)
        const pager = screen.viewer.pager
        compare(pager.effectiveLayoutDirection, Qt.RightToLeft)
        tryVerify(() => pager.itemAtIndex(1) !== null)
        verify(pager.itemAtIndex(1).x < pager.itemAtIndex(0).x, "the second shot lies to the left")
        mouseDrag(pager, pager.width * 0.2, pager.height / 2, pager.width * 0.6, 0)
        tryCompare(screen.viewer, "currentIndex", 1)
        keyClick(Qt.Key_Left)
        tryCompare(screen.viewer, "currentIndex", 2)
        keyClick(Qt.Key_Right)
        tryCompare(screen.viewer, "currentIndex", 1)
        keyClick(Qt.Key_Escape)
        tryVerify(() => screen.viewer === null)
    }

    function test_undecodableShotIsFetchedAgain() {
        let screen = openScreen("tilawa")
        const shot = () => findAll(find(screen, "family-shots"), "family-shot-", []).find(s => s.objectName === "family-shot-0")
        tryVerify(() => shot().missing, 10000)
        verify(!shot().shown)
        const fetched = family.requests("/apps/sadafiyyah-tilawa/1.webp")
        verify(fetched >= 1)
        screen.destroy()
        screen = openScreen("tilawa")
        tryVerify(() => family.requests("/apps/sadafiyyah-tilawa/1.webp") === fetched + 1, 10000)
        tryVerify(() => shot().missing, 10000)
        screen.destroy()
    }

    function test_2_screenshots_data() {
        return [{ tag: "light", dark: false }, { tag: "dark", dark: true }]
    }
    function test_2_screenshots(data) {
        family.useDark(data.dark)
        const host = createTemporaryObject(sectionComponent, test)
        wait(300) // the icons are decoded off the interface thread
        TestFrames.render(host)
        if (family.shotDir.length > 0)
            grabImage(host).save(family.shotDir + "/family-section-" + data.tag + ".png")
        for (const id of ["adhkar", "sadafiyyah", "tilawa"]) {
            const screen = openScreen(id)
            if (id === "adhkar") {
                const strip = find(screen, "family-shots")
                tryVerify(() => findAll(strip, "family-shot-", []).filter(s => s.shown).length >= 3, 10000)
            }
            wait(250)
            TestFrames.render(screen)
            if (family.shotDir.length > 0) {
                grabImage(screen).save(family.shotDir + "/family-page-" + id + "-" + data.tag + ".png")
                screen.flickable.contentY = screen.flickable.contentHeight - screen.flickable.height
                wait(50)
                TestFrames.render(screen)
                grabImage(screen).save(family.shotDir + "/family-page-" + id + "-end-" + data.tag + ".png")
                screen.flickable.contentY = 0
            }
            if (id === "adhkar") {
                screen.openViewer(0)
                tryVerify(() => screen.viewer !== null && screen.viewer.opened)
                tryVerify(() => find(screen.viewer.contentItem, "family-viewer-shot-0").shown, 10000)
                wait(300)
                TestFrames.render(screen)
                if (family.shotDir.length > 0)
                    grabImage(screen.viewer.contentItem).save(family.shotDir + "/family-viewer-" + data.tag + ".png")
                screen.viewer.close()
                tryVerify(() => screen.viewer === null)
            }
            screen.destroy()
        }
        family.useDark(false)
    }
}
