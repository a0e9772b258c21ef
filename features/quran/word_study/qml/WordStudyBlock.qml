import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Printed
import Qirfa.Study

// One block of a section, by its type. Every study text is plain text; the composed texts
// come escaped from the card's state.
Loader {
    id: blockView
    property var block: ({})
    property var cardState: null
    property bool dark: false

    function colourOf(role) {
        switch (role) {
        case "primary": return AppColors.primary
        case "textPrimary": return AppColors.textPrimary
        case "accent": return AppColors.accent
        case "rasm": return AppColors.chrome.tint("#8a5a2b")
        case "relation": return AppColors.chrome.tint("#4f8f5f")
        case "tanzil": return AppColors.chrome.tint(dark ? "#7fc8b8" : "#1f6f62")
        default: return AppColors.textSecondary
        }
    }
    function run(action) {
        if (!action || !action.kind)
            return null
        return function() { blockView.cardState.act(action) }
    }

    sourceComponent: {
        switch (block.type) {
        case "text": return textBlock
        case "divider": return dividerBlock
        case "gap": return gapBlock
        case "chips": return chipsBlock
        case "tierChip": return tierBlock
        case "placeRow": return placeBlock
        case "segments": return segmentsBlock
        case "gloss": return glossBlock
        case "tanzilRow": return tanzilBlock
        case "rasmAyah": return rasmAyahBlock
        case "rasmRule": return rasmRuleBlock
        case "packRow": return packBlock
        case "hafsRow": return hafsBlock
        case "rich": return richBlock
        default: return null
        }
    }

    Component {
        id: textBlock
        Text {
            readonly property bool body: blockView.block.style === "body"
            topPadding: blockView.block.above || 0
            bottomPadding: blockView.block.below || 0
            width: blockView.width
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            text: blockView.block.text
            font.pixelSize: Math.round(blockView.block.size || (body ? 14 : 11))
            font.weight: blockView.block.style === "rowLabel" ? Font.Bold : (blockView.block.weight === 700 ? Font.Bold : Font.Normal)
            lineHeight: body ? 1.6 : 1.5
            color: blockView.block.role ? blockView.colourOf(blockView.block.role)
                : (body ? AppColors.textPrimary : AppColors.textSecondary)
        }
    }
    Component {
        id: dividerBlock
        Item {
            width: blockView.width
            height: blockView.block.height
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                height: 0.5
                color: AppColors.border
            }
        }
    }
    Component {
        id: gapBlock
        Item { width: blockView.width; height: blockView.block.height }
    }
    Component {
        id: chipsBlock
        Flow {
            width: blockView.width
            spacing: 6
            Repeater {
                model: blockView.block.chips
                delegate: WordStudyChip {
                    required property var modelData
                    text: modelData.text
                    colour: blockView.colourOf(modelData.role)
                    strong: modelData.strong
                    action: blockView.run(modelData.action)
                    cardState: blockView.cardState
                }
            }
        }
    }
    Component {
        id: tierBlock
        Item {
            width: blockView.width
            height: tierChip.implicitHeight
            ReadingTierChip {
                id: tierChip
                anchors.left: parent.left
                text: blockView.block.text
                colour: blockView.block.quiet ? AppColors.textSecondary : AppColors.primary
                strong: blockView.block.strong
            }
        }
    }
    Component {
        id: placeBlock
        WordStudyPressable {
            width: blockView.width
            height: placeRow.implicitHeight + 10
            action: blockView.run(blockView.block.action)
            cardState: blockView.cardState
            Accessible.name: blockView.block.label + "، " + blockView.block.text
            Row {
                id: placeRow
                y: 5
                width: parent.width
                spacing: 8
                Text {
                    id: placeWord
                    anchors.verticalCenter: parent.verticalCenter
                    text: blockView.block.text
                    textFormat: Text.PlainText
                    font: AppTextStyles.hafsText(17, 400, 1.5).font
                    color: AppColors.textPrimary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - placeWord.width - placeArrow.width - 16
                    text: blockView.block.label
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppColors.textSecondary
                    elide: Text.ElideRight
                }
                FaIcon {
                    id: placeArrow
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: 0xF053
                    size: 10
                    color: AppColors.primary
                }
            }
        }
    }
    Component {
        id: segmentsBlock
        Flow {
            width: blockView.width
            spacing: 6
            topPadding: 6
            Repeater {
                model: blockView.block.segments
                delegate: Rectangle {
                    required property var modelData
                    width: segRow.implicitWidth + 18
                    height: segRow.implicitHeight + 6
                    radius: 10
                    color: AppColors.card
                    border.width: 0.6
                    border.color: AppColors.border
                    Row {
                        id: segRow
                        x: 10
                        y: 2
                        spacing: 6
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.text
                            textFormat: Text.PlainText
                            font: AppTextStyles.hafsText(17, 400, 1.5).font
                            color: AppColors.textPrimary
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.pos
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: AppColors.textSecondary
                        }
                    }
                }
            }
        }
    }
    Component {
        id: glossBlock
        Row {
            width: blockView.width
            spacing: 8
            Text {
                id: glossLabel
                text: blockView.block.label
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: AppColors.textSecondary
            }
            Text {
                width: parent.width - glossLabel.width - 8
                text: blockView.block.text
                textFormat: Text.PlainText
                LayoutMirroring.enabled: false
                horizontalAlignment: Text.AlignLeft
                font.italic: true
                font.pixelSize: 14
                lineHeight: 1.6
                wrapMode: Text.Wrap
                color: AppColors.textPrimary
            }
        }
    }
    Component {
        id: tanzilBlock
        Row {
            width: blockView.width
            spacing: 8
            Text {
                id: tanzilTitle
                anchors.verticalCenter: parent.verticalCenter
                text: blockView.block.title
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.weight: Font.ExtraBold
                color: blockView.colourOf("tanzil")
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - tanzilTitle.width - tanzilChip.width - 16
                text: blockView.block.note
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: AppColors.textSecondary
                wrapMode: Text.Wrap
            }
            WordStudyChip {
                id: tanzilChip
                anchors.verticalCenter: parent.verticalCenter
                text: blockView.block.chip.text
                colour: blockView.colourOf("tanzil")
                action: blockView.run(blockView.block.chip.action)
                cardState: blockView.cardState
            }
        }
    }
    Component {
        id: rasmAyahBlock
        Column {
            id: rasmColumn
            width: blockView.width
            readonly property color rasmColour: blockView.colourOf("rasm")
            readonly property string typedHtml: blockView.cardState
                ? blockView.cardState.richText(blockView.block.typed, rasmColour) : ""
            PrintedAyah {
                objectName: "rasm-ayah-" + blockView.block.surah + ":" + blockView.block.ayah
                width: rasmColumn.width
                surah: blockView.block.surah
                ayah: blockView.block.ayah
                semanticsLabel: "الآية، والكلمة ملوّنة فيها"
                color: Qt.alpha(AppColors.textPrimary, 0.82)
                size: 30
                wordColor: function(n) { return n === blockView.block.word ? rasmColumn.rasmColour : null }
                dark: blockView.dark
                surface: AppColors.card
                alignment: 1
                roundel: false
                fallback: Component {
                    Text {
                        objectName: "rasm-typed"
                        width: rasmColumn.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        textFormat: Text.RichText
                        text: rasmColumn.typedHtml
                        font: AppTextStyles.quranText(19, 400, 1.9).font
                        lineHeight: 1.9
                        color: Qt.alpha(AppColors.textPrimary, 0.82)
                    }
                }
            }
        }
    }
    Component {
        id: rasmRuleBlock
        RasmRuleTile {
            objectName: "wordStudyRasmTile"
            width: blockView.width
            surah: blockView.block.surah
            ayah: blockView.block.ayah
            entry: blockView.block.entry
            badge: blockView.block.badge
            initiallyOpen: true
            textColor: AppColors.textPrimary
            titleColor: AppColors.textPrimary
            accent: blockView.colourOf("rasm")
            onOpenPage: blockView.run(blockView.block.action)
        }
    }
    Component {
        id: packBlock
        Row {
            objectName: "pack-row"
            width: blockView.width
            spacing: 8
            readonly property bool downloading: blockView.block.progress >= 0
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - packAction.width - 8
                text: blockView.block.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                lineHeight: 1.5
                color: AppColors.textSecondary
            }
            Item {
                id: packAction
                anchors.verticalCenter: parent.verticalCenter
                width: parent.downloading ? 22 : packChip.width
                height: parent.downloading ? 22 : packChip.height
                WordStudyChip {
                    id: packChip
                    visible: !packAction.parent.downloading
                    text: "تنزيل"
                    strong: true
                    colour: AppColors.accent
                    action: blockView.run(blockView.block.action)
                    cardState: blockView.cardState
                }
                Canvas {
                    id: packRing
                    objectName: "pack-ring"
                    // From the end of the download on, the pack is prepared: the ring turns.
                    readonly property bool indeterminate: !!blockView.block.indeterminate
                    visible: packAction.parent.downloading
                    anchors.fill: parent
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.reset()
                        ctx.lineWidth = 2
                        ctx.strokeStyle = Qt.alpha(AppColors.accent, 0.2)
                        ctx.beginPath(); ctx.arc(11, 11, 10, 0, Math.PI * 2); ctx.stroke()
                        ctx.strokeStyle = AppColors.accent
                        ctx.beginPath()
                        const share = indeterminate ? 0.25 : Math.max(0, blockView.block.progress)
                        ctx.arc(11, 11, 10, -Math.PI / 2, -Math.PI / 2 + Math.PI * 2 * share)
                        ctx.stroke()
                    }
                    RotationAnimator on rotation {
                        running: packRing.visible && packRing.indeterminate
                        from: 0; to: 360; duration: 900; loops: Animation.Infinite
                    }
                }
            }
        }
    }
    Component {
        id: hafsBlock
        Row {
            width: blockView.width
            spacing: 10
            Text {
                id: hafsWord
                anchors.verticalCenter: parent.verticalCenter
                text: blockView.block.text
                textFormat: Text.PlainText
                font: AppTextStyles.hafsText(21, 400, 1.6).font
                color: AppColors.textPrimary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - hafsWord.width - 10
                text: blockView.block.note
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                lineHeight: 1.5
                color: AppColors.textSecondary
            }
        }
    }
    Component {
        id: richBlock
        Text {
            width: blockView.width
            wrapMode: Text.Wrap
            textFormat: Text.RichText
            text: blockView.cardState ? blockView.cardState.richText(blockView.block.segments, AppColors.primary) : ""
            bottomPadding: 6
            font.pixelSize: 14
            color: AppColors.textPrimary
        }
    }
}
