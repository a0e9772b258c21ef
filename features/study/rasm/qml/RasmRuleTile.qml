import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Study

// One rule as it applies to one word: the title with the role badge, the entry's sentence, the
// page link and the fold "نص القاعدة", which reveals the statement, then "أمثلة:" and
// "يستثنى:". Sizes follow the study text scale, the title's and the controls' damped.
Column {
    id: root
    property int surah: 0
    property int ayah: 0
    property string badge: ""
    // The tray's entry map: {position, ruleId, title, statement, page, pdfPage, role, text,
    // sentence, examples, exceptions}.
    property var entry: ({})
    property color textColor: AppColors.textPrimary
    property color titleColor: AppColors.textPrimary
    property color accent: AppColors.accent
    property real scale_: 1
    property var onOpenPage: null
    property bool initiallyOpen: false
    property bool open: initiallyOpen
    readonly property real small: (scale_ - 1) * 0.6 + 1
    readonly property var here: ({ surah: surah, ayah: ayah, text: entry.text || "", word: entry.position || 0 })
    readonly property bool showsBadge: entry.role === "RasmRole.example" || entry.role === "RasmRole.exception"
                                       || badge.length > 0
    readonly property font statementFont: AppTextStyles.bookText(14.5 * scale_, 1.9).font
    objectName: "rasmRuleTile"
    spacing: 0

    Item {
        width: root.width
        height: Math.max(title.height, roleBadge.height)
        RasmBookText {
            id: title
            objectName: "rasmTileTitle"
            anchors.right: parent.right
            width: parent.width - (roleBadge.visible ? roleBadge.width + 8 : 0)
            text: root.entry.title || ""
            ruleId: root.entry.ruleId || ""
            font.family: AppTheme.current.font.family
            font.pixelSize: 12.5 * root.small
            font.weight: 900
            lineHeight: 1.6
            textColor: root.titleColor
            color: root.titleColor
            wordSize: 22 * root.small
            here: root.here
        }
        RasmRoleBadge {
            id: roleBadge
            anchors.left: parent.left
            anchors.top: parent.top
            visible: root.showsBadge && text.length > 0
            role: root.entry.role || ""
            label: root.badge
            color_: root.accent
        }
    }
    Item { width: 1; height: 2 }
    RasmBookText {
        objectName: "rasmTileSentence"
        width: root.width
        text: root.entry.sentence || ""
        ruleId: root.entry.ruleId || ""
        font: AppTextStyles.bookText(15.5 * root.scale_, 1.9).font
        lineHeight: 1.9
        textColor: root.textColor
        textOpacity: 0.92
        color: root.textColor
        wordSize: 26 * root.scale_
        here: root.here
    }
    Flow {
        width: root.width
        layoutDirection: Qt.RightToLeft
        spacing: 14
        RasmPageLink {
            rule: root.entry
            color: root.accent
            small: root.small
            onOpen: root.onOpenPage
        }
        Item {
            id: fold
            objectName: "rasm-fold-" + (root.entry.ruleId || "")
            implicitWidth: foldRow.implicitWidth
            implicitHeight: Math.max(foldRow.implicitHeight, 24)
            Accessible.role: Accessible.Button
            Accessible.name: "نص القاعدة"
            Accessible.onPressAction: root.open = !root.open
            Row {
                id: foldRow
                anchors.verticalCenter: parent.verticalCenter
                layoutDirection: Qt.RightToLeft
                spacing: 4
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "نص القاعدة"
                    textFormat: Text.PlainText
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 11.5 * root.small
                    font.weight: 900
                    color: root.accent
                }
                FaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: root.open ? 0xF077 : 0xF078
                    size: 8 * root.small
                    color: root.accent
                    opacity: 0.7
                }
            }
            TapHandler {
                onTapped: root.open = !root.open
            }
        }
    }
    Column {
        objectName: "rasmTileOpen"
        visible: root.open
        width: root.width
        topPadding: 4
        RasmBookText {
            objectName: "rasmTileStatement"
            visible: text.length > 0
            width: parent.width
            text: root.open ? (root.entry.statement || "") : ""
            ruleId: root.entry.ruleId || ""
            font: root.statementFont
            lineHeight: 1.9
            textColor: root.textColor
            textOpacity: 0.88
            color: root.textColor
            wordSize: 28 * root.scale_
            here: root.here
        }
        RasmBookWordList {
            objectName: "rasmTileExamples"
            visible: root.open && words.length > 0
            width: parent.width
            label: "أمثلة:"
            words: root.open ? (root.entry.examples || []) : []
            ruleId: root.entry.ruleId || ""
            font: root.statementFont
            lineHeight: 1.9
            textColor: root.textColor
            textOpacity: 0.88
            color: root.textColor
            wordSize: 28 * root.scale_
        }
        RasmBookWordList {
            objectName: "rasmTileExceptions"
            visible: root.open && words.length > 0
            width: parent.width
            label: "يستثنى:"
            words: root.open ? (root.entry.exceptions || []) : []
            ruleId: root.entry.ruleId || ""
            font: root.statementFont
            lineHeight: 1.9
            textColor: root.textColor
            textOpacity: 0.88
            color: root.textColor
            wordSize: 28 * root.scale_
        }
    }
}
