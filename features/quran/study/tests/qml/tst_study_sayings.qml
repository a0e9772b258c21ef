import QtQuick
import QtTest
import Qirfa.Kit
import Qirfa.Registry
import Qirfa.Quran.Reader
import Qirfa.Quran.Study

// The reader's test screen over the sample assets: the tray of 12:4 opened on
// «التفسير بالمأثور». With the content host unreachable the download panel shows no size and,
// after «تنزيل», its failure text; with the sample server's content folder served it shows the
// catalogue's size, «تنزيل» installs the sample pack and the card lists the ayah's sections
// (three, the first coming back), their numbered notes and the count; removing the pack after
// its question brings the panel back.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "StudySayings"
        when: windowShown

        function findShown(item, name) {
            if (!item || !item.visible)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findShown(kids[i], name)
                if (found)
                    return found
            }
            return null
        }
        function findAll(item, name, out) {
            if (!item || !item.visible)
                return out
            if (item.objectName === name)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                findAll(item.children[i], name, out)
            return out
        }
        function openCard() {
            studyHooks.openOnCard("sayings")
            studyHooks.select(12, 4)
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findShown(gallery.contentItem, "studySayingsCard") !== null, 20000)
            return { gallery: gallery, card: findShown(gallery.contentItem, "studySayingsCard") }
        }
        // Whatever a failure left: no card asked for, the reader away from the tests' pages.
        function cleanup() {
            studyHooks.openOnCard("")
            Services.find("QuranController").clearHighlight()
            Services.find("QuranController").navigateToPage(600)
        }
        function closeCard(t) {
            studyHooks.openOnCard("")
            Services.find("QuranController").clearHighlight()
            Services.find("QuranController").navigateToPage(600)
            t.gallery.destroy()
            wait(200)
        }

        function test_theSayingsPackFromTheContentService() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyHooks.servePacks(false)
            let t = openCard()
            tryVerify(() => !t.card.loading && findShown(t.card, "sayingsDownloadPanel") !== null, 20000)
            verify(findShown(t.card, "studySayingsCount") === null)
            wait(500)
            compare(findShown(t.card, "sayingsSizeLine").text, "يُنزَّل مرة ويُقرأ دون اتصال")
            mouseClick(findShown(t.card, "sayingsDownloadButton"))
            tryVerify(() => findShown(t.card, "sayingsFailure") !== null, 20000)
            verify(findShown(t.card, "sayingsDownloadButton") !== null)
            wait(300)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_sayings_failed.png")
            closeCard(t)

            studyHooks.servePacks(true)
            t = openCard()
            tryVerify(() => { const line = findShown(t.card, "sayingsSizeLine"); return !!line && line.text.indexOf(" م.ب") > 0 }, 20000)
            wait(300)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_sayings_panel.png")
            mouseClick(findShown(t.card, "sayingsDownloadButton"))
            // The pack's install reloads the open tray's sayings.
            tryVerify(() => findShown(t.card, "sayingsList") !== null, 60000)
            const list = findShown(t.card, "sayingsList")
            compare(list.sections.length, 3)
            verify(t.card.countText.indexOf("روايات") > 0, t.card.countText)
            tryVerify(() => { const count = findShown(t.card, "studySayingsCount"); return !!count && count.text === t.card.countText }, 5000)
            const sayings = findAll(list, "sayingText", [])
            compare(sayings.length, 4)
            verify(sayings[0].text.indexOf("عيّنة: ليست رواية، ") === 0, sayings[0].text)
            verify(sayings[0].text.indexOf("[^") < 0)
            const notes = findAll(list, "sayingNote", []).map(n => n.text)
            verify(notes.some(n => n.indexOf("تعليق: عيّنة: الآية في الصفحة") > 0), notes.join("\n"))
            wait(400)
            grabImage(t.gallery.contentItem).save(testOutputDir + "/study_sayings_list.png")

            // The removal closes the list: the card scrolled to its end first.
            const body = list.parent.parent.parent
            body.contentY = Math.max(0, body.contentHeight - body.height)
            wait(200)
            verify(findShown(list, "sayingsSource").text.indexOf("عيّنة") > 0, "the sample pack says it is one")
            mouseClick(findShown(list, "sayingsRemove"))
            let alert = null
            tryVerify(() => (alert = KitWindow.topRoute()) !== null, 5000)
            compare(alert.title, "حذف التفسير بالمأثور؟")
            tryCompare(alert, "progress", 1)
            mouseClick(findChild(alert.contentItem, "alertAction1"))
            tryVerify(() => findShown(t.card, "sayingsDownloadPanel") !== null, 20000)
            verify(!StudySayings.installed)
            closeCard(t)
        }
    }
}
