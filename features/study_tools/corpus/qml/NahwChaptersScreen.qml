import QtQuick
import Qirfa.Theme
import Qirfa.Study
import Qirfa.StudyTools.Corpus

// "قواعد النحو": the last chapter to go on from, the grammar chapters as cards; a card opens
// its chapter.
CorpusPage {
    id: screen
    property var jumpToPage: null
    property var reloadBookmarks: null
    readonly property alias chaptersState: chaptersState
    readonly property color nahwAccent: AppColors.chrome.tint(Qt.color("#4F8F5F"))

    objectName: "NahwChaptersScreen"
    title: "قواعد النحو"
    accent: nahwAccent

    NahwChaptersState { id: chaptersState }

    sections: Component {
        Column {
            width: parent ? parent.width : 0
            spacing: 8
            StudyResumeBanner {
                width: parent.width
                height: shown ? 48 : 0
                tool: "nahw"
            }
            CorpusIntro { text: "أبواب النحو مشروحة بشواهدها من كتاب الله، مستخرجة من إعراب المصحف كلمةً كلمة." }
            Repeater {
                model: chaptersState.chapters
                delegate: Rectangle {
                    id: chapterCard
                    required property var modelData
                    objectName: "nahwChapter-" + modelData.id
                    width: parent.width
                    height: chapterColumn.implicitHeight + 28
                    radius: 20
                    color: AppColors.card
                    Accessible.role: Accessible.Button
                    Accessible.name: modelData.title + "، " + modelData.count
                    Accessible.onPressAction: chaptersState.openChapter(modelData.id, screen)
                    Column {
                        id: chapterColumn
                        x: 14
                        y: 14
                        width: parent.width - 28
                        spacing: 6
                        Text {
                            width: parent.width
                            text: chapterCard.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignLeft
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 17
                            font.weight: 800
                            color: AppColors.textPrimary
                        }
                        Text {
                            visible: text.length > 0
                            width: parent.width
                            text: chapterCard.modelData.definition
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignLeft
                            lineHeightMode: Text.FixedHeight
                            lineHeight: Math.round(14 * 1.7)
                            font: AppTextStyles.bookText(14, 1.7).font
                            color: AppColors.textSecondary
                        }
                        Text {
                            width: parent.width
                            text: chapterCard.modelData.count
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignLeft
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 12
                            font.weight: 700
                            color: screen.nahwAccent
                        }
                    }
                    TapHandler { onTapped: chaptersState.openChapter(chapterCard.modelData.id, screen) }
                }
            }
        }
    }
}
