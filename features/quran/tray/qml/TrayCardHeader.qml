import QtQuick
import Qirfa.Quran.Tray
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Shared

// A card's head row on a box with a bottom rule: the icon and the title (a passage in the
// Quran text style, else the sans title), the subtitle beside neither stepper nor expand
// button, the font stepper, the expand button and a trailing view. In part form (a member
// of a merged card) neither icon nor title shows.
Item {
    id: header
    required property TrayCardKit kit
    // The head of a member inside a merged card.
    property bool partMode: false
    property int icon: 0
    property string title: ""
    property string subtitle: ""
    property bool titleIsPassage: false
    property bool showFontStepper: false
    property var onExpand: null
    property Component trailing: null

    readonly property var rules: kit.overlay
        ? kit.overlay.headerLayout(partMode, subtitle.length > 0, showFontStepper,
                                   typeof onExpand === "function", trailing !== null)
        : ({ shown: true, iconAndTitle: true, paddingStart: 16, paddingTop: 10, paddingEnd: 12, paddingBottom: 10 })

    visible: rules.shown
    implicitHeight: rules.shown ? Math.max(row.implicitHeight, 24) + rules.paddingTop + rules.paddingBottom + 1 : 0
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    Rectangle {
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: header.kit.border
    }
    Row {
        id: row
        anchors {
            left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter
            leftMargin: header.rules.paddingStart; rightMargin: header.rules.paddingEnd
            verticalCenterOffset: (header.rules.paddingTop - header.rules.paddingBottom) / 2 - 0.5
        }
        spacing: 0
        readonly property real fixedWidth: (iconBox.visible ? iconBox.width + 8 : 0)
            + (subtitleText.visible ? subtitleText.implicitWidth + 8 : 0)
            + (stepper.visible ? stepper.implicitWidth + header.rules.stepperGap : 0)
            + (expandHead.visible ? expandHead.width : 0)
            + (expandIcon.visible ? expandIcon.width + header.rules.expandGap : 0)
            + (trailingLoader.visible ? trailingLoader.width : 0)

        Loader {
            id: partTrailing
            active: header.rules.flexibleSpace === true && header.trailing !== null
            sourceComponent: header.trailing
            anchors.verticalCenter: parent.verticalCenter
        }
        Item {
            id: iconBox
            visible: header.rules.iconAndTitle
            width: 14; height: 14
            anchors.verticalCenter: parent.verticalCenter
            FaIcon { anchors.centerIn: parent; glyph: header.icon; size: 14; color: header.kit.accent }
        }
        Item { width: iconBox.visible ? 8 : 0; height: 1 }
        Text {
            id: titleText
            objectName: "trayCardTitle"
            visible: header.rules.iconAndTitle
            width: Math.max(0, row.width - row.fixedWidth)
            anchors.verticalCenter: parent.verticalCenter
            text: header.title
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            maximumLineCount: header.titleIsPassage ? 4 : 2
            font: header.titleIsPassage ? AppTextStyles.quranText(13.5).font : sansFont.font
            lineHeight: header.titleIsPassage ? 1.55 : 1.4
            color: header.kit.text
            Text { id: sansFont; visible: false; font.family: "ThmanyahSans"; font.weight: Font.Black; font.pixelSize: 13 }
        }
        Item {
            visible: header.rules.flexibleSpace === true
            width: Math.max(0, row.width - row.fixedWidth - partTrailing.width)
            height: 1
        }
        Text {
            id: subtitleText
            visible: header.rules.subtitle === true
            anchors.verticalCenter: parent.verticalCenter
            leftPadding: 8
            text: header.subtitle
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Medium
            color: header.kit.secondaryText
        }
        TrayFontStepper {
            id: stepper
            visible: header.rules.stepper === true
            kit: header.kit
            anchors.verticalCenter: parent.verticalCenter
        }
        Item { width: stepper.visible ? header.rules.stepperGap : 0; height: 1 }
        TrayHeadButton {
            id: expandHead
            objectName: "trayExpandButton"
            visible: header.rules.expandHeadButton === true
            kit: header.kit
            glyph: TrayGlyphs.Maximize
            label: "فتح العرض الكامل"
            onTap: typeof header.onExpand === "function" ? () => header.onExpand() : null
            anchors.verticalCenter: parent.verticalCenter
        }
        TrayHeaderIconButton {
            id: expandIcon
            visible: header.rules.expandIconButton === true
            kit: header.kit
            icon: 0xf065
            semanticLabel: "فتح العرض الكامل"
            onTap: typeof header.onExpand === "function" ? () => header.onExpand() : null
            anchors.verticalCenter: parent.verticalCenter
        }
        Item { width: expandIcon.visible ? header.rules.expandGap : 0; height: 1 }
        Loader {
            id: trailingLoader
            visible: header.rules.trailing === true && header.rules.flexibleSpace !== true
            active: visible
            sourceComponent: header.trailing
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
