import QtQuick
import Qirfa.Theme

// Stand-in of the question card: the question, then either its choices (one may be picked,
// then the right one shows green, a wrong pick red, and the answer appears) or the hint
// "اضغط لإظهار الجواب", a tap on the card showing the answer and the explanation. A question
// set (a save button) and an answer callback are taken and not used.
Rectangle {
    id: qa
    property var item: ({})
    property real textScale: 1
    property var questionSet: null
    property var onAnswer: null
    property bool revealed: false
    property int picked: -1
    readonly property var options: item && item.options ? item.options : []
    readonly property bool hasChoices: options.length > 0 && item.correct !== null && item.correct !== undefined
    readonly property bool shown: revealed || picked >= 0
    objectName: "qaCard"
    implicitHeight: column.implicitHeight + 24
    radius: 12
    color: AppColors.card
    border.width: 1
    border.color: AppColors.border

    TapHandler {
        enabled: !qa.hasChoices
        onTapped: qa.revealed = true
    }
    Column {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8
        Text {
            objectName: "qaQuestion"
            width: parent.width
            text: qa.item ? qa.item.question || "" : ""
            textFormat: Text.StyledText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignRight
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(14 * qa.textScale)
            font.bold: true
            color: AppColors.textPrimary
        }
        Repeater {
            model: qa.hasChoices ? qa.options : []
            delegate: Rectangle {
                required property var modelData
                required property int index
                readonly property bool isRight: index === Number(qa.item.correct)
                objectName: "qaChoice"
                width: column.width
                height: choiceText.implicitHeight + 14
                radius: 8
                color: !qa.shown ? AppColors.chrome.inkWash(0.06)
                     : isRight ? Qt.alpha("#2E7D32", 0.18) : index === qa.picked ? Qt.alpha("#C62828", 0.18) : "transparent"
                border.width: 1
                border.color: AppColors.border
                Text {
                    id: choiceText
                    anchors.centerIn: parent
                    width: parent.width - 16
                    text: String(modelData)
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignRight
                    font.family: AppTheme.current.font.family
                    font.pixelSize: Math.round(13 * qa.textScale)
                    color: AppColors.textPrimary
                }
                TapHandler { enabled: !qa.shown; onTapped: qa.picked = index }
            }
        }
        Text {
            objectName: "qaHint"
            visible: !qa.hasChoices && !qa.shown
            width: parent.width
            text: "اضغط لإظهار الجواب"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(11.5 * qa.textScale)
            color: AppColors.textSecondary
        }
        Text {
            objectName: "qaAnswer"
            visible: qa.shown
            width: parent.width
            text: qa.item ? qa.item.answer || "" : ""
            textFormat: Text.StyledText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignRight
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(13 * qa.textScale)
            color: AppColors.textPrimary
        }
        Text {
            objectName: "qaExplanation"
            visible: qa.shown && text.length > 0
            width: parent.width
            text: qa.item && qa.item.explanation ? qa.item.explanation : ""
            textFormat: Text.StyledText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignRight
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(12 * qa.textScale)
            color: AppColors.textSecondary
        }
    }
}
