import QtQuick
import Qirfa.Theme
import Qirfa.Study
import Qirfa.StudyTools.Corpus

// A grammar chapter: its definition, explanation and count, then its places, loaded a page at
// a time as the list nears its end; once the chapter has come, the bar's button saves it.
CorpusPage {
    id: screen
    property int chapterId: -1
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property alias chapterState: chapterState
    readonly property color nahwAccent: AppColors.chrome.tint(Qt.color("#4F8F5F"))

    objectName: "NahwChapterScreen"
    title: chapterState.title
    accent: nahwAccent
    entrySource: chapterState
    loadMore: chapterState.more ? (() => chapterState.loadMore()) : null

    NahwChapterState {
        id: chapterState
        chapterId: screen.chapterId
    }

    StudySaveButton {
        objectName: "corpusSave"
        visible: chapterState.hasChapter
        size: 18
        color: screen.nahwAccent
        place: () => (chapterState.hasChapter, chapterState.place())
    }

    sections: Component {
        Text {
            objectName: "nahwChapterText"
            visible: text.length > 0
            width: parent ? parent.width : 0
            text: chapterState.description
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignLeft
            // 1.8 times the size (a proportional height multiplies the font's own spacing).
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(15 * 1.8)
            font: AppTextStyles.bookText(15, 1.8).font
            color: AppColors.textPrimary
        }
    }
}
