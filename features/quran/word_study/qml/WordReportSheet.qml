import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.WordStudy

// The word report sheet's content: the header, the word's place, the loupe (tappable once a
// choice is made), the hint, the three choices, the send button and the link to the support
// chat. Closed by send with {choice, contour}, by the header's close with null. Reads right
// to left; takes only the height it needs.
Item {
    id: sheet
    property var wordIndex: null
    property int word: -1
    property string title
    // The screen's width (the header breaks its title below 480) and bottom inset.
    property real screenWidth: width
    property real bottomInset: 0
    // A palette in place of the nearest scope's (the test screens'), else null.
    property var paletteOverride: null
    // Runs after the support chat has been asked for (the test screen counts it).
    property var supportOpened: null

    readonly property alias reportState: reportState
    readonly property alias loupe: loupe
    readonly property alias header: header

    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    implicitHeight: 6 + column.implicitHeight + bottomInset + 16

    function close(value) {
        Kit.close(sheet, value)
    }
    // The chat opens over the shell, below any sheet: this one closes, unanswered.
    function askSupport() {
        reportState.openSupport(sheet)
        if (supportOpened)
            supportOpened()
        close(null)
    }

    WordReportSheetState {
        id: reportState
        wordIndex: sheet.wordIndex
        word: sheet.word
        dark: AppColors.isDark
    }

    Column {
        id: column
        y: 6
        width: Math.max(0, Math.min(sheet.width - 40, 520))
        anchors.horizontalCenter: parent.horizontalCenter

        AppSheetHeader {
            id: header
            width: parent.width
            titleSize: 18
            title: reportState.headerTitle(sheet.screenWidth)
            closeAction: function() { sheet.close(null) }
        }
        Item { width: 1; height: 2 }
        Text {
            objectName: "report-title"
            width: parent.width
            text: sheet.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Math.round(12.5)
            font.weight: 700
            color: AppColors.textSecondary
        }
        Item { width: 1; height: 14 }
        WordLoupe {
            id: loupe
            width: parent.width
            geometry: reportState.geometry
            mushafPalette: sheet.paletteOverride || MushafPaletteScope.palette
            ringColour: reportState.ringColour
            borderColour: reportState.chosen ? Qt.alpha(AppColors.accent, 0.75) : AppColors.border
            choice: reportState.choice
            picked: reportState.picked
            pickAction: reportState.chosen ? function(contour) { reportState.point(contour) } : null
        }
        Item {
            id: hint
            objectName: "report-hint"
            width: parent.width
            clip: true
            height: reportState.chosen ? 8 + hintRow.implicitHeight : 0
            Behavior on height { NumberAnimation { duration: 220; easing.type: Easing.OutCubic } }
            Row {
                id: hintRow
                y: 8
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 6
                FaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: reportState.hintGlyph
                    regular: !reportState.hintPicked
                    size: 12
                    color: reportState.hintPicked ? reportState.ringColour : AppColors.accent
                }
                Text {
                    id: hintText
                    width: Math.min(implicitWidth, hint.width - 18)
                    text: reportState.hintText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Math.round(12.5)
                    font.weight: 600
                    lineHeightMode: Text.ProportionalHeight
                    lineHeight: 1.4
                    color: Qt.alpha(AppColors.textPrimary, 0.78)
                }
            }
        }
        Item { width: 1; height: 18 }
        Text {
            width: parent.width
            text: "ما الذي لاحظته؟"
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Math.round(15.5)
            font.weight: 800
            color: AppColors.textPrimary
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { width: 1; height: 10 }
        Repeater {
            id: choices
            model: [
                { title: "جزء من الكلمة لم يُلوَّن", subtitle: "حرف أو نقطة أو حركة منها بقيت بلا لون" },
                { title: "لُوِّن معها جزء من كلمة مجاورة", subtitle: "حرف أو نقطة أو حركة ليست منها" },
                { title: "لُوِّنت كلمة غير التي اخترتها", subtitle: "الكلمة الملوّنة في الصورة ليست التي قصدتها" }
            ]
            delegate: Item {
                required property var modelData
                required property int index
                width: column.width
                height: choiceCard.implicitHeight + 8
                WordReportChoiceCard {
                    id: choiceCard
                    objectName: "choice-" + index
                    width: parent.width
                    height: implicitHeight
                    title: modelData.title
                    subtitle: modelData.subtitle
                    selected: reportState.choice === index
                    dark: AppColors.isDark
                    action: function() { reportState.choose(index) }
                }
            }
        }
        WordReportSendButton {
            id: send
            objectName: "report-send"
            width: parent.width
            height: implicitHeight
            active: reportState.chosen
            action: function() {
                const answer = reportState.send()
                if (answer !== null)
                    sheet.close(answer)
            }
        }
        Item { width: 1; height: 6 }
        WordReportFooterLink {
            objectName: "report-support"
            width: parent.width
            height: implicitHeight
            clickAction: function() { reportState.selectionClick() }
            action: function() { sheet.askSupport() }
        }
    }
}
