import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.Books

// The whole book searched as the user types: the count, then one card a hit (the printed line
// it was found on, its page's label at the end in the accent). Choosing a card closes the
// screen with its page; the back button closes it with none.
Rectangle {
    id: screen
    property var mushafPalette: null
    property real safeTop: 0
    property real safeBottom: 0
    readonly property alias searchState: search
    readonly property alias field: field
    signal closed(int page)

    objectName: "bookSearchScreen"
    color: AppColors.background
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    BookSearchState { id: search }
    Component.onCompleted: field.forceActiveFocus()

    SafeAreaEdgeFades {
        anchors.fill: parent
        fadeColor: screen.color
        surroundingBottom: screen.safeBottom
        windowBottom: screen.safeBottom

        Item {
            id: bar
            width: screen.width
            height: screen.safeTop + 64
            Row {
                x: 12
                y: screen.safeTop + 12
                width: parent.width - 24
                spacing: 8
                GlassBackButton {
                    objectName: "bookSearchBack"
                    size: 38
                    anchors.verticalCenter: parent.verticalCenter
                    backAction: () => screen.closed(0)
                }
                Rectangle {
                    width: parent.width - 38 - 8
                    height: 42
                    radius: 21
                    color: AppColors.card
                    border.color: AppColors.border
                    FaIcon {
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        glyph: 0xF002
                        size: 14
                        color: AppColors.textSecondary
                    }
                    TextField {
                        id: field
                        objectName: "bookSearchField"
                        x: 36
                        width: parent.width - 36 - 12
                        anchors.verticalCenter: parent.verticalCenter
                        background: null
                        placeholderText: "ابحث في «إنباء الغمر»"
                        placeholderTextColor: AppColors.textMuted
                        color: AppColors.textPrimary
                        font.family: AppTheme.current.font.family
                        font.pixelSize: 15
                        horizontalAlignment: TextInput.AlignRight
                        onTextChanged: search.run(text)
                        onAccepted: search.run(text)
                    }
                }
            }
        }

        Text {
            id: count
            objectName: "bookSearchCount"
            anchors.top: bar.bottom
            anchors.left: parent.left
            width: screen.width
            height: text !== "" ? 32 : 0
            leftPadding: 20
            rightPadding: 20
            verticalAlignment: Text.AlignVCenter
            text: search.countText
            font.family: AppTheme.current.font.family
            font.pixelSize: 13
            color: AppColors.textSecondary
        }

        ListView {
            id: list
            objectName: "bookSearchHits"
            anchors.top: count.bottom
            width: screen.width
            height: screen.height - bar.height - count.height
            clip: true
            spacing: 10
            bottomMargin: screen.safeBottom + 16
            model: search.hits
            delegate: Rectangle {
                required property var modelData
                required property int index
                objectName: "bookSearchHit" + index
                x: 16
                width: list.width - 32
                height: Math.max(printed.height, pageLabel.implicitHeight) + 20
                radius: 14
                color: AppColors.card
                border.color: AppColors.border
                BookPrintedLine {
                    id: printed
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    y: 10
                    width: parent.width - 24 - pageLabel.width - 10
                    page: modelData.page
                    box: modelData.box
                    label: modelData.text
                    mushafPalette: screen.mushafPalette
                }
                Text {
                    id: pageLabel
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.pageLabel
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: AppColors.accent
                }
                TapHandler { onTapped: screen.closed(modelData.page) }
                Accessible.role: Accessible.Button
                Accessible.name: modelData.text + "، " + modelData.pageLabel
            }
        }
    }
}
