import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Numerals
import Qirfa.Study

// One surah's ayahs for one feature: the header (back to the surahs, the surah and the
// feature, the text size, browse or read), the ayah search, then a card per ayah shown. It
// opens at its initial ayah; a scroll that rests with no query makes the ayah on top the
// feature's last place. Each card is made for its ayah and stays that ayah's (filtering makes
// new cards rather than handing one ayah's card another ayah).
Item {
    id: list
    property string feature
    property var meta: ({})
    property color tone: AppColors.accent
    property int surah: 0
    property string surahName
    property int initialAyah: 0
    property var backAction: null
    readonly property alias listState: st
    readonly property alias view: view
    readonly property alias screenScale: studyScale

    objectName: "browseAyahList"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    BrowseAyahListState {
        id: st
        feature: list.feature
        surah: list.surah
        surahName: list.surahName
        initialAyah: list.initialAyah
        onScrollToIndex: (index, ayah) => list.scrollTo(index)
    }
    StudyScreenScale { id: studyScale }

    // The ayah whose card's bottom lies more than 12 below the list's top.
    function topmostAyah() {
        for (let y = view.contentY + 13; y < view.contentY + view.height; y += 6) {
            const item = view.itemAt(view.width / 2, y)
            if (item && item.ayah)
                return item.ayah
        }
        return 0
    }
    function scrollTo(index) {
        Qt.callLater(() => {
            view.positionViewAtIndex(index, ListView.Beginning)
            view.contentY = Math.max(view.originY, view.contentY - view.height * 0.04)
        })
    }
    function showTextSize() {
        AppModalBottomSheet.show(list, textSizeSheet, () => 0.28)
    }

    Component {
        id: textSizeSheet
        BrowseTextSizeSheet {}
    }

    BrowseHeader {
        id: header
        width: parent.width
        glyph: list.meta.glyph || 0
        regular: !!list.meta.regular
        tone: list.tone
        title: list.surahName
        subtitle: list.meta.label || ""
        toneSubtitle: true
        backAction: list.backAction
        Rectangle {
            objectName: "browseTextSize"
            width: 34
            height: 34
            radius: 10
            color: Qt.alpha(list.tone, 0.10)
            FaIcon { anchors.centerIn: parent; glyph: 0xF034; size: 14; color: list.tone }
            ToolTip.visible: sizeHover.hovered
            ToolTip.text: "حجم الخط"
            HoverHandler { id: sizeHover }
            TapHandler { onTapped: list.showTextSize() }
            Accessible.role: Accessible.Button
            Accessible.name: "حجم الخط"
        }
        BrowseModeToggle {
            reading: st.reading
            tone: list.tone
            changeAction: (value) => st.setReading(value)
        }
    }
    BrowseSearchField {
        id: search
        objectName: "browseAyahSearch"
        anchors.top: header.bottom
        x: 14
        width: parent.width - 28
        hint: "ابحث بالآية أو رقمها..."
        query: st.query
        changeAction: (text) => st.query = text
    }
    Text {
        id: count
        objectName: "browseAyahCount"
        anchors.top: search.bottom
        anchors.topMargin: visible ? 8 : 0
        x: 18
        visible: st.query.trim() !== ""
        height: visible ? 18 : 0
        text: Numerals.format(String(st.verses.length)) + " نتيجة"
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: st.loading
        running: visible
        palette.dark: list.tone
    }
    Column {
        objectName: "browseAyahsEmpty"
        anchors.centerIn: parent
        visible: !st.loading && st.verses.length === 0
        spacing: 8
        FaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            glyph: st.query.trim() !== "" ? 0xF002 : (list.meta.glyph || 0)
            size: 28
            color: AppColors.textMuted
        }
        Text {
            text: st.query.trim() !== "" ? "لا توجد نتائج" : "لا يتوفر محتوى"
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
        }
    }
    ListView {
        id: view
        objectName: "browseAyahView"
        anchors.top: count.bottom
        anchors.topMargin: 12
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        visible: !st.loading
        model: st.verses
        spacing: st.reading ? 10 : 6
        topMargin: 6
        bottomMargin: st.reading ? 40 : 24
        cacheBuffer: 600
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        onMovementEnded: st.scrollRested(list.topmostAyah())
        delegate: BrowseAyahCard {
            required property var modelData
            x: 14
            width: view.width - 28
            feature: list.feature
            tone: list.tone
            surah: list.surah
            surahName: list.surahName
            ayah: modelData.ayah
            verseText: modelData.text
            highlighted: modelData.ayah === list.initialAyah
            reading: st.reading
            textScale: studyScale.current
            onOpened: st.visitAyah(modelData.ayah)
        }
    }
}
