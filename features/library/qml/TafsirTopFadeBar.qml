import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import "LibraryIcons.js" as Icons

// The per-ayah reader's top bar over its pages: back at the start side, search and the
// bookmark at the end side, and in the centre a pill with the entry's surah and ayahs (and
// "يُقرأ الآن" while it is the one heard), cross-fading to the next entry's. The background
// fades from the screen colour to clear.
Item {
    id: bar
    property string entryId: ""
    property string surahTitle: ""
    property string ayahLabel: ""
    property bool bookmarked: false
    property bool heard: false
    property var searchAction: null
    property var bookmarkAction: null
    property var backAction: null
    property real topInset: 0
    readonly property color screen: AppTheme.current.scaffoldBackground

    height: topInset + 76
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: bar.screen }
            GradientStop { position: 0.48; color: KitRules.opacity(bar.screen, 0.88) }
            GradientStop { position: 0.78; color: KitRules.opacity(bar.screen, 0.42) }
            GradientStop { position: 1.0; color: KitRules.opacity(bar.screen, 0) }
        }
    }

    Item {
        id: lane
        y: bar.topInset
        width: Math.min(bar.width, 820)
        height: 64
        anchors.horizontalCenter: parent.horizontalCenter

        GlassBackButton {
            objectName: "tafsirReaderBack"
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            backAction: bar.backAction
        }
        QirfaAdaptiveSegmentedIconActionGroup {
            objectName: "tafsirReaderActions"
            // The group lays itself out unmirrored, so its own anchors are not mirrored: the
            // end side of the bar is its left.
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            items: [
                { glyph: Icons.glyph("search"), tooltip: "بحث في التفسير", action: bar.searchAction },
                { glyph: Icons.glyph("bookmark"), regular: !bar.bookmarked,
                  tooltip: bar.bookmarked ? "إزالة الحفظ" : "حفظ الآية", action: bar.bookmarkAction }
            ]
        }
        Item {
            id: pillArea
            anchors.centerIn: parent
            width: Math.min(230, Math.max(0, lane.width - 2 * 120))
            height: 52
            TafsirTopPill {
                id: pill
                objectName: "tafsirTopPill"
                width: pillArea.width
                anchors.verticalCenter: parent.verticalCenter
                surahTitle: bar.surahTitle
                ayahLabel: bar.ayahLabel
                heard: bar.heard
            }
            TafsirTopPill {
                id: leaving
                width: pillArea.width
                anchors.verticalCenter: parent.verticalCenter
                opacity: 0
                visible: opacity > 0
            }
        }
    }

    // A new entry: the old pill fades out while the new one slides up from 8 % of its height.
    // What the pill showed is taken once every input of the new entry has arrived.
    property string shownId: ""
    property string shownSurah: ""
    property string shownAyah: ""
    function snapshot() {
        shownId = entryId
        shownSurah = surahTitle
        shownAyah = ayahLabel
    }
    onEntryIdChanged: {
        if (shownId !== "" && entryId !== shownId) {
            leaving.surahTitle = shownSurah
            leaving.ayahLabel = shownAyah
            pillSwap.restart()
        }
        Qt.callLater(snapshot)
    }
    Component.onCompleted: snapshot()
    ParallelAnimation {
        id: pillSwap
        NumberAnimation { target: leaving; property: "opacity"; from: 1; to: 0; duration: 220; easing.type: Easing.InCubic }
        NumberAnimation { target: pill; property: "opacity"; from: 0; to: 1; duration: 220; easing.type: Easing.OutCubic }
        NumberAnimation {
            target: pill; property: "anchors.verticalCenterOffset"
            from: pill.height * 0.08; to: 0; duration: 220; easing.type: Easing.OutCubic
        }
    }
}
