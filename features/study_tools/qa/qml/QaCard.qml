import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Shared
import Qirfa.Study
import Qirfa.StudyTools.Qa

// One question. With options and a right position among them it offers one button per
// option: the first choice is final, washes the right option green and a wrong choice red,
// and shows the answer. Otherwise a tap on the card shows or hides the answer. `onAnswer`
// runs on the choice and on each showing; `questionSet` is the set the question may be saved
// in: only with one does the card show its save button.
Item {
    id: qa
    property var item: ({})
    property real textScale: 1
    property var questionSet: null
    property var onAnswer: null
    readonly property alias questionState: cardState
    readonly property color accent: AppColors.chrome.tint(Qt.color("#7A5BA6"))
    objectName: "qaCard"
    implicitHeight: card.height + 8
    // Arabic runs from the right wherever the card is shown.
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    QaCardState { id: cardState; item: qa.item || ({}) }

    Rectangle {
        id: card
        width: parent.width
        height: column.implicitHeight + 28
        radius: 20
        color: AppColors.card

        TapHandler {
            enabled: !cardState.offersChoices
            onTapped: (point) => {
                // The save button's own tap does not show the answer too.
                if (save.visible && save.contains(save.mapFromItem(card, point.position)))
                    return
                if (cardState.tap() && qa.onAnswer)
                    qa.onAnswer()
            }
        }
        Column {
            id: column
            x: 16
            y: 14
            width: parent.width - 32
            Item {
                width: parent.width
                height: Math.max(question.implicitHeight, save.visible ? save.height : 0)
                WaqafatText {
                    id: question
                    objectName: "qaQuestion"
                    // The text turns its mirroring off: its right is the row's start.
                    anchors.right: parent.right
                    width: parent.width - (save.visible ? save.width + 4 : 0)
                    note: qa.item && qa.item.question ? qa.item.question : ""
                    bodyColor: AppColors.textPrimary
                    textScale: qa.textScale
                }
                StudySaveButton {
                    id: save
                    objectName: "qaSave"
                    anchors.right: parent.right
                    anchors.rightMargin: -6
                    anchors.top: parent.top
                    anchors.topMargin: -6
                    visible: !!qa.questionSet
                    compact: true
                    size: 15
                    color: qa.accent
                    place: () => qa.questionSet ? QaRules.itemPlace(qa.questionSet, qa.item || ({})) : ({})
                }
            }
            Item { width: 1; height: cardState.offersChoices ? 8 : 0 }
            Column {
                width: parent.width
                spacing: 6
                Repeater {
                    model: cardState.options
                    delegate: Rectangle {
                        id: choice
                        required property string modelData
                        required property int index
                        readonly property string wash: { cardState.chosen; return cardState.wash(index) }
                        objectName: "qaChoice-" + index
                        width: parent.width
                        height: choiceText.implicitHeight + 16
                        radius: 10
                        color: wash === "right" ? Qt.alpha("#4CAF50", 0.15)
                             : wash === "wrong" ? Qt.alpha("#F44336", 0.12) : "transparent"
                        border.width: 1
                        border.color: Qt.alpha(qa.accent, cardState.chosen < 0 ? 0.6 : 0.3)
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData
                        Text {
                            id: choiceText
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: parent.width - 24
                            text: choice.modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            horizontalAlignment: Text.AlignLeft
                            font.family: AppTheme.current.font.family
                            font.pixelSize: Math.round(14 * qa.textScale)
                            color: AppColors.textPrimary
                            opacity: cardState.chosen < 0 ? 1 : 0.8
                        }
                        TapHandler {
                            enabled: cardState.chosen < 0
                            onTapped: {
                                if (cardState.choose(choice.index) && qa.onAnswer)
                                    qa.onAnswer()
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: answerText.visible ? 8 : 0 }
            WaqafatText {
                id: answerText
                objectName: "qaAnswer"
                visible: cardState.answerShown && cardState.answer.length > 0
                width: parent.width
                note: cardState.answer
                bodyColor: Qt.alpha(AppColors.textPrimary, 0.85)
                textScale: qa.textScale
            }
            Item { width: 1; height: explanationText.visible ? 6 : 0 }
            WaqafatText {
                id: explanationText
                objectName: "qaExplanation"
                visible: cardState.answerShown && cardState.explanation.length > 0
                width: parent.width
                note: cardState.explanation
                bodyColor: AppColors.textSecondary
                textScale: qa.textScale
            }
            Item { width: 1; height: hint.visible ? 6 : 0 }
            Text {
                id: hint
                objectName: "qaHint"
                visible: !cardState.offersChoices && !cardState.answerShown
                width: parent.width
                text: "اضغط لإظهار الجواب"
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
                font.weight: 700
                color: qa.accent
            }
        }
    }
}
