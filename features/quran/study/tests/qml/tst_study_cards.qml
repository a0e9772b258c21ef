import QtQuick
import QtTest
import Qirfa.Quran.Reader
import Qirfa.Quran.Study

// The reader's test screen over the sample pages with the study services registered, the
// tray in its full mode: the tray knows where the ayah stands in the Hafs count, and a card
// opens the full-screen card reader through the recording navigation.
Item {
    id: root
    width: 900
    height: 1100

    Component {
        id: galleryComponent
        ReaderGalleryWindow { width: 900; height: 1100 }
    }

    TestCase {
        name: "StudyCards"
        when: windowShown

        function findByName(item, name) {
            if (!item)
                return null
            if (item.objectName === name)
                return item
            const kids = item.children
            for (let i = 0; i < kids.length; ++i) {
                const found = findByName(kids[i], name)
                if (found)
                    return found
            }
            return null
        }

        // The reader on the ayah with its tray open (on the first card unless a test asked).
        function openTrayOn(surah, ayah) {
            studyHooks.select(surah, ayah)
            const gallery = createTemporaryObject(galleryComponent, root)
            tryVerify(() => findByName(gallery.contentItem, "ayahTray") !== null, 20000)
            const tray = findByName(gallery.contentItem, "ayahTray")
            tryVerify(() => tray.selection.active && tray.selection.trayOpen, 20000)
            tryCompare(tray, "presence", 1, 5000)
            return { gallery: gallery, tray: tray }
        }
        function openTray(surah, ayah) {
            const shown = openTrayOn(surah, ayah)
            compare(shown.tray.selection.surah, surah)
            compare(shown.tray.selection.ayah, ayah)
            tryVerify(() => findByName(shown.gallery.contentItem, "trayActionsTools") !== null, 20000)
            return shown
        }

        // The reader's tray knows where its ayah stands in the Hafs count; the reader gives
        // its tray a word strip, under which the first card's row keeps only its chip.
        function test_hafsNumberLine_data() {
            return [
                { tag: "part of one", surah: 1, ayah: 6, line: "الآية ٦ · جزء من الآية ٧ في مصحف حفص" },
                { tag: "another number", surah: 1, ayah: 1, line: "الآية ١ · ٢ في مصحف حفص" },
                { tag: "the same number", surah: 112, ayah: 1, line: "" }
            ]
        }
        function test_hafsNumberLine(data) {
            if (!sampleAssets)
                skip("sample assets not built")
            const shown = openTray(data.surah, data.ayah)
            // In the digits of the numerals setting.
            const western = (text) => text.replace(/[٠-٩]/g, (d) => String(d.charCodeAt(0) - 0x660))
            compare(western(shown.tray.overlay.hafsLine), western(data.line))
            const line = findByName(shown.gallery.contentItem, "trayHafsLine")
            verify(line !== null)
            verify(!line.visible)
        }

        // Nothing without sections or without a tray; else a light tap and the reader pushed
        // with the title, the ayah, the icon, its text as the tray shows it, the subtitle and
        // the sections.
        function test_openCardReader() {
            if (!sampleAssets)
                skip("sample assets not built")
            const shown = openTray(2, 196)
            const overlay = shown.tray.overlay
            studyHooks.clearPushed()
            verify(!StudyCards.openCardReader(overlay, 5, [], "الترجمة"))
            verify(!StudyCards.openCardReader(null, 5, [{ body: "نص" }], "الترجمة"))
            compare(studyHooks.pushed().length, 0)
            compare(studyHooks.lightTaps(), 0)

            verify(StudyCards.openCardReader(overlay, 5, [{ body: "نص أول", heading: "عنوان", source: "مصدر" },
                                                          { body: "Text", direction: "ltr" }],
                                             "الترجمة", "ترجمة عيّنة"))
            compare(studyHooks.lightTaps(), 1)
            const pushed = studyHooks.pushed()
            compare(pushed.length, 1)
            compare(pushed[0].file, "StudyStandInScreen.qml")
            const p = pushed[0].properties
            compare(p.screenName, "AyahCardReaderScreen")
            compare(p.title, "الترجمة")
            compare(p.surah, 2)
            compare(p.ayah, 196)
            compare(p.icon, 5)
            compare(p.ayahText, overlay.ayahText)
            verify(p.ayahText.length > 0)
            compare(p.subtitle, "ترجمة عيّنة")
            compare(p.sections.length, 2)
            compare(p.sections[0].body, "نص أول")
            compare(p.sections[0].heading, "عنوان")
            compare(p.sections[0].source, "مصدر")
            compare(p.sections[0].direction, "rtl")
            compare(p.sections[1].body, "Text")
            compare(p.sections[1].heading, undefined)
            compare(p.sections[1].direction, "ltr")

            // A tray that has closed opens nothing.
            overlay.dispose()
            studyHooks.clearPushed()
            verify(!StudyCards.openCardReader(overlay, 5, [{ body: "نص" }], "الترجمة"))
            compare(studyHooks.pushed().length, 0)
        }

        // The translation card in the full tray: the sample English text left to right with
        // its source, the ayah's line above it; the chooser opens the translation packs, the
        // text the card reader with one left-to-right section.
        function test_translationCard() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyHooks.openOnCard("translation")
            const shown = openTrayOn(2, 255)
            studyHooks.openOnCard("")
            tryVerify(() => findByName(shown.gallery.contentItem, "studyTranslationCard") !== null, 10000)
            const card = findByName(shown.gallery.contentItem, "studyTranslationCard")
            tryVerify(() => card.hasText, 10000)
            const text = findByName(card, "studyTranslationText")
            compare(text.horizontalAlignment, TextEdit.AlignLeft)
            compare(text.text, card.text)
            const source = findByName(card, "studyTranslationSource")
            verify(source.visible)
            verify(source.text.indexOf("المصدر: ") === 1)
            wait(400)
            grabImage(shown.gallery.contentItem).save(testOutputDir + "/study_card_translation.png")

            studyHooks.clearPushed()
            const chooser = findByName(card, "studyTranslationChooser")
            verify(chooser !== null)
            chooser.onTap()
            let pushed = studyHooks.pushed()
            compare(pushed.length, 1)
            compare(pushed[0].file, "LibraryPacksScreen.qml")
            compare(pushed[0].properties.kind, "translation")

            studyHooks.clearPushed()
            card.openReader()
            pushed = studyHooks.pushed()
            compare(pushed.length, 1)
            const p = pushed[0].properties
            compare(p.screenName, "AyahCardReaderScreen")
            compare(p.title, "الترجمة")
            compare(p.sections.length, 1)
            compare(p.sections[0].body, card.text)
            compare(p.sections[0].direction, "ltr")
            compare(p.subtitle, card.info.subtitle)
            verify(p.subtitle.length > 0)
        }
    }
}
