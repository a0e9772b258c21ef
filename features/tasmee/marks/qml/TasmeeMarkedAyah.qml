import QtQuick
import Qirfa.Theme
import Qirfa.Tasmee
import Qirfa.Quran.Printed

// An ayah with the words a sitting flagged marked in it: the printed page's own words, each
// flagged one in the flag colour (the missed colour when it was not heard), or the typed words
// boxed when the ayah has no word list or its printed words do not number as the list does.
// With `maxLines` only that many rows show; the typed form fades out below them.
Item {
    id: root
    required property int surah
    required property int ayah
    property var words: []
    property var flaggedWords: []
    property var missedWords: []
    property color colour: TasmeeMarkColours.alert
    property real size: 17
    // 0: every row.
    property int maxLines: 0
    property bool dimOthers: true
    // What the ayah is drawn on: the printed words keep their contrast to it, the typed rows
    // fade into it.
    property color surface: AppColors.card

    readonly property bool hasPlaces: plan.hasPlaces
    readonly property color missedColour: plan.missedColour
    readonly property bool printed: form.item !== null && form.item.printed === true

    implicitWidth: 300
    implicitHeight: form.item ? form.item.implicitHeight : 0

    Accessible.role: Accessible.StaticText
    Accessible.name: plan.spokenLabel

    TasmeeMarkedAyahState {
        id: plan
        words: root.words
        flaggedWords: root.flaggedWords
        missedWords: root.missedWords
        colour: root.colour
    }

    Loader {
        id: form
        width: root.width
        sourceComponent: root.words.length === 0 ? typedForm : printedForm
        Accessible.ignored: true
    }

    Component {
        id: printedForm
        PrintedAyah {
            objectName: "tasmeeMarkedPrinted"
            width: root.width
            surah: root.surah
            ayah: root.ayah
            fallback: typedForm
            fallbackText: plan.spokenLabel
            semanticsLabel: plan.spokenLabel
            wordCount: plan.expectedWordCount
            color: Qt.alpha(AppColors.textPrimary, root.dimOthers ? 0.5 : 1)
            size: root.size * 1.75
            surface: root.surface
            dark: AppColors.isDark
            maxRows: root.maxLines
            alignment: 0
            roundel: false
            wordColor: function (number) { return plan.revision >= 0 ? plan.colourOf(number) : null }
        }
    }

    Component {
        id: typedForm
        Item {
            id: typed
            objectName: "tasmeeMarkedTyped"
            readonly property real fullHeight: wrap.height
            readonly property real limit: root.maxLines > 0 ? root.size * 1.85 * root.maxLines : -1
            readonly property bool cut: limit >= 0 && fullHeight > limit
            width: root.width
            // Right to left by itself, under a mirrored screen or not.
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            implicitHeight: limit >= 0 ? Math.min(fullHeight, limit) : fullHeight
            height: implicitHeight
            clip: true
            Flow {
                id: wrap
                width: parent.width
                layoutDirection: Qt.RightToLeft
                Repeater {
                    model: root.words
                    delegate: Item {
                        required property string modelData
                        required property int index
                        // 5 between words, 2 between rows.
                        width: markedWord.implicitWidth + 5
                        height: markedWord.implicitHeight + 2
                        TasmeeMarkedWord {
                            id: markedWord
                            objectName: "tasmeeMarkedWord" + index
                            anchors.right: parent.right
                            text: modelData
                            flagged: plan.revision >= 0 && plan.flaggedAt(index)
                            missed: plan.revision >= 0 && plan.missedAt(index)
                            colour: root.colour
                            size: root.size
                            dimOthers: root.dimOthers
                        }
                    }
                }
            }
            // Faded out downwards into the surface it sits on: visible to 72 % of the height.
            // (A mask would need a shader, which the software renderer lacks.)
            Rectangle {
                objectName: "tasmeeMarkedFade"
                visible: typed.cut
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.alpha(root.surface, 0) }
                    GradientStop { position: 0.72; color: Qt.alpha(root.surface, 0) }
                    GradientStop { position: 1; color: root.surface }
                }
            }
        }
    }
}
