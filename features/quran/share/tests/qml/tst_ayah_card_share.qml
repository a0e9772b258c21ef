import QtQuick
import QtTest
import Qirfa.Kit
import Qirfa.Quran.Share

// Sharing a card from a view as the reader does: without saved options, or when the studio is
// asked for, the card studio opens and nothing is shared until it exports; saved options share
// at once (a PNG on the paper, a JPEG on the photo); a failed share says so.
TestCase {
    id: test
    name: "AyahCardShare"
    when: windowShown
    visible: true
    width: 640
    height: 420

    Rectangle {
        id: page
        anchors.fill: parent
        color: "#FBF6E9"
    }

    SignalSpy {
        id: done
        target: shareTest
        signalName: "cardShareDone"
    }

    function shareAndWait(openStudio, saved, failing) {
        done.clear()
        const before = shareTest.sharedNames().length
        shareTest.shareCard(page, openStudio, saved, failing)
        tryCompare(done, "count", 1, 60000)
        return shareTest.sharedNames().slice(before)
    }

    function test_theStudioOpensFirst_data() {
        return [
            { tag: "nothing saved", studio: false, saved: "" },
            { tag: "the studio asked for", studio: true, saved: "paper" },
        ]
    }
    function test_theStudioOpensFirst(data) {
        done.clear()
        const before = shareTest.sharedNames().length
        shareTest.shareCard(page, data.studio, data.saved, false)
        let route = null
        tryVerify(() => (route = KitWindow.topRoute()) !== null && route.objectName !== "glassMenuRoute", 10000)
        tryCompare(route, "progress", 1, 5000)
        compare(done.count, 0)
        keyClick(Qt.Key_Escape)
        tryCompare(done, "count", 1, 10000)
        compare(shareTest.sharedNames().slice(before), [])
    }

    function test_theCardIsSharedAsOneFile_data() {
        return [
            { tag: "saved on the paper", studio: false, saved: "paper", file: "البقرة-1.png", mime: "image/png" },
            { tag: "saved on the photo", studio: false, saved: "photo", file: "البقرة-1.jpg", mime: "image/jpeg" },
        ]
    }
    function test_theCardIsSharedAsOneFile(data) {
        if (!sampleAssets)
            skip("sample assets not built")
        const shared = shareAndWait(data.studio, data.saved, false)
        compare(shared, [data.file + "|" + data.mime + "|البقرة-1|الرسالة"])
    }

    function test_aFailedShareSaysSo() {
        if (!sampleAssets)
            skip("sample assets not built")
        compare(shareAndWait(false, "photo", true), [])
        tryVerify(() => AppToast.current !== null && AppToast.current.message === "تعذّرت مشاركة الصورة", 5000)
        compare(AppToast.current.icon, 0xF071)
    }
}
