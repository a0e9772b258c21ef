import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Study

// The study notes list over the sample pictures of a loopback content service: the kicker,
// title, chips with the tray's ayah filled and inert, a chip opening its first ayah in the
// edition's numbering, the rich text, a picture's spinner then the picture (two cards of one
// picture asking once), a link row and none for a link of another scheme, the source and the
// footer; offline, the picture's message; one place shows no chips, no media takes no room.
// Pictures beside the test binary, light and dark.
Item {
    id: root
    width: 700
    height: 900

    property var opened: []

    Component {
        id: listComponent
        Rectangle {
            property alias list: list
            width: root.width
            height: root.height
            color: AppColors.card
            Flickable {
                anchors.fill: parent
                contentHeight: list.implicitHeight
                StudyNotesList {
                    id: list
                    width: parent.width
                    accent: AppColors.accent
                    textColor: AppColors.textPrimary
                    mutedColor: AppColors.textSecondary
                    surah: 2
                    hereAyahs: [8]
                    surahName: s => s === 2 ? "البقرة" : "آل عمران"
                    onOpenAyah: (s, a) => root.opened.push(s + ":" + a)
                    footer: "عيّنة: المصدر العام للملاحظات"
                }
            }
        }
    }

    Component {
        id: extrasComponent
        Rectangle {
            property alias extras: extras
            width: root.width
            height: extras.height + 20
            color: AppColors.card
            MukhtasarExtras {
                id: extras
                x: 14
                width: parent.width - 28
                sourceLine: "عيّنة: مصدر المختصر"
            }
        }
    }

    TestCase {
        name: "StudyNotes"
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
        function findAll(item, name, out) {
            if (!item)
                return out
            if (item.objectName === name)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                findAll(item.children[i], name, out)
            return out
        }

        function init() { root.opened = [] }
        function cleanup() { studyTest.dark(false) }

        function items(picture) {
            return [
                {
                    heading: "عيّنة: تنبيه", title: "عيّنة: عنوان الملاحظة",
                    text: "عيّنة: نص يقتبس {ومن الناس من يقول} ثم يمضي.",
                    source: "عيّنة: مصدر الملاحظة",
                    media: [
                        { type: "image", file: picture },
                        { type: "website", url: "https://example.org/note", openUrl: "https://example.org/note" },
                        { type: "website", url: "javascript:alert(1)", openUrl: null }
                    ],
                    places: [{ surah: 2, from: 8, to: 9 }, { surah: 3, from: 2, to: 2 }]
                },
                { heading: null, title: null, text: "عيّنة: ملاحظة ثانية بالصورة نفسها.", source: null,
                  media: [{ type: "image", file: picture }], places: [{ surah: 2, from: 8, to: 8 }] },
                { heading: null, title: "عيّنة: بلا وسائط", text: "", source: null, media: [], places: [] }
            ]
        }

        function test_notesWithTheirPicturesAndChips() {
            if (!sampleAssets)
                skip("sample assets not built")
            const picture = studyTest.samplePictures(1)[0]
            verify(picture !== undefined)
            for (const dark of [false, true]) {
                studyTest.dark(dark)
                studyTest.notePictures("served")
                const view = createTemporaryObject(listComponent, root)
                view.list.items = items(picture)
                const first = findByName(view, "studyNote-0")
                compare(findByName(first, "studyNoteKicker").text, "عيّنة: تنبيه")
                compare(findByName(first, "studyNoteTitle").text, "عيّنة: عنوان الملاحظة")
                const here = findByName(first, "studyNoteHere")
                const other = findByName(first, "studyNotePlace")
                verify(here !== null && other !== null)
                // Hafs 2:8–9 are the edition's 2:7–8.
                compare(here.label, "البقرة 7-8")
                // Both cards wait on one request.
                tryVerify(() => findAll(view, "noteImageSpinner", []).filter(s => s.visible).length === 2, 2000)
                tryVerify(() => findAll(view, "notePicture", []).every(p => p.shown), 20000)
                compare(studyTest.pictureRequests(picture), 1)
                // One link row: the other scheme has none.
                const links = findAll(first, "noteLink", [])
                compare(links.length, 1)
                compare(links[0].label, "المصدر على الشبكة")
                compare(findByName(first, "studyNoteSource").text, "المصدر: عيّنة: مصدر الملاحظة")
                verify(findByName(first, "studyNoteText").text.indexOf("\uFD3F") >= 0)
                // One place: no chips; no media: no room.
                const second = findByName(view, "studyNote-1")
                compare(findByName(second, "studyNotePlaces").visible, false)
                compare(findByName(findByName(view, "studyNote-2"), "studyNoteMedia").height, 0)
                compare(findByName(view, "studyNotesFooter").text, "عيّنة: المصدر العام للملاحظات")
                wait(200)
                grabImage(view).save(testOutputDir + "/study_notes_" + (dark ? "dark" : "light") + ".png")
                if (!dark) {
                    // The chip that is here does nothing; the other opens its first ayah.
                    mouseClick(here)
                    compare(root.opened, [])
                    mouseClick(other)
                    compare(root.opened, ["3:" + StudyNoteViews.placeAyah({ surah: 3, from: 2, to: 2 })])
                }
                view.destroy()
            }
        }

        // The short tafsir's extras: a passage alone has no heading; nothing shows nothing.
        function test_shortTafsirExtras() {
            const view = createTemporaryObject(extrasComponent, root)
            const extras = view.extras
            compare(extras.height, 0)
            compare(extras.visible, false)
            extras.passage = { fromAyah: 5, toAyah: 9, texts: [] }
            verify(extras.visible)
            compare(findByName(extras, "mukhtasarPassage").text, "المقطع الموضوعي: الآيات 5‥9")
            compare(findByName(extras, "mukhtasarSource").text, "عيّنة: مصدر المختصر")
            verify(!findByName(extras, "mukhtasarAimsHeading").visible)
            verify(!findByName(extras, "mukhtasarBenefitsHeading").visible)
            extras.aims = "عيّنة: مقاصد السورة"
            extras.benefits = [{ fromAyah: 1, toAyah: 2, texts: ["عيّنة: فائدة أولى", "عيّنة: فائدة ثانية"] },
                               { fromAyah: 3, toAyah: 3, texts: ["عيّنة: فائدة ثالثة"] }]
            compare(findAll(extras, "mukhtasarBenefit", []).map(b => b.text),
                    ["• عيّنة: فائدة أولى", "• عيّنة: فائدة ثانية", "• عيّنة: فائدة ثالثة"])
            wait(100)
            grabImage(view).save(testOutputDir + "/study_mukhtasar_extras.png")
        }

        function test_offlineSaysSo() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyTest.notePictures("offline")
            const view = createTemporaryObject(listComponent, root)
            view.list.items = items(studyTest.samplePictures(1)[0])
            let offline = null
            tryVerify(() => (offline = findByName(view, "noteImageOffline")) !== null && offline.visible, 20000)
            compare(offline.text, "تظهر الصورة عند الاتصال بالإنترنت")
            wait(100)
            grabImage(view).save(testOutputDir + "/study_notes_offline.png")
        }
    }
}
