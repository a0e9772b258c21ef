import QtQuick
import Qirfa.Theme
import Qirfa.Study

// One section of an ayah's sayings: a card on the surface colour bordered in the accent, the
// heading between ornate brackets (none for a summary), the kind, then each saying with its
// notes, dividers between the sayings. Labels and notes follow a damped scale so that a large
// reading text does not blow up the apparatus.
Rectangle {
    id: view
    property var section: ({})
    property color accent: AppColors.accent
    property color textColor: AppColors.textPrimary
    property color mutedColor: AppColors.textSecondary
    property real textScale: 1
    readonly property real damped: (textScale - 1) * 0.6 + 1
    readonly property string heading: SayingsViews.heading(section.words || "", section.kind || "")
    readonly property color quranColor: AppColors.chrome.tint(Qt.color("#8B4513"))

    implicitHeight: column.implicitHeight + 22
    radius: 12
    color: AppColors.surface
    border.width: 1
    border.color: Qt.alpha(accent, 0.22)

    Column {
        id: column
        x: 12
        y: 10
        width: view.width - 24
        LayoutMirroring.enabled: true
        LayoutMirroring.childrenInherit: true

        Text {
            objectName: "sayingHeading"
            visible: view.heading !== ""
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            font: AppTextStyles.hafsText(16 * view.textScale).font
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.round(16 * view.textScale * 1.7)
            color: view.accent
            text: "﴿" + view.heading + "﴾"
        }
        Text {
            objectName: "sayingKind"
            visible: text !== ""
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            textFormat: Text.PlainText
            font.family: AppTheme.current.font.family
            font.pixelSize: Math.round(11 * view.damped)
            font.weight: Font.Bold
            color: view.mutedColor
            text: view.section.kind || ""
        }
        Repeater {
            model: view.section.sayings || []
            delegate: Column {
                required property var modelData
                required property int index
                width: column.width
                Item {
                    visible: index === 0
                    width: 1
                    height: 6
                }
                Item {
                    objectName: "sayingDivider"
                    visible: index > 0
                    width: parent.width
                    height: 17
                    Rectangle {
                        y: 8
                        width: parent.width
                        height: 0.6
                        color: Qt.alpha(view.mutedColor, 0.18)
                    }
                }
                Text {
                    objectName: "sayingText"
                    property string plain: SayingsViews.plainText(modelData.text)
                    width: parent.width
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    textFormat: Text.RichText
                    font: AppTextStyles.bookText(15 * view.textScale).font
                    lineHeightMode: Text.FixedHeight
                    lineHeight: Math.round(15 * view.textScale * 1.85)
                    color: Qt.alpha(view.textColor, 0.88)
                    text: SayingsViews.richText(modelData.text, view.quranColor, view.accent, view.textScale)
                    Accessible.name: plain
                }
                Repeater {
                    model: modelData.notes || []
                    delegate: Text {
                        required property var modelData
                        objectName: "sayingNote"
                        topPadding: 4
                        width: column.width
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                        textFormat: Text.PlainText
                        font.family: AppTheme.current.font.family
                        font.pixelSize: Math.round(11.5 * view.damped)
                        lineHeightMode: Text.FixedHeight
                        lineHeight: Math.round(11.5 * view.damped * 1.6)
                        color: Qt.alpha(view.mutedColor, 0.85)
                        text: SayingsViews.noteLine(modelData)
                    }
                }
            }
        }
    }
}
