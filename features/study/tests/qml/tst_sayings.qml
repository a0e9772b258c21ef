import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The sayings views over a pack held still by the test: the panel's size line (none when the
// catalogue is unreachable), the button, the bar at 0.45 and while preparing, the failure text
// with the button and a retry; the sections' heading rule, kind, dividers, markers and notes;
// the removal asked first (cancel keeps the pack, a refusing pack keeps the list).
// Pictures beside the test binary, light and dark.
Item {
    id: root
    width: 420
    height: 900

    Component {
        id: packComponent
        QtObject {
            property real progress: -1
            property bool failed: false
            property bool sample: true
            property var entry: null
            property int infos: 0
            property int downloads: 0
            property int removals: 0
            property bool refuse: false
            property bool removed: false
            function info(done) { infos += 1; done(entry) }
            function download() { downloads += 1; failed = false; progress = 0 }
            function remove() { removals += 1; removed = !refuse }
        }
    }
    Component {
        id: panelComponent
        Rectangle {
            property alias panel: panel
            width: root.width
            height: panel.implicitHeight
            color: AppColors.card
            SayingsDownloadPanel {
                id: panel
                width: parent.width
                accent: AppColors.chrome.tint(Qt.color("#9C6B30"))
            }
        }
    }
    Component {
        id: listComponent
        Rectangle {
            property alias list: list
            width: root.width
            height: list.implicitHeight
            color: AppColors.card
            SayingsList {
                id: list
                width: parent.width
                accent: AppColors.chrome.tint(Qt.color("#9C6B30"))
            }
        }
    }

    TestCase {
        name: "Sayings"
        when: windowShown

        function shown(item, name) {
            if (!item || !item.visible)
                return null
            if (item.objectName === name)
                return item
            for (let i = 0; i < item.children.length; ++i) {
                const found = shown(item.children[i], name)
                if (found)
                    return found
            }
            return null
        }
        function all(item, name, out) {
            if (!item || !item.visible)
                return out
            if (item.objectName === name)
                out.push(item)
            for (let i = 0; i < item.children.length; ++i)
                all(item.children[i], name, out)
            return out
        }
        function words(n) {
            const out = []
            for (let i = 1; i <= n; ++i)
                out.push("عيّنة" + i)
            return out.join(" ")
        }
        function init() { studyTest.easternNumerals(true) }
        function cleanup() {
            studyTest.dark(false)
            studyTest.easternNumerals(false)
        }

        function test_panel_data() {
            return [
                { tag: "unreachable", entry: null, progress: -1, failed: false,
                  size: "يُنزَّل مرة ويُقرأ دون اتصال", label: "", button: true, failure: false },
                { tag: "size", entry: { version: 1, file: "s.db.br", bytes: 3145728 }, progress: -1, failed: false,
                  size: "يُنزَّل مرة ويُقرأ دون اتصال · ٣ م.ب", label: "", button: true, failure: false },
                { tag: "0.45", entry: null, progress: 0.45, failed: false, size: "", label: "٥٠٪", button: false,
                  failure: false, bar: 0.45 },
                { tag: "preparing", entry: null, progress: 0.9, failed: false, size: "", label: "يُجهَّز…",
                  button: false, failure: false, bar: 0.3 },
                { tag: "failed", entry: null, progress: -1, failed: true, size: "", label: "", button: true,
                  failure: true },
            ]
        }
        function test_panel(data) {
            const pack = createTemporaryObject(packComponent, root, { entry: data.entry, progress: data.progress,
                                                                       failed: data.failed })
            const view = createTemporaryObject(panelComponent, root)
            view.panel.pack = pack
            compare(pack.infos, 1, "the catalogue is asked once")
            if (data.size !== "")
                compare(shown(view, "sayingsSizeLine").text, data.size)
            compare(shown(view, "sayingsDownloadButton") !== null, data.button)
            compare(shown(view, "sayingsFailure") !== null, data.failure)
            if (data.label !== "") {
                compare(shown(view, "sayingsProgressLabel").text, data.label)
                const bar = shown(view, "sayingsProgressBar")
                compare(bar.width, 180 * data.bar)
            }
            for (const dark of [false, true]) {
                studyTest.dark(dark)
                wait(50)
                grabImage(view).save(testOutputDir + "/sayings_panel_" + data.tag + "_" + (dark ? "dark" : "light") + ".png")
            }
            view.panel.visible = false
            view.panel.visible = true
            compare(pack.infos, 1)
            if (data.tag === "failed") {
                mouseClick(shown(view, "sayingsDownloadButton"))
                compare(pack.downloads, 1)
                verify(shown(view, "sayingsFailure") === null, "a retry hides the failure")
                compare(shown(view, "sayingsProgressLabel").text, "٠٪")
            }
        }

        function sections() {
            return [
                { words: words(13), kind: "تفسير", sayings: [
                    { text: "[^2]عيّنة: ليست رواية، {" + words(3) + "} تتمة", notes: [{ n: 2, text: "عيّنة: الحاشية 12", commentary: false }] },
                    { text: "عيّنة: ﴿سطر\nسطر﴾[^3]", notes: [{ n: 3, text: "عيّنة: تعليق", commentary: true }] } ] },
                { words: words(12), kind: "", sayings: [{ text: "عيّنة: نص", notes: [] }] },
                { words: words(4), kind: "إجمال", sayings: [{ text: "عيّنة: إجمال", notes: [] }] },
            ]
        }

        function test_sections() {
            const pack = createTemporaryObject(packComponent, root)
            const view = createTemporaryObject(listComponent, root)
            view.list.pack = pack
            view.list.sections = sections()
            const first = shown(view, "sayingSection-0")
            compare(shown(first, "sayingHeading").text, "﴿" + words(8) + " …﴾")
            compare(shown(first, "sayingKind").text, "تفسير")
            compare(all(first, "sayingDivider", []).length, 1, "a divider between two sayings, none above the first")
            const texts = all(first, "sayingText", [])
            compare(texts[0].Accessible.name, "(٢)عيّنة: ليست رواية، ﴿" + words(3) + "﴾ تتمة")
            verify(texts[0].text.indexOf("vertical-align:top\">(٢)") > 0, texts[0].text)
            compare(texts[1].Accessible.name, "عيّنة: ﴿سطر\nسطر﴾(٣)")
            const notes = all(first, "sayingNote", []).map(n => n.text)
            compare(notes, ["(٢) عيّنة: الحاشية 12", "(٣) تعليق: عيّنة: تعليق"])
            const second = shown(view, "sayingSection-1")
            compare(shown(second, "sayingHeading").text, "﴿" + words(12) + "﴾")
            verify(shown(second, "sayingKind") === null, "no kind, no line")
            verify(shown(shown(view, "sayingSection-2"), "sayingHeading") === null, "a summary has no heading")
            verify(shown(view, "sayingsSource").text.indexOf("عيّنة") > 0)
            for (const dark of [false, true]) {
                studyTest.dark(dark)
                wait(50)
                grabImage(view).save(testOutputDir + "/sayings_list_" + (dark ? "dark" : "light") + ".png")
            }
        }

        function chooseInAlert(objectName) {
            let route = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null, 5000)
            tryCompare(route, "progress", 1)
            compare(route.title, "حذف التفسير بالمأثور؟")
            compare(route.message, "يُحذف من الجهاز، ويمكن تنزيله مرة أخرى من هذه البطاقة.")
            mouseClick(findChild(route.contentItem, objectName))
            tryVerify(() => KitWindow.topRoute() === null, 5000)
        }

        function test_removal_data() {
            return [
                { tag: "cancelled", action: "alertAction0", refuse: false, removals: 0, removed: false },
                { tag: "confirmed", action: "alertAction1", refuse: false, removals: 1, removed: true },
                { tag: "refused while downloading", action: "alertAction1", refuse: true, removals: 1, removed: false },
            ]
        }
        function test_removal(data) {
            const pack = createTemporaryObject(packComponent, root, { refuse: data.refuse })
            const view = createTemporaryObject(listComponent, root)
            view.list.pack = pack
            view.list.sections = sections().slice(1, 2)
            mouseClick(shown(view, "sayingsRemove"))
            chooseInAlert(data.action)
            wait(100)
            tryCompare(pack, "removals", data.removals, 2000)
            compare(pack.removed, data.removed)
            verify(shown(view, "sayingsList") !== null)
        }
    }
}
