import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.StudyTools.Vocab

// The word being asked: the round's progress, the word on its printed lines (never written
// out), where it stands, its three meanings and "لا أعرفها"; after the answer the verdict, the
// source and the way on.
Flickable {
    id: view
    property VocabRoundState round: null
    readonly property var q: round ? round.question : ({})
    readonly property bool answered: q.answered === true
    readonly property bool tall: height > 960
    readonly property color rightColour: AppColors.chrome.tint(Qt.color("#2E8B6E"))
    readonly property color wrongColour: AppColors.chrome.tint(Qt.color("#C4553D"))
    // The room left once the content is laid out, shared by the flexible spaces.
    readonly property real spare: Math.max(0, height - body.fixedHeight)

    objectName: "vocabQuestion"
    contentWidth: width
    contentHeight: body.implicitHeight
    boundsBehavior: Flickable.StopAtBounds
    clip: true
    ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }

    Column {
        id: body
        width: view.width
        // Everything but the flexible spaces.
        readonly property real fixedHeight: progress.height + strip.height + refLine.height + 20 + prompt.height
                                            + options.height + foot.height + (view.tall ? 12 + 36 : 36)

        Item { width: 1; height: 12 }
        Row {
            id: progress
            objectName: "vocabProgress"
            width: parent.width
            spacing: 5
            Repeater {
                model: view.round ? view.round.segments : []
                delegate: Rectangle {
                    required property string modelData
                    width: (progress.width - progress.spacing * (view.round.total - 1)) / Math.max(1, view.round.total)
                    height: 5
                    radius: 2.5
                    color: modelData === "known" ? view.rightColour
                         : modelData === "missed" ? view.wrongColour
                         : modelData === "current" ? Qt.rgba(AppColors.textPrimary.r, AppColors.textPrimary.g, AppColors.textPrimary.b, 0.55)
                         : AppColors.border
                    Behavior on color { ColorAnimation { duration: 220 } }
                }
            }
        }
        Item { width: 1; height: view.tall ? view.spare / 3 : 12 }
        VocabPaper {
            id: strip
            objectName: "vocabStrip"
            anchors.horizontalCenter: parent.horizontalCenter
            palette: view.round ? view.round.palette : undefined
            width: ink.inkSize.width + 2 * padX
            height: ink.inkSize.height + 2 * padY
            Accessible.role: Accessible.Graphic
            Accessible.name: view.q.name || ""
            VocabInk {
                id: ink
                objectName: "vocabStripInk"
                width: ink.inkSize.width
                height: ink.inkSize.height
                drawWidth: view.width - 44
                maxHeight: Math.max(120, view.height * 0.36)
                wordIndex: view.q.index
                crop: view.q.crop || Qt.rect(0, 0, 1, 1)
                palette: strip.palette
                focusSurah: view.q.focusSurah || 0
                focusAyah: view.q.focusAyah || 0
                dim: 0.2
                golden: view.answered ? [] : (view.q.words || [])
                tints: view.answered ? view.q.words.map(w => ({ word: w, color: view.q.knew ? view.rightColour : view.wrongColour })) : []
            }
        }
        Item {
            id: refLine
            width: parent.width
            height: 34
            VocabText {
                objectName: "vocabAyahRef"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: view.q.ayahRef || ""
                color: AppColors.textSecondary
                font.pixelSize: 13
                lineHeight: 1
            }
            VocabText {
                objectName: "vocabProgressLine"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: view.q.progress || ""
                color: AppColors.textSecondary
                font.pixelSize: 13
                lineHeight: 1
            }
        }
        Item { width: 1; height: view.tall ? 36 : view.spare }
        Item { width: 1; height: 20 }
        VocabText {
            id: prompt
            objectName: "vocabPrompt"
            width: parent.width
            text: view.q.prompt || ""
            color: view.q.tone === "right" ? view.rightColour : view.q.tone === "wrong" ? view.wrongColour : AppColors.textPrimary
            font.pixelSize: 18
            font.weight: Font.ExtraBold
            bottomPadding: 10
        }
        Column {
            id: options
            width: parent.width
            spacing: 10
            // By count, so the rows stay from one word to the next.
            Repeater {
                model: (view.q.options || []).length
                delegate: VocabOption {
                    required property int index
                    readonly property var option: view.q.options ? view.q.options[index] : null
                    objectName: "vocabOption" + index
                    width: options.width
                    text: option ? option.text : ""
                    optionState: option ? option.state : "open"
                    tapAction: () => view.round.answer(index)
                }
            }
        }
        Column {
            id: foot
            width: parent.width
            topPadding: 14
            spacing: 12
            Item {
                width: parent.width
                height: 44
                visible: !view.answered
                VocabText {
                    id: unknownLabel
                    anchors.centerIn: parent
                    wrapMode: Text.NoWrap
                    text: "لا أعرفها"
                    color: AppColors.textSecondary
                    font.weight: Font.Bold
                    lineHeight: 1
                }
                Item {
                    objectName: "vocabDontKnow"
                    anchors.centerIn: parent
                    width: Math.max(120, unknownLabel.implicitWidth + 24)
                    height: 44
                    Accessible.role: Accessible.Button
                    Accessible.name: "لا أعرفها"
                    TapHandler { onTapped: view.round.answer(-1) }
                }
            }
            VocabText {
                objectName: "vocabSourceNote"
                width: parent.width
                visible: view.answered
                horizontalAlignment: Text.AlignHCenter
                text: view.round ? view.round.sourceNote : ""
                color: AppColors.textMuted
                font.pixelSize: 11
            }
            VocabButton {
                objectName: "vocabNext"
                width: parent.width
                visible: view.answered
                primary: true
                label: view.q.last ? "النتيجة" : "الكلمة التالية"
                tapAction: () => view.round.next()
            }
        }
        Item { width: 1; height: view.tall ? view.spare * 2 / 3 : 12 }
    }
}
