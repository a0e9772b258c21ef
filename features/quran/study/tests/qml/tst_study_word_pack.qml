import QtQuick
import QtTest
import Qirfa.Registry
import Qirfa.Quran.Reader

// The reader's test screen over the sample assets: a selected word's study card offers the
// word-info pack; with the content host unreachable its download fails and the row says so;
// with the sample server's content folder served, the same "تنزيل" installs the sample pack and
// the card shows its meaning, i'rab and sarf, each a labelled sample.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "StudyWordPack"
        when: windowShown

        function findByName(item, name, shownOnly) {
            if (!item)
                return null
            if (item.objectName === name && (!shownOnly || item.visible))
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name, shownOnly)
                if (found)
                    return found
            }
            return null
        }
        function sectionOf(card, kind) {
            const sections = card.study.sections
            for (let i = 0; i < sections.length; ++i) {
                if (sections[i].kind === kind)
                    return sections[i]
            }
            return null
        }

        function test_theWordInfoPackFromTheContentService() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyHooks.openOnCard("")
            studyHooks.servePacks(false)
            studyHooks.selectText("2:30@3-3")
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            tryVerify(() => tray.selection.active && tray.selection.trayOpen, 20000)
            tryVerify(() => tray.selection.selectedWords.length === 1, 20000)
            tray.overlay.openTool(22) // دراسة الكلمة
            tryVerify(() => findByName(gallery.contentItem, "leafWordCard", true) !== null, 10000)
            const card = findByName(gallery.contentItem, "leafWordCard", true)
            tryVerify(() => !card.study.loading && sectionOf(card, "pack") !== null, 20000)
            const row = () => sectionOf(card, "pack") ? sectionOf(card, "pack").blocks[0] : null

            // Unreachable: the download fails and the row says so; its chip stays for a retry.
            card.study.act(row().action)
            tryVerify(() => studyHooks.packState().failed, 20000)
            tryVerify(() => row() && row().text.indexOf("تعذّر التنزيل") === 0, 5000)
            verify(row().progress < 0)

            studyHooks.servePacks(true)
            card.study.act(row().action)
            tryVerify(() => studyHooks.packState().installed, 60000)
            for (const kind of ["meaning", "irab", "sarf"])
                tryVerify(() => sectionOf(card, kind) !== null, 20000, kind)
            verify(sectionOf(card, "pack") === null)
            for (const kind of ["irab", "sarf"])
                verify(sectionOf(card, kind).blocks.some(b => b.text && b.text.indexOf("عيّنة: ") === 0), kind)
            verify(sectionOf(card, "meaning").blocks.some(b => b.text && b.text.indexOf("عيّنة: ترجمة الآية كاملة: ") === 0))
            wait(400)
            grabImage(gallery.contentItem).save(testOutputDir + "/study_word_pack_installed.png")
            // The reader is left away from every page the other tests select.
            Services.find("QuranController").navigateToPage(600)
        }
    }
}
