import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Printed

// The word strip: the selected ayah's words on this page cut from the page art, in one
// scrolling 46-pixel line on their printed baselines, the selected words in the accent. A tap
// on a word hands its page position to `word` (onWord); the heading row carries the title, the
// speaker (when listening is offered) and the study pill (when word study is offered).
Item {
    id: root
    property var wordIndex: null
    property bool bare: false
    property var words: []
    property var selected: []
    property string title: ""
    property string semanticsLabel: ""
    property int wordCount: 0
    property color accent: AppColors.accent
    property bool dark: false
    property real stretch: 1
    // The speaker and the study pill show only when their actions are offered.
    property bool listenOffered: false
    property bool studyOffered: false
    signal word(int position)
    signal listen()
    signal study()

    readonly property alias model: line
    readonly property alias flick: flick

    implicitWidth: 360
    implicitHeight: (bare ? 0 : heading.height + 8) + strip.height

    MushafAyahLineModel {
        id: line
        wordIndex: root.wordIndex
        words: root.words
        selected: root.selected
        wordCount: root.wordCount
        stretch: root.stretch
        accent: root.accent
        dark: root.dark
        onSelectionMoved: root.bringSelectedIntoView(true)
        Component.onCompleted: root.bringSelectedIntoView(false)
    }

    // After the next frame: centre the first selected word, animated unless asked not to or
    // the system asks for fewer animations.
    function bringSelectedIntoView(animate) {
        Qt.callLater(function() {
            // The strip may be unloaded (a carousel moving on) before this runs.
            if (!line || !flick || !wordLine || line.selectedStart < 0 || flick.width <= 0)
                return
            const target = PrintedViews.centredOffset(flick.width, flick.contentWidth,
                                                             wordLine.mapToItem(flick.contentItem, line.selectedStart, 0).x, line.selectedWidth)
            if (animate && !line.reducedMotion) {
                scroll.to = target
                scroll.restart()
            } else {
                scroll.stop()
                flick.contentX = target
            }
        })
    }

    Row {
        id: heading
        visible: !root.bare
        width: root.width
        height: 30
        spacing: 6
        layoutDirection: Qt.RightToLeft
        Text {
            width: heading.width - (speakerButton.visible ? speakerButton.width + 6 : 0)
                   - (studyPill.visible ? studyPill.width + 6 : 0)
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            elide: Text.ElideRight
            maximumLineCount: 1
            horizontalAlignment: Text.AlignRight
            font.pixelSize: 13 // the nearest whole pixel size to 12.5
            font.bold: true
            color: line.textColor
        }
        QuietSpeaker {
            id: speakerButton
            visible: root.listenOffered
            anchors.verticalCenter: parent.verticalCenter
            color: line.textColor
            onTapped: root.listen()
        }
        Rectangle {
            id: studyPill
            visible: root.studyOffered
            height: 30
            width: pillRow.implicitWidth + 24
            radius: 15
            color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, root.dark ? 0.18 : 0.12)
            Row {
                id: pillRow
                anchors.centerIn: parent
                spacing: 4
                layoutDirection: Qt.RightToLeft
                Text {
                    text: "دراسة الكلمة"
                    font.pixelSize: 12
                    font.weight: Font.ExtraBold
                    color: root.accent
                    anchors.verticalCenter: parent.verticalCenter
                }
                FaIcon { glyph: 0xF053; size: 10; color: root.accent; anchors.verticalCenter: parent.verticalCenter }
            }
            Accessible.role: Accessible.Button
            Accessible.name: "دراسة الكلمة"
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    PrintedViews.selectionClick()
                    root.study()
                }
            }
        }
    }

    Rectangle {
        id: strip
        y: root.bare ? 0 : heading.height + 8
        width: root.width
        height: 66
        radius: 16
        color: line.stripColor
        border.width: 0.5
        border.color: Qt.rgba(line.textColor.r, line.textColor.g, line.textColor.b, 0.1)
        clip: true

        Flickable {
            id: flick
            anchors.fill: parent
            anchors.margins: 1
            contentWidth: Math.max(width, lineRow.width)
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.DragOverBounds
            Accessible.role: Accessible.StaticText
            Accessible.name: root.semanticsLabel
            // Right to left: the strip opens at its right-hand end.
            Component.onCompleted: contentX = Math.max(0, contentWidth - width)

            NumberAnimation on contentX {
                id: scroll
                running: false
                duration: 280
                easing.type: Easing.OutCubic
            }

            // Right to left: the leading ellipsis at the right, then the words, then the trailing one.
            Item {
                id: lineRow
                readonly property real pad: 12
                readonly property real gap: 4
                readonly property real beforeWidth: line.continuesBefore ? beforeMark.implicitWidth + gap : 0
                readonly property real afterWidth: line.continuesAfter ? afterMark.implicitWidth + gap : 0
                width: pad + beforeWidth + line.lineWidth + afterWidth + pad
                x: Math.max(0, flick.width - width)
                height: flick.height
                Text {
                    id: beforeMark
                    visible: line.continuesBefore
                    text: "…"
                    x: lineRow.width - lineRow.pad - implicitWidth
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 14
                    color: Qt.rgba(line.textColor.r, line.textColor.g, line.textColor.b, 0.55)
                }
                Item {
                    id: wordLine
                    x: lineRow.width - lineRow.pad - lineRow.beforeWidth - width
                    width: line.lineWidth
                    height: 46
                    anchors.verticalCenter: parent.verticalCenter
                    Repeater {
                        model: line.items
                        delegate: Item {
                            id: cell
                            required property var modelData
                            x: modelData.x
                            width: modelData.width
                            height: 46
                            PrintedWordItem {
                                bleed: 46
                                x: -bleed
                                y: -bleed
                                width: cell.width + 2 * bleed
                                height: cell.height + 2 * bleed
                                wordIndex: root.wordIndex
                                word: cell.modelData.position
                                base: cell.modelData.base
                                baselineAt: line.baselineAt
                                inkScale: line.verticalScale
                                horizontalScale: line.horizontalScale
                                color: cell.modelData.selected ? line.selectedColor : line.textColor
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: {
                                    PrintedViews.selectionClick()
                                    root.word(cell.modelData.position)
                                }
                            }
                        }
                    }
                }
                Text {
                    id: afterMark
                    visible: line.continuesAfter
                    text: "…"
                    x: wordLine.x - lineRow.gap - implicitWidth
                    anchors.verticalCenter: parent.verticalCenter
                    font.pixelSize: 14
                    color: Qt.rgba(line.textColor.r, line.textColor.g, line.textColor.b, 0.55)
                }
            }
        }
    }
}
