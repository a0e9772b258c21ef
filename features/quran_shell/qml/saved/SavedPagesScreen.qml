import QtQuick
import QtQuick.Controls
import Qirfa.Theme
import Qirfa.Layout
import Qirfa.Kit
import Qirfa.QuranShell
import Qirfa.Study

// The saved tab: under its title, the ayah marks or the saved pages. A page card opens the
// reader at its page; its delete button removes the page at once (no confirmation). The list
// loads at start and again whenever the tab becomes active.
Rectangle {
    id: screen

    property bool active: false
    readonly property string viewKey: "bookmarks-tab"
    readonly property alias state: savedState
    signal changed()
    signal openPage(int page)

    objectName: viewKey
    color: AppColors.background
    // Laid out start to end, right to left here.
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true

    SavedPagesState {
        id: savedState
        active: screen.active
        onRemoved: screen.changed()
    }

    readonly property real bodyWidth: Math.min(width, ShellTabLayout.tabBodyWidth(width, height))
    readonly property real sidePad: 24

    Item {
        id: body
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        x: (screen.width - width) / 2
        width: screen.bodyWidth

        Column {
            id: header
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: screen.sidePad
            anchors.rightMargin: screen.sidePad
            ShellLargeTitle {
                width: parent.width
                title: "المحفوظات"
                bottomSpacing: 14
            }
            // The two segments, marks first from the right.
            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 8
                Repeater {
                    model: ["العلامات", "الصفحات"]
                    delegate: Rectangle {
                        required property string modelData
                        required property int index
                        readonly property bool selected: savedState.segment === index
                        objectName: "savedSegment" + index
                        width: pillLabel.implicitWidth + 36
                        height: pillLabel.implicitHeight + 14
                        radius: height / 2
                        color: selected ? Qt.alpha(AppColors.accent, AppColors.isDark ? 0.28 : 0.18)
                                        : (AppColors.isDark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.04))
                        border.width: selected ? 1 : 0
                        border.color: Qt.alpha(AppColors.accent, 0.5)
                        Behavior on color { ColorAnimation { duration: 200 } }
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData
                        Accessible.selected: selected
                        Text {
                            id: pillLabel
                            anchors.centerIn: parent
                            text: modelData
                            textFormat: Text.PlainText
                            color: parent.selected ? AppColors.accent : AppColors.textSecondary
                            font.family: AppTheme.current.font.family
                            font.pixelSize: 13
                            font.weight: 800
                            font.letterSpacing: 0.2
                        }
                        MouseArea {
                            anchors.fill: parent
                            cursorShape: Qt.PointingHandCursor
                            onClicked: savedState.segment = index
                        }
                    }
                }
            }
            Item { width: 1; height: 16 }
        }

        Item {
            id: rest
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            anchors.left: parent.left
            anchors.right: parent.right

            // The marks list without a header; opening a mark leaves the tab in place.
            AyahMarksView {
                objectName: "savedMarks"
                anchors.fill: parent
                anchors.leftMargin: screen.sidePad - 16
                anchors.rightMargin: screen.sidePad - 16
                visible: savedState.segment === 0
                closeOnOpen: false
                bottomInset: 112 + screen.ShellPlayerClearance.bottom
                onOpenPage: page => screen.openPage(page)
            }

            BusyIndicator {
                anchors.centerIn: parent
                visible: savedState.segment === 1 && savedState.loading
                running: visible
                palette.dark: AppColors.accent
            }

            Text {
                objectName: "savedPagesEmpty"
                anchors.centerIn: parent
                width: parent.width - 2 * screen.sidePad
                visible: savedState.segment === 1 && !savedState.loading && savedState.cards.length === 0
                text: "احفظ صفحة من المصحف لتظهر هنا."
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: AppColors.textSecondary
                font.family: AppTheme.current.font.family
                font.pixelSize: 14
                lineHeight: 1.6
            }

            ListView {
                id: cards
                objectName: "savedPageCards"
                anchors.fill: parent
                anchors.leftMargin: screen.sidePad
                anchors.rightMargin: screen.sidePad
                visible: savedState.segment === 1 && !savedState.loading && count > 0
                clip: true
                spacing: 8
                // The shell's floating player, while it shows, needs room of its own.
                bottomMargin: 112 + screen.ShellPlayerClearance.bottom
                boundsBehavior: Flickable.DragOverBounds
                // Keyed by position: a page saved twice shows as two cards.
                model: savedState.cards
                delegate: SavedPageCard {
                    required property var modelData
                    width: cards.width
                    page: modelData.page
                    title: modelData.title
                    subtitle: modelData.subtitle
                    onOpened: screen.openPage(page)
                    onDeleteRequested: savedState.remove(page)
                }
            }
        }
    }
}
