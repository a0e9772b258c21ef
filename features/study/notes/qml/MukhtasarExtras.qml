import QtQuick
import Qirfa.Theme
import Qirfa.Study

// Under the short tafsir's text: "من مقاصد السورة" with the aims, "من فوائد الآيات" with each
// benefit after "• ", the thematic passage's line, then the source line (at 10 in the muted
// colour at 70 %). With no aims, no benefit and no passage: nothing at all.
Column {
    id: view
    // What the tray's tafsir panel loads: {surahAims, benefits, passage}; the three fields
    // below follow it unless they are given themselves.
    property var extras: null
    property string aims: extras && typeof extras.surahAims === "string" ? extras.surahAims : ""
    // [{fromAyah, toAyah, texts}]
    property var benefits: extras && extras.benefits ? extras.benefits : []
    // {fromAyah, toAyah, texts} or null.
    property var passage: extras && extras.passage ? extras.passage : null
    // The headings' colour.
    property color accent: AppColors.accent
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real textScale: 1
    property string sourceLine: MukhtasarExtrasRules.sourceLine()
    readonly property var benefitTexts: MukhtasarExtrasRules.benefits(benefits || [])
    readonly property string passageLine: MukhtasarExtrasRules.passageLine(passage)
    readonly property bool empty: aims.trim() === "" && benefitTexts.length === 0 && passageLine === ""

    visible: !empty
    height: visible ? implicitHeight : 0
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    component Heading: Column {
        property alias text: label.text
        width: view.width
        Item { width: 1; height: 14 }
        Text {
            id: label
            width: parent.width
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: view.accent
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(12 * view.textScale)
            font.weight: Font.ExtraBold
        }
        Item { width: 1; height: 4 }
    }
    component Reading: Text {
        width: view.width
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        lineHeight: 1.8
        color: view.textColor
        font.family: AppTextStyles.bookText(15).font.family
        font.pixelSize: Math.round(15 * view.textScale)
    }

    Heading { objectName: "mukhtasarAimsHeading"; visible: view.aims !== ""; text: "من مقاصد السورة" }
    Reading { objectName: "mukhtasarAims"; visible: view.aims !== ""; text: view.aims }
    Heading { objectName: "mukhtasarBenefitsHeading"; visible: view.benefitTexts.length > 0; text: "من فوائد الآيات" }
    Repeater {
        model: view.benefitTexts
        Column {
            required property string modelData
            width: view.width
            Reading { objectName: "mukhtasarBenefit"; text: "• " + parent.modelData }
            Item { width: 1; height: 4 }
        }
    }
    Item { visible: view.passageLine !== ""; width: 1; height: 10 }
    Text {
        objectName: "mukhtasarPassage"
        visible: view.passageLine !== ""
        width: view.width
        text: view.passageLine
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: view.mutedColor
        font.family: AppTheme.current.font.family
        font.pixelSize: Math.round(11 * view.textScale)
    }
    Item { width: 1; height: 6 }
    Text {
        objectName: "mukhtasarSource"
        width: view.width
        text: view.sourceLine
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
        color: Qt.rgba(view.mutedColor.r, view.mutedColor.g, view.mutedColor.b, 0.7)
        font.family: AppTheme.current.font.family
        font.pixelSize: 10
    }
}
