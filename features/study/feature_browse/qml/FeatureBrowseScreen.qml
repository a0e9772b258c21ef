import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Layout
import Qirfa.Numerals
import Qirfa.Study

// One study feature through the whole Quran: the surahs as a grid of tiles (in a lane up to
// 1400 wide) under the feature's header and a search, then a chosen surah's ayahs as cards of
// the feature's content (a lane up to 820 wide); the ayah list's back returns to the grid, the
// grid's back closes the screen. Opened at a surah (and an ayah within it) it shows that
// surah's ayahs at once.
Rectangle {
    id: screen
    property string feature: "translation"
    property string title
    property var surah
    property var ayah
    // The body text scale the tiles' height follows.
    property real textScale: LayoutUtils.bodyTextFactor()
    readonly property alias browseState: st
    readonly property color featureColor: AppColors.chrome.tint(st.meta.rgb || "#4eaeb1")
    readonly property real laneWidth: Math.min(width, 1400)
    readonly property real gridWidth: laneWidth - 32
    readonly property int columns: Math.max(1, Math.ceil((gridWidth + 8) / (560 + 8)))
    readonly property real tileWidth: (gridWidth - 8 * (columns - 1)) / columns
    readonly property real tileHeight: 39 * textScale + 33
    readonly property Item ayahList: listLoader.item

    objectName: "featureBrowseScreen"
    color: AppTheme.current.scaffoldBackground
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    FeatureBrowseState {
        id: st
        feature: screen.feature
        initialSurah: typeof screen.surah === "number" ? screen.surah : 0
        initialAyah: typeof screen.ayah === "number" ? screen.ayah : 0
    }

    SafeAreaEdgeFades {
        anchors.fill: parent
        implicitWidth: 0
        implicitHeight: 0
        visible: st.chosenSurah === 0

        Item {
            id: lane
            objectName: "browseSurahLane"
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: screen.laneWidth

            BrowseHeader {
                id: header
                width: parent.width
                glyph: st.meta.glyph || 0
                regular: !!st.meta.regular
                tone: screen.featureColor
                title: st.meta.label || screen.title
                subtitle: st.meta.subtitle || ""
            }
            StudyResumeBanner {
                id: resume
                anchors.top: header.bottom
                x: 16
                width: parent.width - 32
                tool: screen.feature
            }
            BrowseSearchField {
                id: search
                objectName: "browseSurahSearch"
                anchors.top: resume.bottom
                x: 16
                width: parent.width - 32
                hint: "ابحث بالسورة أو رقمها أو اسمها..."
                query: st.query
                changeAction: (text) => st.query = text
            }
            Text {
                id: count
                objectName: "browseSurahCount"
                anchors.top: search.bottom
                anchors.topMargin: visible ? 8 : 0
                x: 20
                visible: st.loaded && st.query.trim() !== ""
                height: visible ? 18 : 0
                text: Numerals.format(String(st.surahs.length)) + " نتيجة"
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: !st.loaded
                running: visible
                palette.dark: screen.featureColor
            }
            Column {
                objectName: "browseSurahsEmpty"
                anchors.centerIn: parent
                visible: st.loaded && st.surahs.length === 0
                spacing: 8
                FaIcon { anchors.horizontalCenter: parent.horizontalCenter; glyph: 0xF002; size: 28; color: AppColors.textMuted }
                Text {
                    text: "لا توجد نتائج"
                    color: AppColors.textSecondary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                }
            }
            GridView {
                id: grid
                objectName: "browseSurahGrid"
                anchors.top: count.bottom
                anchors.topMargin: 18
                anchors.bottom: parent.bottom
                x: 16
                width: screen.gridWidth + 8
                clip: true
                visible: st.loaded
                cellWidth: screen.tileWidth + 8
                cellHeight: screen.tileHeight + 5
                model: st.surahs
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
                delegate: BrowseSurahTile {
                    required property var modelData
                    width: screen.tileWidth
                    height: screen.tileHeight
                    surah: modelData
                    tone: screen.featureColor
                    onChosen: st.choose(modelData.num)
                }
            }
        }
    }

    Loader {
        id: listLoader
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(screen.width, 820)
        active: st.chosenSurah > 0
        sourceComponent: BrowseAyahList {
            feature: screen.feature
            meta: st.meta
            tone: screen.featureColor
            surah: st.chosenSurah
            surahName: st.chosenName
            initialAyah: st.chosenAyah
            backAction: () => st.back()
        }
    }
}
