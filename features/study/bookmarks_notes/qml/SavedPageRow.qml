import QtQuick
import Qirfa.Theme
import Qirfa.Kit
import Qirfa.PrintLabels

// One saved page of the saved pages screen: the page badge, the printed surah name (else
// "صفحة n") and "صفحة n · " with the printed juz. It slides from its start edge toward its end
// edge over a red wash with the trash glyph; let go past a third of its width, it asks to be
// removed, else it slides back. A click opens; Delete on the focused row removes. Right to left.
FocusScope {
    id: row
    // {page, number, surahName, title, pageText, juz, accessibleLabel}
    property var row: ({})
    readonly property alias face: face
    signal opened()
    signal removeRequested()

    implicitHeight: 72
    height: implicitHeight
    activeFocusOnTab: true
    // Laid out by hand, right to left, under a mirrored host or not.
    LayoutMirroring.enabled: false
    LayoutMirroring.childrenInherit: true
    Keys.onDeletePressed: row.removeRequested()
    Keys.onReturnPressed: row.opened()

    // Behind the face: the red wash and the trash.
    Rectangle {
        objectName: "pageRowWash"
        anchors.fill: parent
        radius: 20
        color: AppTheme.current.error
        opacity: Math.min(1, Math.abs(face.x) / (row.width / 3))
        visible: face.x < 0
        // At the start edge, which the face uncovers first.
        FaIcon {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            glyph: 0xF2ED
            size: 20
            color: "white"
        }
    }

    Rectangle {
        id: face
        objectName: "pageRowFace"
        width: row.width
        height: row.height
        radius: 20
        color: AppColors.card
        border.width: row.activeFocus ? 1.5 : 0
        border.color: AppColors.accent
        Behavior on x {
            enabled: !dragArea.drag.active
            NumberAnimation { duration: 180; easing.type: Easing.OutCubic }
        }
        Accessible.role: Accessible.Button
        Accessible.name: (row.row.title || "") + "، " + (row.row.accessibleLabel || "")
        Accessible.onPressAction: row.opened()

        MouseArea {
            id: dragArea
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            drag.target: face
            drag.axis: Drag.XAxis
            // From the start (right) edge toward the end (left) only.
            drag.minimumX: -row.width
            drag.maximumX: 0
            drag.threshold: 8
            property real pressX: 0
            // In the row's frame: the area moves with the face it drags.
            onPressed: mouse => { pressX = mapToItem(row, mouse.x, 0).x }
            // A click, not the end of a drag.
            onClicked: mouse => { if (Math.abs(mapToItem(row, mouse.x, 0).x - pressX) < drag.threshold) row.opened() }
            onReleased: {
                if (face.x < -row.width / 3) {
                    face.x = -row.width
                    row.removeRequested()
                } else {
                    face.x = 0
                }
            }
        }

        Rectangle {
            id: badge
            objectName: "pageBadge"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 40
            height: 40
            radius: 20
            color: Qt.alpha(AppColors.accent, 0.16)
            Text {
                anchors.centerIn: parent
                text: row.row.number || ""
                textFormat: Text.PlainText
                font.family: AppTheme.current.font.family
                font.pixelSize: 13
                font.weight: Font.Black
                color: AppColors.accent
            }
        }
        Column {
            anchors.right: badge.left
            anchors.rightMargin: 12
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Loader {
                width: parent.width
                sourceComponent: (row.row.surahName || "") !== "" ? surahTitle : pageTitle
            }
            Row {
                objectName: "pageRowSubtitle"
                layoutDirection: Qt.RightToLeft
                anchors.right: parent.right
                spacing: 0
                Accessible.name: row.row.accessibleLabel || ""
                Text {
                    text: (row.row.pageText || "") + ((row.row.juz || 0) > 0 ? " · " : "")
                    textFormat: Text.PlainText
                    font.family: AppTheme.current.font.family
                    font.pixelSize: 12
                    color: AppColors.textSecondary
                }
                JuzNameGlyph {
                    visible: (row.row.juz || 0) > 0
                    number: Math.max(1, row.row.juz || 1)
                    size: 14
                    color: AppColors.textSecondary
                }
            }
        }
        Component {
            id: surahTitle
            SurahNameGlyph {
                name: row.row.surahName
                size: 16
                lineHeightFactor: 1.5
                color: AppColors.textPrimary
                height: 24
            }
        }
        Component {
            id: pageTitle
            Text {
                horizontalAlignment: Text.AlignRight
                text: row.row.title || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: AppTheme.current.font.family
                font.pixelSize: 17
                font.weight: Font.DemiBold
                color: AppColors.textPrimary
            }
        }
    }

    // The row's "حذف" for assistive technology.
    Item {
        objectName: "pageRowDelete"
        width: 1
        height: 1
        Accessible.role: Accessible.Button
        Accessible.name: "حذف"
        Accessible.onPressAction: row.removeRequested()
    }
}
