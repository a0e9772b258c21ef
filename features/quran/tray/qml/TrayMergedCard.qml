import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Quran.Shared
import Qirfa.Quran.TrayTools
import Qirfa.Quran.Tray

// The compact tray's card of a merged group (irab and sarf; the topics and the
// encyclopedia's; ahkam, fatwas and abrogation; the word meanings and the gharib book): a
// row of tab chips, one per member, and under it the chosen member's body (its own card's
// body in part mode). It opens on the first member with something for the ayah.
TrayCarouselCard {
    id: card
    readonly property var tool: overlay.tools[Math.max(0, page - 1)]
    // The sections of the whole group: the tabs' counts move with them, and with a tab chosen.
    property TrayCardSections sections: null
    readonly property var model_: {
        if (sections)
            sections.revision
        overlay.mergedTabsRevision
        return tool ? overlay.mergedCard(tool.tool) : ({ parts: [], selected: 0 })
    }
    readonly property var part: model_.parts.length > 0 ? model_.parts[model_.selected] : null
    // The chosen member's own sections, for its body.
    TrayCardSections {
        id: partSections
        tray: card.overlay.tray
        tool: card.part ? card.part.tool : -1
    }

    // The whole card scrolls: its head, its tabs and the chosen member's body.
    Flickable {
        id: body
        anchors.fill: parent
        contentHeight: column.implicitHeight
        boundsBehavior: Flickable.DragOverBounds
        flickableDirection: Flickable.VerticalFlick
        clip: true
        Column {
            id: column
            width: body.width
            TrayCardHeader {
                objectName: "trayStudyHead"
                width: parent.width
                kit: card.kit
                icon: 0xf518
                title: card.tool ? TrayTools.displayName(card.tool.tool) : ""
                subtitle: card.overlay.title
                showFontStepper: true
                trailing: Component { TrayCopyButton { kit: card.kit; text: card.overlay.ayahText } }
            }
            Item {
                width: parent.width
                height: 48
                Flickable {
                    id: chips
                    objectName: "trayMergedTabs"
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    contentWidth: chipRow.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true
                    Row {
                        id: chipRow
                        height: parent.height
                        // The first member at the right, whatever the host mirrors.
                        LayoutMirroring.enabled: false
                        layoutDirection: Qt.RightToLeft
                        x: Math.max(0, chips.width - implicitWidth)
                        spacing: 6
                        Repeater {
                            model: card.model_.parts
                            Rectangle {
                                id: chip
                                required property var modelData
                                required property int index
                                readonly property bool selected: index === card.model_.selected
                                objectName: "tab-" + modelData.name
                                anchors.verticalCenter: parent.verticalCenter
                                height: 36
                                width: Math.max(44, chipContent.implicitWidth + 28)
                                radius: 18
                                color: selected ? AppColors.accentFill : AppColors.chrome.inkWash(AppColors.isDark ? 0.14 : 0.07)
                                Accessible.role: Accessible.Button
                                Accessible.name: modelData.label
                                Accessible.checkable: true
                                Accessible.checked: selected
                                Accessible.onPressAction: card.overlay.selectMergedTab(card.tool.tool, index)
                                Row {
                                    id: chipContent
                                    anchors.centerIn: parent
                                    spacing: 6
                                    layoutDirection: Qt.RightToLeft
                                    Text {
                                        text: chip.modelData.label
                                        textFormat: Text.PlainText
                                        font.family: "ThmanyahSans"
                                        font.pixelSize: Math.round(12.5)
                                        font.weight: 800
                                        color: chip.selected ? AppColors.onAccentFill
                                             : chip.modelData.hasContent ? AppColors.textPrimary : AppColors.textSecondary
                                    }
                                    Text {
                                        visible: chip.modelData.count > 0
                                        text: chip.modelData.countText
                                        textFormat: Text.PlainText
                                        font.family: "ThmanyahSans"
                                        font.pixelSize: Math.round(11.5)
                                        font.weight: 800
                                        color: chip.selected ? AppColors.onAccentFill : AppColors.primary
                                    }
                                }
                                MouseArea { anchors.fill: parent; onClicked: card.overlay.selectMergedTab(card.tool.tool, chip.index) }
                            }
                        }
                    }
                }
                TrayFadedRow { anchors.fill: chips; flickable: chips; ground: card.kit.card }
            }
            // The member's body: its own card in part mode (bare inside this one).
            TrayMergedPart {
                width: parent.width
                height: implicitHeight
                kit: card.kit
                page: card.page
                member: card.part
                sections: partSections
            }
        }
    }
    TrayScrollReport { overlay: card.overlay; flickable: body; page: card.page }
}
