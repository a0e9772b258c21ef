import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.SettingsScreens

// The city picker's content: "اختر مدينة", the search field, then the matching places under
// their two headings, or "لم يُعثر على نتائج". The list scrolls with the sheet's own drag. A
// tap chooses the place and closes the sheet at once; the query goes with the sheet.
ListView {
    id: list

    property var controller: null
    readonly property alias cities: cityModel

    objectName: "city-picker"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    clip: true
    model: PrayerCityPickerModel { id: cityModel; controller: list.controller }

    header: Column {
        width: list.width
        topPadding: 8
        bottomPadding: 8
        Text {
            x: 24
            width: parent.width - 48
            text: "اختر مدينة"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            color: AppColors.textPrimary
            font.family: AppTheme.current.font.family
            font.pixelSize: 20
            font.weight: 600
            lineHeight: 1.3
        }
        Item { width: 1; height: 16 }
        GlassSearchField {
            id: search
            objectName: "city-search"
            x: 24
            width: parent.width - 48
            height: 44
            placeholderColor: AppColors.textSecondary
            fieldBuilder: Rectangle {
                property alias input: input
                // This platform's glass field gives no fill of its own.
                color: AppColors.isDark ? Qt.rgba(1, 1, 1, 0.07) : Qt.rgba(0, 0, 0, 0.05)
                radius: 20
                FaIcon {
                    id: glass
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    glyph: Fa.magnifyingGlass
                    size: 15
                    color: AppColors.textSecondary
                }
                TextInput {
                    id: input
                    objectName: "city-search-input"
                    anchors.left: glass.right
                    anchors.right: parent.right
                    anchors.leftMargin: 10
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: TextInput.AlignLeft
                    color: AppColors.textPrimary
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 14
                    selectByMouse: true
                    clip: true
                    // The list's reset on each query takes the keyboard focus; it comes back
                    // here so typing goes on.
                    onTextChanged: {
                        const typing = activeFocus
                        cityModel.query = text
                        if (typing && !activeFocus)
                            forceActiveFocus()
                    }
                    Component.onCompleted: search.controller = input
                }
                Text {
                    anchors.fill: input
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    visible: input.text === ""
                    text: "ابحث عن مدينة..."
                    textFormat: Text.PlainText
                    font: input.font
                    color: AppColors.textSecondary
                }
            }
        }
        Item { width: 1; height: 8 }
    }

    section.property: "group"
    section.delegate: Text {
        required property string section
        objectName: "city-header"
        width: list.width
        leftPadding: 24
        rightPadding: 24
        topPadding: 12
        bottomPadding: 4
        text: section
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        color: AppColors.textSecondary
        font.family: AppTheme.current.font.family
        font.pixelSize: 12
        font.weight: 800
    }

    delegate: Item {
        id: tile
        required property int index
        required property string nameAr
        required property string country
        required property bool selected

        objectName: "city-tile"
        width: list.width
        height: names.height + 24

        MouseArea {
            id: press
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                cityModel.choose(tile.index)
                Kit.close(list, undefined)
            }
        }
        KitRipple { anchors.fill: parent; pressed: press.pressed }
        Column {
            id: names
            x: 24
            y: 12
            width: tile.width - 48 - (check.visible ? 24 : 0)
            Text {
                width: parent.width
                text: tile.nameAr
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                color: tile.selected ? AppColors.accent : AppColors.textPrimary
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                font.weight: tile.selected ? 800 : 600
            }
            Text {
                width: parent.width
                text: tile.country
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 12
            }
        }
        FaIcon {
            id: check
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            visible: tile.selected
            glyph: 0xF058
            size: 16
            color: AppColors.accent
        }
    }

    footer: Item {
        width: list.width
        height: (cityModel.count === 0 ? empty.height : 0) + 24
        Text {
            id: empty
            objectName: "city-no-results"
            width: parent.width
            padding: 32
            visible: cityModel.count === 0
            text: "لم يُعثر على نتائج"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            color: AppColors.textSecondary
            font.family: AppTheme.current.font.family
            font.pixelSize: 14
        }
    }
}
