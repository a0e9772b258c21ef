import QtQuick
import QtTest
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// The surah and thumun cards over the sample data, opened by their C++ openers: the sheet's
// sizes, the surah card's facts and a button that closes the sheet before its action runs;
// the thumun card's identity, track (a tap on another eighth goes there once the sheet has
// closed), caption, opening box and step row; zero durations under reduced motion; the
// bodies at 800, 600 and 420 wide in light and dark (pictures beside the test binary).
Item {
    id: root
    width: 1280
    height: 860

    property var actions: []
    property var routeAtAction: undefined

    Connections {
        target: studyTest
        function onActed(key, thumn) {
            root.actions.push(thumn ? key + " " + thumn : key)
            root.routeAtAction = KitWindow.topRoute()
        }
    }

    Item {
        id: stage
        anchors.fill: parent
    }

    TestCase {
        name: "DivisionCards"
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
        function texts(item, name) {
            const out = []
            const walk = node => {
                if (!node)
                    return
                if (node.objectName === name)
                    out.push(node.text)
                for (let i = 0; i < node.children.length; ++i)
                    walk(node.children[i])
            }
            walk(item)
            return out
        }

        function init() {
            root.actions = []
            root.routeAtAction = undefined
            studyTest.easternNumerals(true)
        }
        function cleanup() {
            const top = KitWindow.topRoute()
            if (top)
                top.dismiss()
            tryVerify(() => KitWindow.topRoute() === null, 5000)
            studyTest.dark(false)
            studyTest.easternNumerals(false)
            studyTest.reducedMotion(false)
        }

        function openedBody(name) {
            let route = null
            tryVerify(() => (route = KitWindow.topRoute()) !== null, 10000)
            tryCompare(route, "progress", 1)
            let body = null
            tryVerify(() => (body = findByName(route.sheet, name)) !== null)
            return { route: route, body: body }
        }

        function test_surahCard() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyTest.openSurahCard(stage, 18, 293, 15, "play,recite,tafsir,export")
            const opened = openedBody("surahCardBody")
            compare(opened.route.initialSize, 0.42)
            compare(opened.route.minSize, 0.32)
            compare(opened.route.maxSize, 0.7)
            const body = opened.body
            compare(findByName(body, "surahCardNumber").text, "١٨")
            compare(findByName(body, "surahCardEnglish").text.length > 0, true)
            const chips = body.card.chips.map(c => c.text)
            compare(chips[0], "مكية")
            verify(chips[1].endsWith(" آية"), chips[1])
            compare(chips.slice(2), ["الجزء ١٥", "ص ٢٩٣"])
            // The sheet is at most 640 wide: the actions are a row under the facts.
            compare(body.layout, "row")
            const play = findByName(body, "surahCardButton-play")
            const recite = findByName(body, "surahCardButton-recite")
            compare(play.y, recite.y)
            verify(play.x > recite.x)
            wait(300)
            grabImage(root).save(testOutputDir + "/division_surah_card_sheet.png")
            mouseClick(play)
            tryCompare(root, "actions", ["play"], 5000)
            // The sheet had gone before the action ran.
            compare(root.routeAtAction, null)
        }

        function test_surahCardWithoutActions() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyTest.openSurahCard(stage, 2, 2, 1, "")
            const body = openedBody("surahCardBody").body
            compare(findByName(body, "surahCardActions").height, 0)
            compare(body.card.chips[0].text, "مدنية")
        }

        function test_thumnCardTrackAndSteps() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyTest.openThumnCard(stage, 19, "listen,reciteThumn,reciteHizb,tafsir,goTo")
            const opened = openedBody("thumnCardBody")
            compare(opened.route.initialSize, 0.5)
            compare(opened.route.minSize, 0.36)
            compare(opened.route.maxSize, 0.8)
            const body = opened.body
            compare(findByName(body, "thumnHeadline").text, "ربع الحزب ٣")
            verify(findByName(body, "thumnDetails").text.indexOf("الثمن ١٩ من ٤٨٠") >= 0)
            compare(findByName(body, "thumnMedallionLabel").text, "ربع")
            compare(findByName(body, "hizbTrackCaption").text, "٣ من ٨ في الحزب · النصف الأول من الجزء")
            compare(findByName(body, "thumnOpeningHeading").text, "يبدأ عند")
            verify(findByName(body, "thumnOpeningWords").text.length > 0)
            // The cells rise in one after another, the current one taller.
            const first = findByName(body, "hizbCell-0")
            const last = findByName(body, "hizbCell-7")
            compare(first.entranceDuration, 260)
            compare(last.entranceDuration, 260 + 45 * 7)
            tryCompare(last, "arrival", 1, 3000)
            compare(findByName(findByName(body, "hizbCell-2"), "hizbCellBox").height, 44)
            compare(findByName(first, "hizbCellBox").height, 38)
            verify(findByName(body, "thumnStep-previous").enabled)
            wait(200)
            grabImage(root).save(testOutputDir + "/division_thumn_card_sheet.png")
            // The current cell does nothing; another eighth closes the sheet and goes there.
            mouseClick(findByName(body, "hizbCell-2"))
            wait(100)
            compare(root.actions, [])
            studyTest.takeSelectionTicks()
            mouseClick(findByName(body, "hizbCell-5"))
            tryCompare(root, "actions", ["goTo 22"], 5000)
            compare(root.routeAtAction, null)
            compare(studyTest.takeSelectionTicks(), 1)
        }

        // Scrolls the sheet's content to its end, as a user would to reach the step row.
        function scrollToEnd(body) {
            let f = body.parent
            while (f && f.contentY === undefined)
                f = f.parent
            verify(f !== null)
            f.contentY = Math.max(0, f.contentHeight - f.height)
            wait(50)
        }

        function test_thumnCardEnds() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyTest.openThumnCard(stage, 1, "listen,goTo")
            let body = openedBody("thumnCardBody").body
            verify(!findByName(body, "thumnStep-previous").enabled)
            compare(findByName(body, "thumnCardButton-reciteThumn"), null)
            scrollToEnd(body)
            mouseClick(findByName(body, "thumnStep-next"))
            tryCompare(root, "actions", ["goTo 2"], 5000)
            tryVerify(() => KitWindow.topRoute() === null, 5000)
            // Without go-to: no step row and no cell to tap.
            root.actions = []
            studyTest.openThumnCard(stage, 480, "listen")
            body = openedBody("thumnCardBody").body
            verify(!findByName(body, "thumnStepRow").visible)
            verify(!body.card.cells.some(c => c.tappable))
            compare(findByName(body, "thumnHeadline").text, "الثمن الثامن من الحزب ٦٠")
        }

        function test_reducedMotionHasNoEntrance() {
            if (!sampleAssets)
                skip("sample assets not built")
            studyTest.reducedMotion(true)
            studyTest.openThumnCard(stage, 20, "goTo")
            const body = openedBody("thumnCardBody").body
            const last = findByName(body, "hizbCell-7")
            compare(last.entranceDuration, 0)
            tryCompare(last, "arrival", 1, 500)
        }

        // The bodies alone at the three widths' layouts, light and dark.
        function test_bodiesAtTheirWidths() {
            if (!sampleAssets)
                skip("sample assets not built")
            for (const dark of [false, true]) {
                studyTest.dark(dark)
                for (const width of [800, 600, 420]) {
                    const frame = surahFrame.createObject(stage, {
                        width: width,
                        surahCard: studyTest.surahCardObject(18, 293, 15, "play,recite,tafsir,export"),
                        thumnCard: studyTest.thumnCardObject(21, "listen,reciteThumn,reciteHizb,tafsir,goTo")
                    })
                    verify(frame !== null)
                    wait(900)
                    const expected = width >= 720 ? "columns" : width >= 480 ? "row" : "column"
                    compare(frame.surahBody.layout, expected)
                    compare(frame.thumnBody.twoColumns, width >= 720)
                    grabImage(frame).save(testOutputDir + "/division_cards_" + width + (dark ? "_dark" : "_light") + ".png")
                    frame.destroy()
                }
            }
        }
    }

    Component {
        id: surahFrame
        Rectangle {
            property var surahCard: null
            property var thumnCard: null
            readonly property alias surahBody: surahBody
            readonly property alias thumnBody: thumnBody
            height: column.height
            color: AppColors.card
            z: 10
            Column {
                id: column
                width: parent.width
                SurahCardBody { id: surahBody; width: parent.width; height: implicitHeight; card: surahCard }
                Rectangle { width: parent.width; height: 1; color: AppColors.border }
                ThumnCardBody { id: thumnBody; width: parent.width; height: implicitHeight; card: thumnCard }
            }
        }
    }
}
